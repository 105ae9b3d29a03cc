#include "foundation/Lists.h"

#include "foundation/Database.h"
#include "foundation/Globals.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString blanks(int n) {
    return QString(n, u' ');
}

struct LogRow {
    const char* StCancel;
    const char* NRCH;
    const char* Banco;
    const char* V_CH;
    const char* Data;
    const char* Favor;
    const char* Index;
};

constexpr int kKinds[] = {0, 1, 2, 3, 9};

} // namespace

class ListsTest : public AppFixture {
protected:
    void TearDown() override {
        for (int tipo : kKinds)
            LiberaDestinoLista(tipo);
        AppFixture::TearDown();
    }

    void addLog(const LogRow& r) const {
        sql(QStringLiteral("INSERT INTO Log (StCancel, NRCH, Banco, V_CH, Data, Favor, \"Index\", Codigo) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                .arg(sqlLiteral(r.StCancel), sqlLiteral(r.NRCH), sqlLiteral(r.Banco), sqlLiteral(r.V_CH),
                     sqlLiteral(r.Data), sqlLiteral(r.Favor), sqlLiteral(r.Index),
                     sqlLiteral(r.Index ? QByteArray(r.Index).right(5).constData() : nullptr)));
    }
    void addRegister(const QString& table, const char* codigo, const char* nome) const {
        sql(QStringLiteral("INSERT INTO %1 (Codigo, Nome) VALUES (%2, %3)")
                .arg(table, sqlLiteral(codigo), sqlLiteral(nome)));
    }
};

// ---- The history line ----

struct LineCase {
    const char* what;
    LogLineFields row;
    // Expected columns, separators apart.
    QString status, nrch, banco, amount, data, favor, index;
};

