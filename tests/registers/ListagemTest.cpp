// The register listings: their pages against golden texts at the page boundaries, and
// their destinations: the check printer a document a page, a desktop printer job.
#include "registers/Listagem.h"

#include "foundation/CodePage.h"
#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "kx4132/EmulatedKx41.h"
#include "platform/Text.h"
#include "support/AppFixture.h"
#include "support/GoldenText.h"
#include "support/ReportDestinationsFixture.h"

#include <QDir>

using ::testing::_;
using ::testing::Return;
using namespace platform;
using listagem::Register;
using listagem::Row;

namespace {

// The golden files sit in the source tree, so their path is built from KX41_SOURCE_DIR at compile
// time and the tests find them from any build directory.
const QString kGoldenDir = QStringLiteral(KX41_SOURCE_DIR "/tests/registers/golden/");
// The prompt the listing shows before each check-printer page; the tests expect it once for each
// page it asks for.
const QString kInsira = QStringLiteral("Insira o Documento.");

// Builds n rows numbered from 1, with names cycling through a fixed list per register. For
// example, i = 5 gives the Cidades row "00006" with cities[0], "São Paulo". Cities and payees get
// five-digit codes and banks three-digit ones, and the names vary in accents and length, so the
// page layout meets both.
QList<Row> sampleRows(Register reg, int n) {
    static const char* const cities[] = {"São Paulo", "Campinas", "Ribeirão Preto", "Aparecida do Taubaté",
                                         "Itu"};
    static const char* const payees[] = {"José da Conceição", "Padaria Pão Quente Ltda",
                                         "Companhia Brasileira de Distribuição e Comércio", "Ana"};
    static const char* const banks[] = {"Banco do Brasil", "Caixa Econômica Federal", "Banco Bradesco",
                                        "Itaú Unibanco Holding S.A. Bco"};
    QList<Row> rows;
    for (int i = 0; i < n; ++i) {
        switch (reg) {
        case Register::Cidades:
            rows.append({formatInteger(i + 1, QStringLiteral("00000")), QString::fromUtf8(cities[i % 5])});
            break;
        case Register::Favorecidos:
            rows.append({formatInteger(i + 1, QStringLiteral("00000")), QString::fromUtf8(payees[i % 4])});
            break;
        case Register::Bancos:
            rows.append({formatInteger(i + 1, QStringLiteral("000")), QString::fromUtf8(banks[i % 4])});
            break;
        }
    }
    return rows;
}

// As the golden files show them: line ends as "\n", and "«fim»" closing each text, so
// that a page ending without a line end shows its trailing blanks.
QString shown(QString text, const QString& eol) {
    // For bank pages eol is already "\n", so this replace changes nothing and any carriage return
    // left fails the check below. For the other registers every "\r\n" becomes "\n".
    text.replace(eol, QStringLiteral("\n"));
    EXPECT_FALSE(text.contains(u'\r')) << "mixed line ends";
    return text + QStringLiteral("«fim»\n");
}

// Renders one record count the way a golden file holds it: a "### N registros" heading, then each
// page under "=== página i ===". The page total comes from recordsPerPage and pageTotal, as the
// listing computes it, and the fixed argument in the date position keeps the output the same on
// every run. Check-printer pages are single strings, while desktop pages have a header and lines
// that each get their own «fim».
QString rendered(Register reg, int destino, int records) {
    const QList<Row> rows = sampleRows(reg, records);
    const int total = listagem::pageTotal(records, listagem::recordsPerPage(reg, destino));
    // Bank pages end their lines in a line feed alone and the others in carriage return plus line
    // feed, as BankListingListsNormalCheckBanksOnly also checks.
    const QString eol = reg == Register::Bancos ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString out = QStringLiteral("### %1 registros\n").arg(records);
    if (destino == listagem::kKx41) {
        const QStringList pages = listagem::checkPrinterPages(reg, rows, total, QStringLiteral("150324"));
        for (qsizetype i = 0; i < pages.size(); ++i)
            out += QStringLiteral("=== página %1 ===\n").arg(i + 1) + shown(pages[i], eol);
    } else {
        const auto pages = listagem::desktopPages(reg, rows, total, QStringLiteral("150324"));
        for (qsizetype i = 0; i < pages.size(); ++i)
            out += QStringLiteral("=== página %1 ===\n").arg(i + 1) + shown(pages[i].header, eol) +
                   shown(pages[i].lines, eol);
    }
    return out;
}

} // namespace

