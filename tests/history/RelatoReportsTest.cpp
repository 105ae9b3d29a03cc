// The history window's "Enviar Lista" and "Criar Agora": each form and destination
// chosen in the window reaches its report writer with the lines the list shows.
#include "history/HistoryFixture.h"

#include "foundation/CodePage.h"
#include "history/Relato.h"
#include "support/ReportDestinationsFixture.h"
#include "history/Reports.h"
#include "kx4132/Kx4132.h"
#include "platform/FileDialog.h"
#include "platform/Text.h"
#include "support/FakeDesktopPrinter.h"
#include "support/MockDriver.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

using ::testing::_;
using ::testing::NiceMock;

namespace {

// Adds bank 001 on top of the report-destination fixture, so both logged checks below name a known
// bank.
class RelatoReportsTest : public ReportDestinationsFixture<HistoryFixture> {
protected:
    void SetUp() override {
        ReportDestinationsFixture::SetUp();
        addBank("001", "Banco do Brasil");
    }

    // Clears the message boxes after the window settles, so messages shown while it opens do not
    // count against a test.
    Relato* open() {
        Relato* relato = platform::Forms::show<Relato>();
        settle();
        m_boxes.clear();
        return relato;
    }
};

TEST_F(RelatoReportsTest, EmptyListIsRefused) {
    Relato* relato = open();
    ASSERT_TRUE(relato);
    // A refused empty list must never open the check printer port.
    EXPECT_CALL(m_driver, IniciaPorta(_)).Times(0);
    relato->SSCommand1()->click();
    ASSERT_EQ(m_boxes.shown().size(), 1);
    EXPECT_EQ(m_boxes.shown()[0].text, "Não é possivel enviar relatório!\rNenhum registro encontrado!");
    EXPECT_EQ(m_boxes.shown()[0].title, "    Relatório sem registros");
    // Neither a Save As dialog nor a desktop print job may follow the refusal.
    EXPECT_TRUE(m_dialogs.asked().isEmpty());
    EXPECT_TRUE(m_printer.jobs().empty());
}

TEST_F(RelatoReportsTest, EachFormAndDestinationReachesItsWriter) {
    addLog({"0000000001", "001", "1234,5"});
    // The eighth field is the status, so this second check is a cancelled one.
    addLog({"0000000002", "001", "50,", "16/03/24", "OUTRO", "SAO PAULO", "2", "C"});
    // compact chooses Compacto over Normal; form and perPage are what the report writer is given
    // for that pair, for example 13 lines a page for Normal on the KX41 and 110 for Compacto on
    // the desktop printer.
    struct Case {
        bool compact;
        Relato::Destino destino;
        ReportForm form;
        int perPage;
    } cases[] = {
        {false, Relato::DestinoKX41, ReportForm::NormalPrinter, 13},
        {true, Relato::DestinoKX41, ReportForm::CompactPrinter, 36},
        {false, Relato::DestinoArquivo, ReportForm::NormalPrinter, 13},
        {true, Relato::DestinoArquivo, ReportForm::CompactPrinter, 36},
        {false, Relato::DestinoImpressoraWin, ReportForm::NormalWin, 55},
        {true, Relato::DestinoImpressoraWin, ReportForm::CompactWin, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "compact " << c.compact << " destination " << c.destino);
        // Each case opens a fresh window, so no radio choice carries over from the case before.
        Relato* relato = open();
        ASSERT_TRUE(relato);
        (c.compact ? relato->OpCmd01(1) : relato->OpCmd(1))->setChecked(true);
        (c.destino == Relato::DestinoKX41      ? relato->OpCmd(0)
         : c.destino == Relato::DestinoArquivo ? relato->OpCmd01(0)
                                               : relato->OpCmd02(0))
            ->setChecked(true);
        // The check printer takes bare "\n" line ends, while the file and the desktop printer take
        // "\r\n".
        const QString lineEnd =
            c.destino == Relato::DestinoKX41 ? QStringLiteral("\n") : QStringLiteral("\r\n");
        // The expected first page is built from the same lines the list shows; value(0) gives an
        // empty string when no page is built.
        const QString firstPage =
            buildReportPages(relato->linhasLista(), c.form, c.perPage, lineEnd, DataAtual).pages.value(0);
        // Each form and destination pair gets its own file name, so a file written by an earlier
        // case cannot pass this one.
        const QString file = QStringLiteral("rel%1%2.txt").arg(c.compact).arg(c.destino);
        // Only the Arquivo destination uses this queued Save As answer; for the other destinations
        // it is cleared after the case.
        m_dialogs.queueFileName(path(file));
        m_printed.clear();

        relato->SSCommand1()->click();

        switch (c.destino) {
        case Relato::DestinoKX41:
            ASSERT_FALSE(m_printed.isEmpty());
            EXPECT_EQ(m_printed.first(), ConverteTexto(firstPage));
            break;
        case Relato::DestinoArquivo:
            // The file holds every page, so only its start is compared, after the page is encoded
            // as CP1252.
            EXPECT_TRUE(readFile(file).startsWith(platform::toCp1252(firstPage)));
            break;
        case Relato::DestinoImpressoraWin:
            ASSERT_FALSE(m_printer.jobs().empty());
            EXPECT_TRUE(m_printer.lastJob().ended);
            // One page's text can reach the printer in several print calls, so they are joined
            // before comparing.
            EXPECT_EQ(m_printer.lastJob().pages.value(0).prints.join(QString()), firstPage);
            break;
        }
        closeAllWindows();
        m_dialogs.clear();
    }
}

TEST_F(RelatoReportsTest, CriarAgoraWritesTheGeneralReport) {
    addLog({"0000000001", "001", "1234,5"});
    Relato* relato = open();
    ASSERT_TRUE(relato);
    const QString file = path(QStringLiteral("geral.txt"));
    m_dialogs.queueFileName(file);
    // Criar Agora writes the general report, not the list, into the file chosen in Save As.
    relato->criar()->click();
    EXPECT_EQ(readFile("geral.txt"), platform::toCp1252(TextoRelatorioGeral()));
}

} // namespace