TEST(LinhaHistorico, EveryColumnKeepsItsPlaceWhateverTheFieldHolds) {
    const QString longPayee = QString(70, u'P') + QStringLiteral("ABCDEFGH"); // 78 characters
    const LineCase cases[] = {
        {"valid check, amount regrouped and right-aligned",
         {" ", "123456", "001", "1234,5", "15/03/24", "JOSE DA SILVA", "0000000042"},
         "  |",
         "      123456",
         "001",
         "        1.234,50",
         "15/03/24",
         QStringLiteral("JOSE DA SILVA") + blanks(61),
         "0000000042"},
        {"cancelled check",
         {"C", "7", "237", "100,00", "01/01/24", "X", "0000000001"},
         "C |",
         "           7",
         "237",
         "          100,00",
         "01/01/24",
         QStringLiteral("X") + blanks(73),
         "0000000001"},
        {"empty fields give blanks of their width",
         {"", "", "", "", "", "", ""},
         "  |",
         blanks(12),
         blanks(3),
         blanks(16),
         blanks(8),
         blanks(74),
         blanks(10)},
        {"one-blank check number, as logged when none was typed",
         {" ", " ", "001", ",5", "15/03/24", ".", "0000000003"},
         "  |",
         blanks(12),
         "001",
         "            0,50",
         "15/03/24",
         QStringLiteral(".") + blanks(73),
         "0000000003"},
        {"an amount that does not read as one shows blanks",
         {" ", "1", "001", "12x", "15/03/24", "A", "0000000004"},
         "  |",
         "           1",
         "001",
         blanks(16),
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "0000000004"},
        {"lower-case c is not the cancelled mark",
         {"c", "1", "001", "1", "15/03/24", "A", "1"},
         "  |",
         "           1",
         "001",
         "            1,00",
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "         1"},
        {"too long: left-aligned fields keep their left, keys their right",
         {" ", "12345678901234", "0012", "9999999999,99", "15/03/2024", longPayee.toUtf8().constData(),
          "000000000042"},
         "  |",
         "345678901234",
         "001",
         "9.999.999.999,99",
         "15/03/20",
         longPayee.left(74),
         "0000000042"},
        {"short bank code is padded on the right",
         {" ", "1", "1", "0", "1/3/24", "A", "42"},
         "  |",
         "           1",
         "1  ",
         "            0,00",
         "1/3/24  ",
         QStringLiteral("A") + blanks(73),
         "        42"},
        {"an amount too wide for its columns is not cut into another figure",
         {" ", "1", "001", "12345678901,00", "15/03/24", "A", "0000000005"},
         "  |",
         "           1",
         "001",
         QString(16, u'*'),
         "15/03/24",
         QStringLiteral("A") + blanks(73),
         "0000000005"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString line = LinhaHistorico(c.row);
        ASSERT_EQ(line.size(), 138) << line.toStdString();
        EXPECT_EQ(line.mid(0, 3), c.status);
        EXPECT_EQ(line.mid(3, 12), c.nrch);
        EXPECT_EQ(line.mid(15, 3), " | ");
        EXPECT_EQ(line.mid(18, 3), c.banco);
        EXPECT_EQ(line.mid(21, 3), " | ");
        EXPECT_EQ(line.mid(24, 16), c.amount);
        EXPECT_EQ(line.mid(40, 3), " | ");
        EXPECT_EQ(line.mid(43, 8), c.data);
        EXPECT_EQ(line.mid(51, 3), " | ");
        EXPECT_EQ(line.mid(54, 74), c.favor);
        EXPECT_EQ(line.mid(128, 10), c.index);
    }
}

// ---- The history list ----

TEST_F(ListsTest, HistoryListsTheLogInItsOrderAndTotalsTheValidChecks) {
    addLog({"C", "900", "237", "100,00", "02/03/24", "CANCELADO", "0000000001"});
    addLog({" ", "17", "001", "10,", "01/03/24", "PRIMEIRO", "0000000002"});
    addLog({nullptr, "SEQ:00003", "104", "2,5", "03/03/24", nullptr, "0000000003"});
    addLog({" ", "18", "001", "quinze", "04/03/24", "SEM VALOR", "0000000004"});
    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());

    QStringListModel model(QStringList{"left over"});
    QLineEdit total;
    DefineDestinoLista(3, listModelTarget(&model, &total));
    TotalCheques = 99999;
    CarregaLista(3);

    const QStringList lines = model.stringList();
    ASSERT_EQ(lines.size(), 4);
    QStringList keys, marks;
    for (const QString& line : lines) {
        keys.append(line.mid(128));
        marks.append(line.left(3));
    }
    EXPECT_EQ(keys, QStringList({"0000000001", "0000000002", "0000000003", "0000000004"})) << "not sorted";
    EXPECT_EQ(marks, QStringList({"C |", "  |", "  |", "  |"}));
    EXPECT_EQ(lines[2].mid(54, 74), blanks(74)) << "Null payee";
    EXPECT_EQ(TotalCheques, 1250) << "10,00 + 2,50; the cancelled 100,00 and the unreadable amount left out";
    EXPECT_EQ(total.text(), "12,50");
    EXPECT_TRUE(RsLog.isEOF());

    // A located row replaces the record set; the next fill lists only it.
    ASSERT_EQ(LocalizaCodigo("0000000001", 3), 1);
    CarregaLista(3);
    EXPECT_EQ(model.stringList().size(), 1);
    EXPECT_EQ(TotalCheques, 0);
    EXPECT_EQ(total.text(), "0,00");
}

TEST_F(ListsTest, EmptyOrClosedLogEmptiesTheListAndShowsZero) {
    QStringListModel model(QStringList{"left over"});
    QLineEdit total("123,00");
    DefineDestinoLista(3, listModelTarget(&model, &total));

    TotalCheques = 500;
    CarregaLista(3); // RsLog never opened
    EXPECT_TRUE(model.stringList().isEmpty());
    EXPECT_EQ(total.text(), "0,00");
    EXPECT_EQ(TotalCheques, 0);

    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
    model.setStringList({"left over"});
    TotalCheques = 500;
    CarregaLista(3);
    EXPECT_TRUE(model.stringList().isEmpty());
    EXPECT_EQ(total.text(), "0,00");
    EXPECT_EQ(TotalCheques, 0);
}

