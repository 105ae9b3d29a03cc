/*
 * Tests `askSaveAsFileName` with scripted dialogs and message boxes. Each test queues the names
 * the operator would pick and the answers to the boxes. It then checks the name answered, the
 * number of dialogs opened, the box texts and styles, and that the current folder is back in the
 * application folder. Cases cover the toolkit-to-Qt filter conversion, Cancel, the default suffix
 * and the replace question. They also cover refusal of kept program files reached by exact name,
 * another letter case, a copy-file pattern, the printer's folder, links, chains of links, and
 * folders reached through links. One test drives the real `QFileDialog` through a zero-delay
 * timer.
 */
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Description and pattern alternate, separated by "|", in the form `qtNameFilter` converts.
const QString kFilter = QStringLiteral("Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*");

// `m_app` plays the application folder, holding the database and the settings, and `m_other` plays
// any other folder. TearDown unhooks the scripted dialogs and boxes, then leaves the temporary
// folders so the process is not left inside one when it is removed.
class SaveAs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.isValid());
        ASSERT_TRUE(m_other.isValid());
        setMessageBoxes(&m_boxes);
        setFileDialogs(&m_dialogs);
        touch(app(QStringLiteral("KX41.MDB")));
        touch(app(QStringLiteral("KX41.ini")));
        m_request.filter = kFilter;
        m_request.defaultSuffix = QStringLiteral("txt");
    }
    void TearDown() override {
        setFileDialogs(nullptr);
        setMessageBoxes(nullptr);
        QDir::setCurrent(QDir::tempPath());
    }

    QString app(const QString& name) const { return m_app.filePath(name); }
    QString other(const QString& name) const { return m_other.filePath(name); }
    // `ASSERT_TRUE` in a void helper only returns from the helper. The failure is still recorded
    // for the test.
    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Keeps four exact names, the copy-file pattern and the whole "KX41PRN" folder, all in the
    // application folder. The last argument is the folder that the tests see as current after each
    // call.
    QString ask() {
        KeptRequest kept;
        kept.folder = m_app.path();
        kept.names << "KX41.MDB"
                   << "KX41.ini"
                   << "KX41.lock"
                   << "nvlg01.bmp";
        // For example, "cop1503.24" matches and "cop1503.txt" does not, as rows of the kept-files
        // test expect.
        kept.patterns << "cop[0-9][0-9][0-9][0-9].[0-9][0-9]";
        kept.folders << "KX41PRN";
        return askSaveAsFileName(m_request, withEntriesFound(kept), m_app.path());
    }
    static void link(const QString& target, const QString& link) { ASSERT_TRUE(QFile::link(target, link)); }

    QTemporaryDir m_app;
    QTemporaryDir m_other;
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    SaveAsRequest m_request;
};

} // namespace

TEST(FileDialogFilter, ToolkitFormBecomesQtForm) {
    EXPECT_EQ(qtNameFilter(kFilter), QStringLiteral("Arquivo Texto (*.txt);;Todos os Arquivos (*.*)"));
    // Several patterns for one description, separated by ";", become one space-separated list in
    // brackets.
    EXPECT_EQ(qtNameFilter(QStringLiteral("Textos|*.txt;*.prn")), QStringLiteral("Textos (*.txt *.prn)"));
}

TEST_F(SaveAs, CancelAnswersNothingAndGoesBackToTheApplicationFolder) {
    QDir::setCurrent(m_other.path());
    m_dialogs.queueCancel();
    EXPECT_TRUE(ask().isEmpty());
    EXPECT_EQ(m_dialogs.asked().size(), 1);
    EXPECT_EQ(m_dialogs.asked()[0].filter, kFilter);
    EXPECT_EQ(m_dialogs.asked()[0].title, QStringLiteral("Salvar como"));
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // `currentPath` gives the folder with links resolved, so it is compared with the canonical
    // path.
    EXPECT_EQ(QDir::currentPath(), QDir(m_app.path()).canonicalPath());
}