// Where a case lists two counts, they sit at a page's capacity and one past it, for example 32 and
// 33 cities on the check printer. The golden file then holds both a full single page and the first
// overflow onto a second page. All counts of a case go into one golden file.
TEST(ListagemPages, MatchTheirGoldenPagesAtThePageBoundaries) {
    const struct {
        const char* golden;
        Register reg;
        int destino;
        QList<int> records;
    } cases[] = {
        {"cidades-kx41.txt", Register::Cidades, listagem::kKx41, {32, 33}},
        {"favorecidos-kx41.txt", Register::Favorecidos, listagem::kKx41, {16, 17}},
        {"bancos-kx41.txt", Register::Bancos, listagem::kKx41, {36}},
        {"cidades-win.txt", Register::Cidades, listagem::kImpressoraWin, {50, 51}},
        {"favorecidos-win.txt", Register::Favorecidos, listagem::kImpressoraWin, {51}},
        {"bancos-win.txt", Register::Bancos, listagem::kImpressoraWin, {51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        QString actual;
        for (int records : c.records)
            actual += rendered(c.reg, c.destino, records);
        compareWithGolden(kGoldenDir + QString::fromLatin1(c.golden), actual);
    }
}

// The per-page capacities are pinned first. pageTotal is then checked as a ceiling division at 1,
// n, n+1, 2n and 2n+1 records: with 16 payees a page, 17 give 2 pages and 33 give 3. Each total
// must also equal the number of pages the builders actually produce.
TEST(ListagemPages, PagesAndTotalsFollowTheRecordsOfAPage) {
    const struct {
        Register reg;
        int destino;
        int perPage;
    } sizes[] = {
        {Register::Cidades, listagem::kKx41, 32},
        {Register::Favorecidos, listagem::kKx41, 16},
        {Register::Bancos, listagem::kKx41, 32},
        {Register::Cidades, listagem::kImpressoraWin, 50},
        {Register::Favorecidos, listagem::kImpressoraWin, 50},
        {Register::Bancos, listagem::kImpressoraWin, 50},
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.perPage);
        EXPECT_EQ(listagem::recordsPerPage(s.reg, s.destino), s.perPage);
        for (const auto& [records, expected] : {std::pair{1, 1},
                                                {s.perPage, 1},
                                                {s.perPage + 1, 2},
                                                {2 * s.perPage, 2},
                                                {2 * s.perPage + 1, 3}}) {
            const int total = listagem::pageTotal(records, s.perPage);
            EXPECT_EQ(total, expected) << records;
            const QList<Row> rows = sampleRows(s.reg, records);
            // The same rows go to the builder for the destination, so a builder that drops or adds
            // a page fails here even when pageTotal is right.
            const qsizetype pages = s.destino == listagem::kKx41
                                        ? listagem::checkPrinterPages(s.reg, rows, total, "150324").size()
                                        : listagem::desktopPages(s.reg, rows, total, "150324").size();
            EXPECT_EQ(pages, total) << records;
        }
    }
    // Zero records give zero pages, not one empty page.
    EXPECT_EQ(listagem::pageTotal(0, 32), 0);
}

// A 13-character code and a 52-character name overflow their columns, and the expected tail shows
// them written whole and run together with no padding. The next row's short code "00002" is still
// padded before its name. The bank page likewise ends in its 60-character name, with no line end
// after it.
TEST(ListagemPages, ColumnsTooNarrowForTheirTextGetNoBlanks) {
    const QString longName(52, u'x');
    const QList<Row> rows{{QStringLiteral("0000000000001"), longName}, {QStringLiteral("00002"), "B"}};
    const QString page = listagem::checkPrinterPages(Register::Cidades, rows, 1, "150324")[0];
    EXPECT_TRUE(page.endsWith(QString(12, u' ') + QStringLiteral("0000000000001") + longName +
                              QStringLiteral("00002       B\r\n")));
    const QString bank =
        listagem::checkPrinterPages(Register::Bancos, {{"001", QString(60, u'y')}}, 1, "150324")[0];
    EXPECT_TRUE(bank.endsWith(QStringLiteral("001        ") + QString(60, u'y')));
}

namespace {

// The tests read what reached the check printer from m_printed, the message boxes from m_boxes and
// the desktop jobs from m_printer, and they set driver expectations on m_driver.
class ListagemTest : public ReportDestinationsFixture<AppFixture> {
protected:
    void SetUp() override {
        ReportDestinationsFixture<AppFixture>::SetUp();
        // Boxes shown while the base fixture set up are dropped, so each test counts only its own.
        m_boxes.clear();
    }

    // Writes all rows in one INSERT, then reopens the database with AbreBanco so the listing reads
    // them; a -2 from AbreBanco fails the test.
    void addRows(const QString& table, const QList<Row>& rows) {
        QStringList values;
        for (const Row& r : rows)
            values << QStringLiteral("(%1, %2)")
                          .arg(sqlLiteral(r.codigo.toUtf8().constData()),
                               sqlLiteral(r.nome.toUtf8().constData()));
        sql(QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES %2").arg(table, values.join(u',')));
        // QtdRegistros is kept equal to the rows in the table; the bank test sets it by hand.
        QtdRegistros = int(rows.size());
        ASSERT_FALSE(AbreBanco(0, 0, 0, 0, 0) == QVariant(-2));
    }

    // Builds the check-printer pages with the same DataAtual the listing uses, so expected and
    // printed pages differ only where the listing departs from the page builder.
    QStringList expectedPages(Register reg, const QList<Row>& rows) {
        const int total =
            listagem::pageTotal(int(rows.size()), listagem::recordsPerPage(reg, listagem::kKx41));
        return listagem::checkPrinterPages(reg, rows, total, DataAtual);
    }

    // Titles of every box shown so far, in the order shown.
    QStringList titles() const {
        QStringList out;
        for (const auto& box : m_boxes.shown())
            out << box.title;
        return out;
    }
};

} // namespace

// Each register's count is just past one page (33 cities, 17 payees, 36 banks), so the listing
// sends two pages, each in one call that m_printed records as one entry. Before each page an
// OK/Cancel prompt asks for the document. The banks' first prompt has the shorter title, and each
// register's second prompt carries the check title.
TEST_F(ListagemTest, CheckPrinterSendsEachPageInOneCallWithAPromptBetween) {
    const struct {
        const char* name;
        Register reg;
        const char* table;
        int records;
        const char* firstTitle;
    } cases[] = {
        {"cities", Register::Cidades, "Cidade", 33, "Impressão de Relatório"},
        {"payees", Register::Favorecidos, "Favorecido", 17, "Impressão de Relatório"},
        {"banks", Register::Bancos, "Bancos", 36, "Impressão"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Row> rows = sampleRows(c.reg, c.records);
        // The table is emptied first because the cases share one database and each case's count
        // must be exact.
        sql(QStringLiteral("DELETE FROM %1").arg(c.table));
        addRows(QString::fromLatin1(c.table), rows);
        m_printed.clear();
        m_boxes.clear();
        // Bank listings print only with TipoBanco 1, as BankListingListsNormalCheckBanksOnly
        // shows; the other registers run with the same value.
        TipoBanco = 1;
        if (c.reg == Register::Bancos)
            ImprimeListaBancos(0, "0");
        else
            ImprimeListaCadastro(0, "0", QString::fromLatin1(c.table));
        const QStringList pages = expectedPages(c.reg, rows);
        ASSERT_EQ(pages.size(), 2);
        ASSERT_EQ(m_printed.size(), 2);
        // Printed bytes are compared with ConverteTexto of the built page, not with the page text
        // itself.
        EXPECT_EQ(m_printed[0], ConverteTexto(pages[0]));
        EXPECT_EQ(m_printed[1], ConverteTexto(pages[1]));
        EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira}));
        EXPECT_EQ(titles(), QStringList({QString::fromUtf8(c.firstTitle), "Impressão do Cheque"}));
        EXPECT_EQ(m_boxes.shown()[0].style, vbOKCancel + vbInformation);
        EXPECT_EQ(m_boxes.shown()[1].style, vbOKCancel + vbInformation);
    }
}