TEST_F(ListsTest, TotalIsComputedWithNoHistoryWindow) {
    addLog({" ", "1", "001", "1.000,01", "01/03/24", "A", "0000000001"});
    addLog({" ", "2", "001", "-0,01", "01/03/24", "B", "0000000002"});
    ASSERT_TRUE(AbreBanco(0, 0, 0, 1, 0).isNull());
    CarregaLista(3);
    EXPECT_EQ(TotalCheques, 100000);
    EXPECT_TRUE(RsLog.isEOF());
}

// ---- The register lists ----

TEST_F(ListsTest, RegisterListsShowCodeAndNameAsStoredSortedByText) {
    struct Kind {
        int tipo;
        const char* table;
        platform::RecordSet* rs;
    };
    const Kind kinds[] = {{0, "Favorecido", &RsFavorecido},
                          {1, "Cidade", &RsCidade},
                          {2, "Bancos", &RsBancos},
                          {9, "Script", &RsScript}};
    for (const Kind& k : kinds) {
        addRegister(k.table, "010", "alfa");
        addRegister(k.table, "002", " Beta  ");
        addRegister(k.table, "ABD", "Y");
        addRegister(k.table, "001", nullptr);
        addRegister(k.table, "abc", "X");
    }
    ASSERT_TRUE(AbreBanco(1, 1, 1, 0, 0).isNull());
    FiltraTabela("", 9);

    // Letter case does not lead the order: "abc" before "ABD".
    const QStringList expected{"001 - ", "002 -  Beta  ", "010 - alfa", "abc - X", "ABD - Y"};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        QListWidget list;
        list.addItem("left over");
        DefineDestinoLista(k.tipo, listWidgetTarget(&list));
        CarregaLista(k.tipo);
        EXPECT_EQ(linesOf(&list), expected);
        EXPECT_EQ(list.currentRow(), -1) << "no line chosen";
        EXPECT_TRUE(k.rs->isEOF());
        EXPECT_EQ(k.rs->RecordCount(), 5);
    }

    // A prefix filter leaves fewer rows; the list follows it.
    QListWidget list;
    DefineDestinoLista(0, listWidgetTarget(&list));
    FiltraTabela("00", 0);
    CarregaLista(0);
    EXPECT_EQ(linesOf(&list), QStringList({"001 - ", "002 -  Beta  "}));
}

TEST_F(ListsTest, KindsWithoutAListTouchNothing) {
    addLog({" ", "1", "001", "5,00", "01/03/24", "A", "0000000001"});
    addRegister("Transferencia", "001", "A");
    ASSERT_TRUE(AbreBanco(1, 1, 1, 1, 1).isNull());

    int calls = 0;
    const ListTarget counting{[&](const QStringList&) { ++calls; }, [&](const QString&) { ++calls; }};
    for (int tipo : kKinds)
        DefineDestinoLista(tipo, counting);
    DefineDestinoLista(4, counting); // ignored: kind 4 has no list
    TotalCheques = 777;

    for (int tipo : {4, 5, 8, 10, -1})
        CarregaLista(tipo);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(TotalCheques, 777);
    EXPECT_EQ(RsLog.position(), 0);
    EXPECT_EQ(RsTransferencia.position(), 0);
}

TEST_F(ListsTest, ReleasedOrDeletedTargetsAreNotFilled) {
    addRegister("Cidade", "001", "Santos");
    ASSERT_TRUE(AbreBanco(0, 0, 1, 0, 0).isNull());

    auto list = std::make_unique<QListWidget>();
    DefineDestinoLista(1, listWidgetTarget(list.get()));
    list.reset();
    CarregaLista(1); // the window went away without releasing its list
    EXPECT_TRUE(RsCidade.isEOF());

    QListWidget kept;
    DefineDestinoLista(1, listWidgetTarget(&kept));
    LiberaDestinoLista(1);
    CarregaLista(1);
    EXPECT_EQ(kept.count(), 0);
}