TEST_F(SaveAs, NamesAndTheirQuestions) {
    // The existing file that the replace rows choose, with and without its extension.
    touch(other(QStringLiteral("antigo.txt")));
    struct Case {
        const char* name;
        QStringList chosen; // what the operator picks, dialog after dialog
        QList<int> answers; // to the boxes shown
        QString expected;
        QStringList messages;
    } cases[] = {
        {"new name without extension", {other("relatorio")}, {}, other("relatorio.txt"), {}},
        {"new name with its own extension", {other("relatorio.csv")}, {}, other("relatorio.csv"), {}},
        {"existing file replaced on Yes",
         {other("antigo.txt")},
         {vbYes},
         other("antigo.txt"),
         {"antigo.txt já existe.\nDeseja substituí-lo?"}},
        {"existing name typed without extension is asked about too",
         {other("antigo")},
         {vbYes},
         other("antigo.txt"),
         {"antigo.txt já existe.\nDeseja substituí-lo?"}},
        {"No shows the dialog again",
         {other("antigo.txt"), other("novo.txt")},
         {vbNo},
         other("novo.txt"),
         {"antigo.txt já existe.\nDeseja substituí-lo?"}},
        {"No and then Cancel",
         {other("antigo.txt"), QString()},
         {vbNo},
         QString(),
         {"antigo.txt já existe.\nDeseja substituí-lo?"}},
        {"the database is refused whatever its case",
         {app("kx41.mdb"), other("r.txt")},
         {},
         other("r.txt"),
         {"kx41.mdb é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}},
        {"the settings are refused whatever their case",
         {app("kx41.Ini"), QString()},
         {},
         QString(),
         {"kx41.Ini é um arquivo do programa e não pode ser substituído.\nEscolha outro nome."}},
        {"KX41 typed without extension is an ordinary name", {app("KX41")}, {}, app("KX41.txt"), {}},
        {"a database of the same name elsewhere is an ordinary file",
         {other("KX41.MDB")},
         {},
         other("KX41.MDB"),
         {}},
    };

    // Rows use an empty name for a dialog that is cancelled. The expected count of dialogs equals
    // the names queued, because each No or refusal reopens the dialog once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_dialogs.clear();
        m_boxes.clear();
        for (const QString& name : c.chosen)
            m_dialogs.queueFileName(name);
        for (int answer : c.answers)
            m_boxes.queueAnswer(answer);
        QDir::setCurrent(m_other.path());
        EXPECT_EQ(ask(), c.expected);
        EXPECT_EQ(m_dialogs.asked().size(), c.chosen.size());
        EXPECT_EQ(m_boxes.texts(), c.messages);
        for (const auto& box : m_boxes.shown()) {
            EXPECT_EQ(box.title, QStringLiteral("Salvar como"));
            // The replace question is Yes/No with an exclamation mark, and a refusal is only an
            // exclamation.
            EXPECT_EQ(box.style,
                      box.text.contains(QStringLiteral("Deseja")) ? vbYesNo + vbExclamation : vbExclamation);
        }
        EXPECT_EQ(QDir::currentPath(), QDir(m_app.path()).canonicalPath());
    }
    // Nothing was written or removed by asking.
    EXPECT_TRUE(QFile::exists(app("KX41.MDB")));
    EXPECT_FALSE(QFile::exists(other("relatorio.txt")));
}

// The real dialog: opens over the current folder with the filter, and hands back the
// name typed, without asking about replacing (our own question does).
TEST_F(SaveAs, WidgetDialogHandsBackTheTypedName) {
    // `setFileDialogs(nullptr)` below makes `ask` open the real widget dialog.
    touch(other("antigo.txt"));
    setFileDialogs(nullptr);
    QDir::setCurrent(m_other.path());
    QStringList filtersSeen;
    // The zero-delay timer fires once the modal dialog's event loop runs. It records the dialog's
    // filters and accepts it with "antigo.txt" selected.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                filtersSeen = dialog->nameFilters();
                dialog->selectFile(QStringLiteral("antigo.txt"));
                static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides it
            }
    });
    m_boxes.queueAnswer(vbYes);
    EXPECT_EQ(ask(), other("antigo.txt"));
    EXPECT_EQ(filtersSeen, QStringList({"Arquivo Texto (*.txt)", "Todos os Arquivos (*.*)"}));
    EXPECT_EQ(m_boxes.texts(), QStringList({"antigo.txt já existe.\nDeseja substituí-lo?"}));
}

