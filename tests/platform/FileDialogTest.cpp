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

const QString kFilter = QStringLiteral("Arquivo Texto (*.txt)|*.txt|Todos os Arquivos (*.*)|*.*");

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
    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QString ask() {
        return askSaveAsFileName(
            m_request, {app(QStringLiteral("KX41.MDB")), app(QStringLiteral("KX41.ini"))}, m_app.path());
    }

    QTemporaryDir m_app;
    QTemporaryDir m_other;
    ScriptedMessageBoxes m_boxes;
    ScriptedFileDialogs m_dialogs;
    SaveAsRequest m_request;
};

} // namespace

TEST(FileDialogFilter, ToolkitFormBecomesQtForm) {
    EXPECT_EQ(qtNameFilter(kFilter), QStringLiteral("Arquivo Texto (*.txt);;Todos os Arquivos (*.*)"));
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
    EXPECT_EQ(QDir::currentPath(), QDir(m_app.path()).canonicalPath());
}

TEST_F(SaveAs, NamesAndTheirQuestions) {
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
    touch(other("antigo.txt"));
    setFileDialogs(nullptr);
    QDir::setCurrent(m_other.path());
    QStringList filtersSeen;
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
