/*
 * Exercises the transfer-cheque bank register (BancTrans), which stores each bank's 14 positions
 * and name in the KX41 settings under section ChequeTransf and lists "code - name" lines in
 * ChequeTransf.txt. Incluir writes the settings first and appends the list line only after that
 * succeeds. A code already in the settings counts as stored unless it can be shown that the list
 * lacks it. Alterar rewrites only the settings. The list file is read tolerantly, and a list file
 * that is a folder, a FIFO, immutable or refused by the kernel is checked to fail without
 * blocking. The register has no removal and no search.
 */
#include "banklayouts/AjustaChequeTransferencia.h"
#include "banklayouts/BankFixture.h"

#include "support/FifoWatchdog.h"
#include "support/ImmutableFlag.h"
#include "support/RefusedOpening.h"

#include <QDir>

namespace {

// The layout is 14 three-digit positions, four spaces, "; " and the name. The name therefore
// starts at index 61: 14 × 3 digits + 13 commas = 55, plus 4 spaces = 59, plus "; " = 61. The
// .mid(61) checks rely on this.
const QString kValue =
    QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; BANCO EXEMPLO");

} // namespace

class BancTransTest : public BankFixture {
protected:
    // Reuses an open register if there is one, so repeated calls add into the same window and
    // list.
    BancTrans* addExample(const char* code = "1", const char* name = "BANCO EXEMPLO",
                          const QStringList& positions = kDefaultTransfer) {
        BancTrans* w =
            platform::Forms::find<BancTrans>() ? platform::Forms::find<BancTrans>() : openBancTrans();
        EXPECT_TRUE(w);
        if (!w) return nullptr;
        fill(w, QString::fromLatin1(code), QString::fromUtf8(name), positions);
        // Command3D1[0] is Incluir.
        press(w->Command3D1[0]);
        return w;
    }
    QByteArray listFile() const { return readFile("ChequeTransf.txt"); }
};

TEST_F(BancTransTest, OffersAddChangeAndCloseOnly) {
    BancTrans* w = openBancTrans();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Cadastro de Bancos para Cheque Transferência");
    EXPECT_EQ(w->Text1.size(), 16);
    // Index 2 of Command3D1 is null. Buttons 0, 1 and 3 plus Command3D2 make up the four push
    // buttons counted next.
    EXPECT_FALSE(w->Command3D1[2]) << "no removal";
    EXPECT_TRUE(w->findChildren<QPushButton*>().size() == 4) << "no search and no listing";
    EXPECT_TRUE(w->Command3D1[0]->isEnabled());
    // Alterar stays disabled until a list line is chosen.
    EXPECT_FALSE(w->Command3D1[1]->isEnabled());
    EXPECT_EQ(w->List1->count(), 0) << "no list file yet";

    QList<QWidget*> chain;
    for (QLineEdit* box : w->Text1)
        chain << box;
    chain << w->Command3D2 << w->Command3D1[0] << w->Command3D1[1] << w->Command3D1[3] << w->List1;
    EXPECT_EQ(focusChainOrder(chain), chain);
    w->Text1[15]->setFocus(Qt::TabFocusReason);
    // Return in the last position box moves focus on to Incluir.
    QTest::keyClick(w->Text1[15], Qt::Key_Return);
    EXPECT_TRUE(w->Command3D1[0]->hasFocus());
}

TEST_F(BancTransTest, AddingStoresTheLayoutAndListsTheBank) {
    BancTrans* w = addExample();
    ASSERT_TRUE(w);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    // Code "1" is padded to "001" both as the settings key and in the list line.
    EXPECT_EQ(ini("ChequeTransf", "001"), kValue);
    EXPECT_EQ(listFile(), "001 - BANCO EXEMPLO\r\n");
    EXPECT_EQ(linesOf(w->List1), QStringList{"001 - BANCO EXEMPLO"});
    EXPECT_EQ(texts(w->Text1), QStringList(16, QString()));

    // A second add of the same code is refused, and the boxes keep what was typed.
    addExample("1", "OUTRO");
    EXPECT_EQ(m_boxes.texts(), QStringList{"Banco já cadastrado."});
    EXPECT_EQ(m_boxes.shown()[0].title, "Inclusão de Bancos");
    EXPECT_EQ(m_boxes.shown()[0].style, platform::vbExclamation);
    EXPECT_EQ(ini("ChequeTransf", "001"), kValue);
    EXPECT_EQ(listFile(), "001 - BANCO EXEMPLO\r\n");
    // After a refused add, the boxes keep what was typed.
    EXPECT_EQ(w->Text1[1]->text(), "OUTRO");
}