// The guard looks at the file a name lands on, not at the name: links, chains of links,
// folders reached through links, other letter cases, names that do not exist yet.
TEST_F(SaveAs, KeptFilesAreRefusedHoweverTheyAreReached) {
    ASSERT_TRUE(QDir(m_app.path()).mkpath("KX41PRN/papel"));
    touch(app("KX41PRN/memoria.ini"));
    touch(app("cop1503.24"));
    touch(app("relatorio.txt"));
    touch(other("logo.bmp"));
    touch(other("papel.txt"));
    touch(other("comum.txt"));
    // Kept files that are links themselves lead elsewhere.
    link(other("logo.bmp"), app("nvlg01.bmp"));
    // A link laid among the printer's sheets, whose target "papel.txt" is expected to stay an
    // ordinary file.
    link(other("papel.txt"), app("KX41PRN/papel/folha.txt"));
    link(app("KX41.MDB"), other("link-banco.txt"));
    link(app("KX41.ini"), other("fim.txt"));
    link(other("fim.txt"), other("meio.txt"));
    link(other("meio.txt"), other("corrente.txt"));
    link(app("kx41.mdb"), other("caixa.txt"));  // the database in another case, a name that is not there
    link(app("KX41.lock"), other("solto.txt")); // the lock, not made yet
    link(app("kx41prn/novo.txt"), other("impressora.txt"));
    // "pasta" reaches the application folder itself, so "pasta/KX41.ini" is the settings file.
    link(m_app.path(), other("pasta"));
    link(other("comum.txt"), other("atalho.txt"));
    // Shares the printer folder's name as a prefix, and is expected not to be kept.
    ASSERT_TRUE(QDir(m_app.path()).mkdir("KX41PRNX"));

    const QString refused =
        QStringLiteral(" é um arquivo do programa e não pode ser substituído.\nEscolha outro nome.");
    const QString exists = QStringLiteral(" já existe.\nDeseja substituí-lo?");
    const struct {
        const char* what;
        QString chosen;
        bool kept;
    } cases[] = {
        {"a link to the database", other("link-banco.txt"), true},
        {"a chain of links to the settings", other("corrente.txt"), true},
        {"a link to the database's name in another case", other("caixa.txt"), true},
        {"a link to a kept file not made yet", other("solto.txt"), true},
        {"a link into the printer's folder, in another case", other("impressora.txt"), true},
        {"the settings through a link to the application folder", other("pasta/KX41.ini"), true},
        {"the file a kept link leads to", other("logo.bmp"), true},

        {"a name not made yet in the printer's folder", app("KX41PRN/novo"), true},
        {"the printer's memory in another case", app("kx41prn/MEMORIA.INI"), true},
        {"a copy file in another case", app("COP1503.24"), true},
        {"a copy file not made yet", app("cop0101.25"), true},
        {"a report saved before in the application folder", app("relatorio.txt"), false},
        {"a link to an ordinary file", other("atalho.txt"), false},
        {"a folder named like the printer's and more", app("KX41PRNX/r.txt"), false},
        {"a name like a copy file's that is none", app("cop1503.txt"), false},
        // The printer's paper is never listed for a question; a link laid there by hand
        // leads to a file that is no sheet of the printer's.
        {"the file a hand-made link among the sheets leads to", other("papel.txt"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dialogs.clear();
        m_boxes.clear();
        m_dialogs.queueFileName(c.chosen);
        // After a refusal the dialog reopens and is cancelled. A Yes is ready for the replace
        // question on an existing ordinary file.
        m_dialogs.queueCancel();
        m_boxes.queueAnswer(vbYes);
        // The box names the file with ".txt" added when its last component has no dot. For
        // example, "novo" becomes "novo.txt", while "COP1503.24" keeps its own suffix.
        const QString withSuffix = QFileInfo(c.chosen).fileName().contains(u'.')
                                       ? QFileInfo(c.chosen).fileName()
                                       : QFileInfo(c.chosen).fileName() + ".txt";
        const QString answer = ask();
        // A kept file gives an empty answer, exactly one refusal, and a second dialog that is
        // cancelled.
        if (c.kept) {
            EXPECT_TRUE(answer.isEmpty());
            EXPECT_EQ(m_boxes.texts(), QStringList({withSuffix + refused}));
            EXPECT_EQ(m_dialogs.asked().size(), 2) << "back to the dialog";
        } else {
            // An ordinary file is answered by its absolute path. The replace question appears only
            // if it exists: "relatorio.txt" and "atalho.txt" do, while "KX41PRNX/r.txt" does not.
            EXPECT_EQ(answer, QFileInfo(c.chosen).absoluteFilePath());
            const bool there = QFileInfo::exists(c.chosen);
            EXPECT_EQ(m_boxes.texts(), there ? QStringList({withSuffix + exists}) : QStringList());
        }
    }
}