TEST_F(ListagemTest, OrderByNameOrCodeKeepsThePageTotal) {
    addRows("Cidade",
            {{"00003", "campinas"}, {"00001", "Santos"}, {"00002", "Bauru"}, {"00004", "Água Boa"}});
    ImprimeListaCadastro(0, "1", "Cidade");
    ImprimeListaCadastro(0, "0", "Cidade");
    ASSERT_EQ(m_printed.size(), 2);
    // Latin-1 decoding is enough for the split, since only line ends and ASCII text are read; the
    // accented names are searched in the CP850 decoding below.
    const QStringList byName = QString::fromLatin1(m_printed[0]).split("\r\n");
    const QStringList byCode = QString::fromLatin1(m_printed[1]).split("\r\n");
    EXPECT_TRUE(byName[1].endsWith("Pag:01/01"));
    EXPECT_TRUE(byCode[1].endsWith("Pag:01/01"));
    const QString lines = fromCp850(m_printed[0]);
    EXPECT_LT(lines.indexOf("Água Boa"), lines.indexOf("Bauru"));
    EXPECT_LT(lines.indexOf("Bauru"), lines.indexOf("campinas"));
    EXPECT_LT(lines.indexOf("campinas"), lines.indexOf("Santos"));
    EXPECT_TRUE(byCode[5].contains("00001      Santos"));
    EXPECT_TRUE(byCode[6].startsWith(QString(12, u' ') + "00003      campinas"));
    // RsLista stays open with the listed rows after the listing returns.
    EXPECT_EQ(RsLista.RecordCount(), 4) << "the listing leaves its rows in RsLista";
}