TEST_F(BancTransTest, NamesAreWrittenAsWindows1252AndCutToThirtyInTheSettings) {
    BancTrans* w = openBancTrans();
    ASSERT_TRUE(w);
    fill(w, "7", "", kDefaultTransfer);
    // This name is 32 characters. The box keeps 30, so both the settings and the list get the name
    // cut at "Lt".
    w->Text1[1]->setText(QStringLiteral("Banco São João da Conceição Ltda"));
    press(w->Command3D1[0]);
    EXPECT_EQ(ini("ChequeTransf", "007").mid(61), QStringLiteral("Banco São João da Conceição Lt"));
    // The list file holds the name in Windows-1252 bytes, not UTF-8.
    EXPECT_EQ(listFile(), QByteArray("007 - Banco S\xE3o Jo\xE3o da Concei\xE7\xE3o Lt\r\n"))
        << "the name box holds 30 characters";
}

TEST_F(BancTransTest, StartingANewBankLetsTheNextIncluirStoreIt) {
    addExample();
    BancTrans* w = platform::Forms::find<BancTrans>();
    ASSERT_TRUE(w);
    // Choosing a line fills the code, name and 14 positions from the settings and locks the code
    // box.
    clickLine(w->List1, 0);
    EXPECT_EQ(texts(w->Text1), QStringList({"001", "BANCO EXEMPLO"}) + kDefaultTransfer);
    EXPECT_FALSE(w->Text1[0]->isEnabled());
    // Incluir with a line chosen stores nothing. It clears the boxes and drops the selection, so
    // the next Incluir adds a bank.
    press(w->Command3D1[0]);
    EXPECT_EQ(texts(w->Text1), QStringList(16, QString()));
    EXPECT_FALSE(w->temLinhaSelecionada());
    addExample("2", "SEGUNDO");
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(listFile(), "001 - BANCO EXEMPLO\r\n002 - SEGUNDO\r\n");
    EXPECT_EQ(linesOf(w->List1), QStringList({"001 - BANCO EXEMPLO", "002 - SEGUNDO"}));
}

TEST_F(BancTransTest, ChangingRewritesTheSettingsButNotTheList) {
    BancTrans* w = addExample();
    ASSERT_TRUE(w);
    clickLine(w->List1, 0);
    QStringList moved = kDefaultTransfer;
    moved[7] = "120";
    fill(w, "", "NOME NOVO", moved);
    // Command3D1[1] is Alterar. It rewrites the settings value while the list line keeps the old
    // name.
    press(w->Command3D1[1]);
    EXPECT_TRUE(m_boxes.shown().isEmpty());
    EXPECT_EQ(ini("ChequeTransf", "001"),
              "002,005,007,012,012,015,015,120,023,008,060,093,060,093    ; NOME NOVO");
    EXPECT_EQ(linesOf(w->List1), QStringList{"001 - BANCO EXEMPLO"});
    EXPECT_EQ(texts(w->Text1), QStringList(16, QString()));
    clickLine(w->List1, 0);
    EXPECT_EQ(w->Text1[1]->text(), "NOME NOVO");

    // Without a chosen line nothing is changed.
    w->HabilitaBotoes(true, true, true, true);
    w->List1->clearSelection();
    fill(w, "", "OUTRO", kDefaultTransfer);
    press(w->Command3D1[1]);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Selecione um banco..."});
    EXPECT_EQ(m_boxes.shown()[0].title, "Alteração de Bancos");
    EXPECT_EQ(ini("ChequeTransf", "001").mid(61), "NOME NOVO");
    // The refused change still empties the boxes.
    EXPECT_EQ(texts(w->Text1), QStringList(16, QString()));
}

TEST_F(BancTransTest, EmptyBoxesAndUnprintableLayoutsAreRefused) {
    BancTrans* w = openBancTrans();
    ASSERT_TRUE(w);
    QStringList missing = kDefaultTransfer;
    // Position index 3 is box Text1[5], since code and name come first. Focus is sent to the empty
    // box.
    missing[3] = "";
    fill(w, "1", "BANCO", missing);
    press(w->Command3D1[0]);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Nenhum campo pode ser vazio."});
    EXPECT_EQ(m_boxes.shown()[0].title, "Inclusão de Bancos");
    EXPECT_TRUE(w->Text1[5]->hasFocus());

    const struct {
        const char* name;
        QList<QPair<int, const char*>> changes; // position index, text
    } cases[] = {
        {"amount on line 0", {{0, "000"}}},
        {"agency below line 21", {{5, "022"}}},
        {"city and agency in one place", {{5, "012"}, {12, "060"}}},
    };
    // Each case is refused before anything is written: the settings read "-2", the value for a key
    // never written, and the list file stays empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        QStringList positions = kDefaultTransfer;
        for (const auto& [index, text] : c.changes)
            positions[index] = QString::fromLatin1(text);
        fill(w, "1", "BANCO", positions);
        press(w->Command3D1[0]);
        ASSERT_EQ(m_boxes.shown().size(), 1);
        EXPECT_TRUE(m_boxes.shown()[0].text.startsWith("O cheque transferência não pode ser impresso"));
        EXPECT_EQ(m_boxes.shown()[0].title, "Inclusão de Bancos");
        EXPECT_EQ(ini("ChequeTransf", "001"), "-2");
        EXPECT_TRUE(listFile().isEmpty());
    }
}

TEST_F(BancTransTest, FailedSettingsWriteListsNothing) {
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder in its place" : "read-only");
        // Makes the KX41.INI write fail, either read-only or with a folder in its place. The list
        // line is then not attempted.
        breakIni(folder);
        addExample();
        EXPECT_EQ(m_boxes.texts(), QStringList{"Problemas na inclusão do banco no arquivo KX41.INI"});
        ASSERT_FALSE(m_boxes.shown().isEmpty());
        EXPECT_EQ(m_boxes.shown()[0].title, "Inclusão de Bancos");
        EXPECT_TRUE(listFile().isEmpty());
    }
}

TEST_F(BancTransTest, ListFileIsReadAsItCanBe) {
    // The list is written by hand with leading blanks, an empty line, a last line without an end
    // of line, and a byte that is not UTF-8.
    writeFile("ChequeTransf.txt", "   010 - CAIXA\r\n001 - S\xC3O PAULO\r\n\r\n005 - SEM FIM DE LINHA");
    // This value holds two positions, too few for a layout.
    ASSERT_EQ(LeGravaIni("ChequeTransf", "010", "002,005"), "1"); // too short to be a layout
    BancTrans* w = openBancTrans();
    ASSERT_TRUE(w);
    // Lines are shown sorted by code, with leading blanks dropped and the empty line skipped.
    EXPECT_EQ(linesOf(w->List1),
              QStringList({QStringLiteral("001 - SÃO PAULO"), "005 - SEM FIM DE LINHA", "010 - CAIXA"}));
    // Lines whose value is no layout, or that have none, show only their code.
    clickLine(w->List1, 2);
    EXPECT_EQ(texts(w->Text1), QStringList({"010"}) + QStringList(15, QString()));
    clickLine(w->List1, 1);
    EXPECT_EQ(w->Text1[0]->text(), "005");

    // A line added goes on a line of its own.
    press(w->Command3D1[0]);
    // The Incluir just before cleared the chosen line. This add must start its line after the
    // unterminated "005" line rather than joining it.
    addExample("2", "NOVO");
    EXPECT_TRUE(listFile().endsWith("005 - SEM FIM DE LINHA\r\n002 - NOVO\r\n"));
}

// A list file that cannot be read, a folder or a FIFO in its place, lists nothing and is
// taken as listing every bank: one the settings hold is not added again, no line is
// written blindly, and the register never waits on it.
TEST_F(BancTransTest, ListFileThatCannotBeReadListsNothingAndTakesNoLine) {
    const QString list = path("ChequeTransf.txt");
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO in its place" : "a folder in its place");
        closeAllWindows();
        m_boxes.clear();
        // rmdir and remove between them clear whichever kind of entry the previous pass left.
        QDir(m_dir->path()).rmdir("ChequeTransf.txt");
        QFile::remove(list);
        // The settings hold 001 beforehand, so with the list unreadable the add is refused as
        // already stored.
        ASSERT_EQ(LeGravaIni("ChequeTransf", "001", kValue), "1");
        ASSERT_TRUE(fifo ? makeFifo(list) : QDir(m_dir->path()).mkdir("ChequeTransf.txt"));

        FifoWatchdog watch({list});
        BancTrans* w = addExample();
        EXPECT_FALSE(watch.blocked());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->List1->count(), 0);
        EXPECT_EQ(m_boxes.texts(), QStringList{"Banco já cadastrado."});
        EXPECT_EQ(ini("ChequeTransf", "001"), kValue);
        EXPECT_TRUE(fifo ? isFifo(list) : QFileInfo(list).isDir()) << "left in its place";
    }
    QDir(m_dir->path()).rmdir("ChequeTransf.txt");
    QFile::remove(list);
}