// 33 payees make three pages of 16. Cancel at the first prompt prints nothing. OK then Cancel
// prints only the first page and shows exactly two prompts, so no page is sent after a Cancel.
TEST_F(ListagemTest, CancelAtAPromptEndsTheListingAfterThePagesPrinted) {
    addRows("Favorecido", sampleRows(Register::Favorecidos, 33));
    m_boxes.queueAnswer(vbCancel);
    ImprimeListaCadastro(0, "1", "Favorecido");
    EXPECT_TRUE(m_printed.isEmpty());

    m_boxes.clear();
    m_boxes.queueAnswer(vbOK);
    m_boxes.queueAnswer(vbCancel);
    ImprimeListaCadastro(0, "1", "Favorecido");
    EXPECT_EQ(m_printed.size(), 1);
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, kInsira}));
}

// 70 cities give three pages. A driver failure on the first page, either opening the port or
// sending the text, shows its own critical message after the first prompt, and no further prompt
// follows.
TEST_F(ListagemTest, APageThePrinterRefusesEndsTheListing) {
    addRows("Cidade", sampleRows(Register::Cidades, 70));
    const struct {
        const char* name;
        const char* failing;
        QString message;
    } cases[] = {
        {"port", "IniciaPorta", QStringLiteral("Erro de comunicação com a impressora.")},
        {"text", "FormataTX", QStringLiteral("Erro ao enviar as informações para a impressora.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        // Only one driver call fails per case, and the other calls keep their defaults.
        // Expectations are verified and cleared after each case, so one case's WillOnce does not
        // carry into the next.
        if (QByteArray(c.failing) == "IniciaPorta")
            EXPECT_CALL(m_driver, IniciaPorta(_)).WillOnce(Return(0));
        else
            EXPECT_CALL(m_driver, FormataTX(_, _, _, _, _, _)).WillOnce(Return(0));
        ImprimeListaCadastro(0, "0", "Cidade");
        EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, c.message}));
        EXPECT_EQ(m_boxes.shown()[1].style, vbCritical);
        ::testing::Mock::VerifyAndClearExpectations(&m_driver);
    }
}