// A bank the settings do not hold yet is stored and then listed: with a FIFO in the list
// file's place, nothing waits on it and the line that could not go in is told.
TEST_F(BancTransTest, IncluirBesideAFifoListFileNeverWaitsAndTellsTheFailure) {
    const QString list = path("ChequeTransf.txt");
    // The settings hold no 001 here, so Incluir writes them before failing on the list.
    ASSERT_TRUE(makeFifo(list));
    FifoWatchdog watch({list});
    BancTrans* w = addExample();
    EXPECT_FALSE(watch.blocked());
    ASSERT_TRUE(w);
    // The message names the list file, not KX41.INI, telling which of the two writes failed.
    EXPECT_EQ(m_boxes.texts(), QStringList{"Problemas na inclusão do banco no arquivo ChequeTransf.txt"});
    ASSERT_FALSE(m_boxes.shown().isEmpty());
    EXPECT_EQ(m_boxes.shown()[0].title, "Inclusão de Bancos");
    EXPECT_EQ(ini("ChequeTransf", "001"), kValue);
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_TRUE(isFifo(list)) << "left in its place";
    QFile::remove(list);
}

TEST_F(BancTransTest, AjusteGraficoPreparesTheTransferPositions) {
    BancTrans* w = openBancTrans();
    ASSERT_TRUE(w);
    // With every position empty, Ajuste fills in the default transfer layout and the PosL and PosC
    // globals before the window opens.
    fill(w, "001", "BANCO", QStringList(14, QString()));
    press(w->Command3D2);
    EXPECT_EQ(texts(w->Text1).mid(2), kDefaultTransfer);
    EXPECT_EQ((QStringList{PosL1, PosL7, PosC1, PosC7}), QStringList({"002", "015", "091", "093"}));
    ASSERT_TRUE(platform::Forms::find<AjustaChequeTransferencia>());
    platform::Forms::unload<AjustaChequeTransferencia>();

    QStringList onlyC1(14, QString());
    // With only the amount column typed, every other position gets 4 + 2 × its index (index 8
    // gives 020). Index 7 keeps 91, padded to 091.
    onlyC1[7] = "91";
    fill(w, "001", "BANCO", onlyC1);
    press(w->Command3D2);
    EXPECT_EQ(texts(w->Text1).mid(2), QStringList({"004", "006", "008", "010", "012", "014", "016", "091",
                                                   "020", "022", "024", "026", "028", "030"}));
    platform::Forms::unload<AjustaChequeTransferencia>();

    // Without a code and name, Ajuste opens no window.
    fill(w, "", "", QStringList(14, QString()));
    press(w->Command3D2);
    EXPECT_FALSE(platform::Forms::find<AjustaChequeTransferencia>());
}

// A bank the settings hold but the list file lacks could not be chosen to be changed:
// "Incluir" mends it, storing what is typed and listing it once.
TEST_F(BancTransTest, IncluirMendsABankStoredInTheSettingsOnly) {
    const QString kOld = QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; VELHO");
    // Differs from kOld only in the first position (003) and the name.
    const QString kMended =
        QStringLiteral("003,005,007,012,012,015,015,091,023,008,060,093,060,093    ; BRADESCO");
    const struct {
        const char* name;
        const char* listBefore; // the list file before "Incluir" mends; nullptr: absent
        bool refusedAppend;     // stored half by a refused line, else the settings written by hand
    } cases[] = {
        {"the line refused", "001 - BANCO EXEMPLO\r\n", true},
        {"stopped between the two, no list file", nullptr, false},
        {"stopped between the two, other banks listed", "001 - BANCO EXEMPLO\r\n", false},
        // A line is the bank of its first three characters, whatever its name holds.
        {"stopped between the two, another bank's name holding the code", "100 - BANCO 237\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeAllWindows();
        m_boxes.clear();
        // Both files are removed so that every case starts from its own listBefore.
        QFile::remove(path("KX41.ini"));
        QFile::remove(path("ChequeTransf.txt"));
        if (c.listBefore) writeFile("ChequeTransf.txt", c.listBefore);

        if (c.refusedAppend) {
            // While the flag is set the list file refuses the append, so 237 reaches the settings
            // but not the list.
            ImmutableFlag locked(path("ChequeTransf.txt"));
            ASSERT_TRUE(locked.isSet());
            addExample("237", "VELHO");
            EXPECT_EQ(m_boxes.texts(),
                      QStringList{"Problemas na inclusão do banco no arquivo ChequeTransf.txt"});
            locked.lift();
            m_boxes.clear();
        } else {
            ASSERT_EQ(LeGravaIni("ChequeTransf", "237", kOld), "1");
        }
        ASSERT_EQ(ini("ChequeTransf", "237"), kOld);
        // Both routes leave 237 in the settings and the list exactly as it was before.
        ASSERT_EQ(listFile(), QByteArray(c.listBefore));

        QStringList moved = kDefaultTransfer;
        moved[0] = "003";
        // Incluir overwrites the settings value without "Banco já cadastrado." because the list
        // has no 237 line, then appends that line once.
        BancTrans* w = addExample("237", "BRADESCO", moved);
        ASSERT_TRUE(w);
        EXPECT_TRUE(m_boxes.shown().isEmpty()) << m_boxes.texts().join(", ").toStdString();
        EXPECT_EQ(ini("ChequeTransf", "237"), kMended);
        EXPECT_EQ(listFile(), QByteArray(c.listBefore) + "237 - BRADESCO\r\n");
        ASSERT_TRUE(linesOf(w->List1).contains("237 - BRADESCO"));

        // Listed now, so it is shown and changed as any other; adding it again is refused.
        clickLine(w->List1, int(linesOf(w->List1).indexOf("237 - BRADESCO")));
        EXPECT_EQ(texts(w->Text1), QStringList({"237", "BRADESCO"}) + moved);
        // Clears the chosen line so that the next add is a new one, which is refused.
        press(w->Command3D1[0]);
        addExample("237", "OUTRO");
        EXPECT_EQ(m_boxes.texts(), QStringList{"Banco já cadastrado."});
        EXPECT_EQ(ini("ChequeTransf", "237"), kMended);
        EXPECT_EQ(listFile(), QByteArray(c.listBefore) + "237 - BRADESCO\r\n");
    }
}

// A list file that is there but cannot be opened, or read, may list the bank already:
// "Incluir" takes it as listing every bank, and appends no line blindly.
TEST_F(BancTransTest, ListFileThatCannotBeOpenedCountsAsListingTheBank) {
    const QString kOld = QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; VELHO");
    const struct {
        const char* what;
        RefusedOpening::What refusing;
    } cases[] = {
        {"every opening refused", RefusedOpening::Openings},
        {"every read refused", RefusedOpening::Reads},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.clear();
        ASSERT_EQ(LeGravaIni("ChequeTransf", "237", kOld), "1");
        // The settings and the list file both hold 237 before opening is refused.
        writeFile("ChequeTransf.txt", "237 - VELHO\r\n");
        {
            // Refuses openings or reads of the list file while in scope. The test is skipped where
            // the kernel can't be asked to refuse.
            RefusedOpening refused(path("ChequeTransf.txt"), c.refusing);
            if (!refused.isSet())
                GTEST_SKIP() << "the kernel asks no listener before a file is opened or read";
            QStringList moved = kDefaultTransfer;
            moved[0] = "003";
            BancTrans* w = addExample("237", "BRADESCO", moved);
            ASSERT_TRUE(w);
            EXPECT_TRUE(linesOf(w->List1).isEmpty()) << "nothing could be read to be listed";
            EXPECT_EQ(m_boxes.texts(), QStringList{"Banco já cadastrado."});
        }
        // After the guard is gone, the settings and the list both show that nothing was written.
        EXPECT_EQ(ini("ChequeTransf", "237"), kOld);
        EXPECT_EQ(listFile(), "237 - VELHO\r\n");
    }
}