TEST_F(ListagemTest, EmulatedPrinterPutsThirtyThreeCitiesOnTwoSheets) {
    kx4132::EmulatedKx41 printer(path("KX41PRN"));
    // setDriver sends the listing's printer calls to the emulation instead of the mocked driver.
    kx4132::setDriver(&printer);
    addRows("Cidade", sampleRows(Register::Cidades, 33));
    ImprimeListaCadastro(0, "0", "Cidade");
    const QStringList sheets = QDir(printer.paperFolder()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(sheets.size(), 2);
    const QStringList second = readUtf8File(printer.paperFolder() + u'/' + sheets[1]).split(u'\n');
    ASSERT_GE(second.size(), 6);
    EXPECT_TRUE(second[1].endsWith("Relatório de Cidades" + QString(36, u' ') + "Pag:02/02"));
    EXPECT_EQ(second[3], QString(12, u' ') + "NºCidade  |Cidade" + QString(36, u' ') + "||NºCidade  |Cidade");
    EXPECT_EQ(second[5], QString(19, u' ') + "00033      Ribeirão Preto");
    EXPECT_EQ(second.mid(6), QStringList({""})) << "one city alone on the second sheet";
}

// Destination 1 sends 51 payees to the desktop printer as one job of two pages. The job sets the
// font, shows the print dialog, prints each page as header then lines with newPage between, and
// closes with endDoc. No prompt is shown and nothing reaches the check printer.
TEST_F(ListagemTest, DesktopPrinterPrintsAJobWithThePrintersOwnFont) {
    const QList<Row> rows = sampleRows(Register::Favorecidos, 51);
    addRows("Favorecido", rows);
    ImprimeListaCadastro(1, "0", "Favorecido");
    ASSERT_EQ(m_printer.jobs().size(), 1u);
    const auto& job = m_printer.lastJob();
    EXPECT_EQ(job.calls, QStringList({"font", "showPrintDialog", "print", "print", "newPage", "print",
                                      "print", "endDoc"}));
    EXPECT_TRUE(job.ended);
    // Page 2 of the job is compared with the builder's second page for the same 51 rows and
    // DataAtual.
    const auto pages = listagem::desktopPages(Register::Favorecidos, rows, 2, DataAtual);
    ASSERT_EQ(job.pages.size(), 2);
    EXPECT_EQ(job.pages[1].prints, QStringList({pages[1].header, pages[1].lines}));
    EXPECT_TRUE(m_boxes.shown().isEmpty()) << "no prompt before a desktop job";
    EXPECT_TRUE(m_printed.isEmpty());
}

// 60 cities span two pages, so showPrintDialog, print and newPage are each reached. A cancelled
// dialog shows nothing, kPrinterError shows the long message with its causes, and any other code,
// here 5, shows only the number. In each case endDoc is never reached, and the last recorded call
// is the failing one with its error.
TEST_F(ListagemTest, DesktopPrinterErrorsAreToldAndTheJobEnds) {
    addRows("Cidade", sampleRows(Register::Cidades, 60));
    const struct {
        const char* call;
        int error;
        QStringList messages;
    } cases[] = {
        {"showPrintDialog", kPrinterCancelled, {}},
        {"print",
         kPrinterError,
         {"Ocorreu erro 482! Possiveis Causas:\n- A impressora não foi encontrada!\n- A impressora está "
          "desligada!\n- Fim de papel ou papel enroscado!"}},
        {"newPage", 5, {"Ocorreu erro  5!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        m_boxes.clear();
        // Failures set for the previous case are cleared, so only the current call fails.
        m_printer.clearFailures();
        m_printer.failAt(QString::fromLatin1(c.call), c.error);
        ImprimeListaCadastro(1, "1", "Cidade");
        EXPECT_EQ(m_boxes.texts(), c.messages);
        EXPECT_FALSE(m_printer.lastJob().ended);
        EXPECT_TRUE(m_printer.lastJob().calls.last().endsWith(QStringLiteral(" -> %1").arg(c.error)));
    }
}

// Two banks go into Bancos and one into Transferencia, and Caixa from Transferencia does not
// appear on the listed line. For TipoBanco 0, 2 and 7 neither destination prints: the check
// printer shows only its first prompt, and the desktop printer starts no job.
TEST_F(ListagemTest, BankListingListsNormalCheckBanksOnly) {
    addBank("237", "Bradesco");
    addBank("001", "Banco do Brasil");
    sql("INSERT INTO Transferencia (Codigo, Nome) VALUES ('104', 'Caixa')");
    ASSERT_FALSE(AbreBanco(0, 0, 0, 0, 0) == QVariant(-2));
    QtdRegistros = 2;
    for (const int tipo : {0, 2, 7}) {
        SCOPED_TRACE(tipo);
        TipoBanco = tipo;
        m_boxes.clear();
        ImprimeListaBancos(0, "1");
        ImprimeListaBancos(1, "1");
        EXPECT_EQ(m_boxes.texts(), QStringList{kInsira}) << "only the check printer's first prompt";
        EXPECT_TRUE(m_printed.isEmpty());
        EXPECT_TRUE(m_printer.jobs().empty());
    }
    TipoBanco = 1;
    ImprimeListaBancos(0, "1");
    ASSERT_EQ(m_printed.size(), 1);
    const QStringList lines = QString::fromLatin1(m_printed[0]).split(u'\n');
    // Bank lines end in "\n" alone, so splitting on the line feed gives the lines directly.
    EXPECT_FALSE(m_printed[0].contains('\r')) << "bank lines end in a line feed alone";
    EXPECT_EQ(lines[5],
              QString(19, u' ') + "001        Banco do Brasil" + QString(36, u' ') + "237         Bradesco");
}

// The table is dropped after the database was opened, so the listing fails only when it reads. The
// error number shows after the first prompt, and nothing is printed.
TEST_F(ListagemTest, ARegisterThatCannotBeReadIsReported) {
    addRows("Cidade", sampleRows(Register::Cidades, 3));
    sql("DROP TABLE Cidade");
    ImprimeListaCadastro(0, "0", "Cidade");
    EXPECT_EQ(m_boxes.texts(), QStringList({kInsira, "Ocorreu erro  3078!"}));
    EXPECT_TRUE(m_printed.isEmpty());
}
