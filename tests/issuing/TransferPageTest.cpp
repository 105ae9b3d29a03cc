#include "issuing/TransferPage.h"

#include "support/GoldenText.h"
#include "support/QtPrinting.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace transf;

namespace {

// The layout the transfer-bank register starts with.
const QString kPadrao =
    QStringLiteral("002,005,007,012,012,015,015,091,023,008,060,093,060,093    ; BANCO EXEMPLO");

LayoutTransf layoutOf(const QString& value) {
    const auto layout = LeLayoutChequeTransf(value);
    EXPECT_TRUE(layout.has_value()) << value.toStdString();
    return layout.value_or(LayoutTransf{});
}

// The default layout with some positions replaced: {k, value} with k = 0 for L1 up
// to 13 for C7.
LayoutTransf padraoCom(std::initializer_list<std::pair<int, int>> changes) {
    LayoutTransf layout = layoutOf(kPadrao);
    for (const auto& [k, v] : changes)
        layout.pos[k] = v;
    return layout;
}

CamposTransf campos() {
    CamposTransf c;
    c.banco = QStringLiteral("001");
    c.nomeBanco = QStringLiteral("BANCO EXEMPLO");
    c.valor = QStringLiteral("1.234,56");
    c.agencia = QStringLiteral("0123 Centro");
    c.conta = QStringLiteral("45678-9");
    c.cidade = QStringLiteral("São Paulo");
    c.data = QStringLiteral("15/03/2024");
    c.numeroCheque = QStringLiteral("000123");
    c.comentario = QStringLiteral("Pagar à vista");
    return c;
}

// The driver's words for 1.234,56, with its closing full stop.
const QString kExtenso = QStringLiteral("Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos.");

// The 21 lines of a page, without their line feeds and the closing CR LF ESC @.
QStringList linhas(const QString& pagina) {
    QString corpo = pagina;
    EXPECT_TRUE(corpo.endsWith(QStringLiteral("\r\n\x1B@")));
    corpo.chop(4);
    EXPECT_TRUE(corpo.endsWith(u'\n'));
    corpo.chop(1);
    return corpo.split(u'\n');
}

// The column (1-based) a text starts in on a line, 0 when it is not there.
int coluna(const QString& linha, const QString& texto) {
    return int(linha.indexOf(texto)) + 1;
}

} // namespace

// ---- The window's rules on its own texts ----------------------------------------------

TEST(VerificaData, ReadsDayMonthAndYearByPosition) {
    const struct {
        const char* data;
        bool valida;
    } cases[] = {
        {"15/03/2024", true},  {"29/02/2000", true},        {"29/02/1900", true}, // every year divisible by 4
                                                                                  // is a leap year here
        {"29/02/2024", true},  {"29/02/24", true},          {"29/02/00", true},    {"29/02/2001", false},
        {"28/02/2001", true},  {"31/04/2024", false},       {"30/04/2024", true},  {"31/12/2024", true},
        {"32/01/2024", false}, {"00/01/2024", false},       {"1/1/2024", false}, // the month is read from
                                                                                 // characters 4 and 5
        {"15/3/2024", true},                                                     // "3/" begins with 3
        {"15-03-2024", true},  {"15/03/2024 e mais", true}, {"15/13/2024", false}, {"15/00/2024", false},
        {" 5/03/2024", true},  {"ab/03/2024", false},       {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(VerificaData(QString::fromUtf8(c.data)), c.valida);
    }
}

TEST(FormataValorTransf, RegionalAmountsUpToWhatThePrinterWords) {
    const struct {
        const char* typed;
        const char* shown; // "" refused
    } cases[] = {
        {"1000", "1.000,00"},
        {"12,5", "12,50"},
        {"-5", "-5,00"},
        {"0,50", "0,50"},
        {"1.234,56", "1.234,56"},
        {"9999999999,99", "9.999.999.999,99"},
        {"10000000000", ""},
        {"9.999.999.999,995", ""}, // rounds past the largest
        {"abc", ""},
        {"12,3,4", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FormataValorTransf(QString::fromUtf8(c.typed)).value_or(QString()),
                  QString::fromUtf8(c.shown));
    }
}

TEST(Maiusculas, AccentedLettersHaveCapitalsSignsStay) {
    EXPECT_EQ(Maiusculas(QStringLiteral("três milhões, ação e pé")),
              QStringLiteral("TRÊS MILHÕES, AÇÃO E PÉ"));
    EXPECT_EQ(Maiusculas(QStringLiteral("1.234,56 (*) \r\n\x1B@")), QStringLiteral("1.234,56 (*) \r\n\x1B@"));
    // No single-byte capital: kept as typed rather than printed as another sign.
    EXPECT_EQ(Maiusculas(QStringLiteral("ÿ µ ß")), QStringLiteral("ÿ µ ß"));
}

// ---- The face ------------------------------------------------------------------------

TEST(ComponhaChequeTransf, DefaultLayoutMatchesItsGoldenPage) {
    const ChequeComposto cheque = ComponhaChequeTransf(campos(), layoutOf(kPadrao), kExtenso);
    const QString pagina = cheque.pagina;
    ASSERT_TRUE(pagina.endsWith(QStringLiteral("\r\n\x1B@")));
    const QString path = QStringLiteral(KX41_SOURCE_DIR "/tests/issuing/golden/transf-padrao.txt");
    const QString corpo = pagina.left(pagina.size() - 4);
    if (qEnvironmentVariableIntValue("KX41_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(corpo.toUtf8());
    }
    const QString golden = readUtf8File(path);
    ASSERT_FALSE(golden.isEmpty()) << path.toStdString();
    EXPECT_EQ(corpo, golden) << lineDiff(golden, corpo).toStdString();
}

// The placements worked out for the default layout: C1 91, C2 23, C3 8, C4 60, C5 93.
TEST(ComponhaChequeTransf, WorkedPlacements) {
    // 70 characters of words once the full stop is dropped.
    const QString palavras = QString(69, u'a') + u'z';
    const ChequeComposto cheque = ComponhaChequeTransf(campos(), layoutOf(kPadrao), palavras + u'.');
    const QStringList l = linhas(cheque.pagina);
    ASSERT_EQ(l.size(), 21);

    EXPECT_EQ(l[1], QString(73, u' ') + QStringLiteral("(1.234,56)")) << "the amount starts in column 74";

    // 97 "*" make 167 characters: 78 on line 1 (columns 19 to 96), 89 on line 2 (7 to 95).
    EXPECT_EQ(cheque.linha1, QString(69, u'a') + u'z' + QString(8, u'*'));
    EXPECT_EQ(cheque.linha2, QString(89, u'*'));
    EXPECT_EQ(l[4], QString(18, u' ') + QString(69, u'A') + u'Z' + QString(8, u'*'));
    EXPECT_EQ(l[4].size(), 96);
    EXPECT_EQ(l[6], QString(6, u' ') + QString(89, u'*'));
    EXPECT_EQ(l[6].size(), 95);

    EXPECT_EQ(coluna(l[11], QStringLiteral("SÃO PAULO")), 49);
    EXPECT_EQ(coluna(l[11], QStringLiteral("15/03/2024")), 75);
    EXPECT_EQ(coluna(l[14], QStringLiteral("0123 CENTRO")), 49);
    EXPECT_EQ(coluna(l[14], QStringLiteral("45678-9")), 75);
    for (int i : {0, 2, 3, 5, 7, 8, 9, 10, 12, 13, 15, 16, 17, 18, 19, 20})
        EXPECT_TRUE(l[i].isEmpty()) << "line " << i + 1;
}

TEST(ComponhaChequeTransf, WordsAgainstTheTwoRooms) {
    const LayoutTransf layout = layoutOf(kPadrao); // rooms 77.6 and 89.6
    const struct {
        const char* name;
        int length; // of the words, the full stop dropped
        int linha1;
        int linha2;
        int asteriscos;
    } cases[] = {
        {"short words filled to both rooms", 10, 78, 89, 157},
        {"as long as room 1", 78, 78, 89, 89},
        {"just under both rooms", 167, 78, 89, 0},
        {"longer than both rooms, line 2 runs on", 200, 78, 122, 0},
        {"no words at all", 0, 78, 89, 167},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString palavras = QString(c.length, u'p');
        const ChequeComposto cheque = ComponhaChequeTransf(campos(), layout, palavras + u'.');
        EXPECT_EQ(cheque.linha1.size(), c.linha1);
        EXPECT_EQ(cheque.linha2.size(), c.linha2);
        EXPECT_EQ((cheque.linha1 + cheque.linha2).count(u'*'), c.asteriscos);
        EXPECT_TRUE((cheque.linha1 + cheque.linha2).startsWith(palavras));
    }
    // Blanks around the driver's words are no words.
    const ChequeComposto cheque = ComponhaChequeTransf(campos(), layout, QStringLiteral("  Dez Reais.  "));
    EXPECT_TRUE(cheque.linha1.startsWith(QStringLiteral("Dez Reais*")));
}

// A words column past the line's end leaves no room: nothing is cut off in front.
TEST(ComponhaChequeTransf, WordsColumnPastTheLineEnd) {
    const ChequeComposto cheque = ComponhaChequeTransf(campos(), padraoCom({{8, 130}}), kExtenso);
    EXPECT_TRUE(cheque.linha1.isEmpty());
    EXPECT_TRUE(cheque.linha2.startsWith(QStringLiteral("Mil, Duzentos")));
}

TEST(ComponhaChequeTransf, CityAndAgencyOnOneLine) {
    CamposTransf c = campos();
    c.cidade = QStringLiteral("Recife");
    c.agencia = QStringLiteral("0001");
    c.conta = QStringLiteral("12-3");
    c.data = QStringLiteral("01/02/2024");
    const struct {
        const char* name;
        LayoutTransf layout;
        QString linha;
    } cases[] = {
        // S4 8, S5 24, S6 48, S7 74
        {"agency right of the city", padraoCom({{5, 12}, {10, 10}, {11, 30}, {12, 60}, {13, 93}}),
         QString(8, u' ') + "RECIFE" + QString(10, u' ') + "01/02/2024" + QString(14, u' ') + "0001" +
             QString(22, u' ') + "12-3"},
        // S6 8, S7 24, S4 48, S5 74
        {"agency left of the city", padraoCom({{5, 12}, {12, 10}, {13, 30}, {10, 60}, {11, 93}}),
         QString(8, u' ') + "0001" + QString(12, u' ') + "12-3" + QString(20, u' ') + "RECIFE" +
             QString(20, u' ') + "01/02/2024"},
        {"one column for both: none of the four", padraoCom({{5, 12}, {10, 60}, {12, 60}}), QString()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QStringList l = linhas(ComponhaChequeTransf(c, k.layout, kExtenso).pagina);
        ASSERT_EQ(l.size(), 21);
        EXPECT_EQ(l[11], k.linha);
        EXPECT_TRUE(l[14].isEmpty());
    }
}

// The date goes on the city's line and the account on the agency's, whatever their own
// lines say; an item on no line of the page is not printed.
TEST(ComponhaChequeTransf, LinesOfTheirOwnAndLinesOffThePage) {
    const CamposTransf c = campos();
    const QStringList l =
        linhas(ComponhaChequeTransf(c, padraoCom({{3, 20}, {4, 3}, {5, 10}, {6, 1}}), kExtenso).pagina);
    EXPECT_EQ(coluna(l[19], QStringLiteral("SÃO PAULO")), 49);
    EXPECT_EQ(coluna(l[19], QStringLiteral("15/03/2024")), 75);
    EXPECT_EQ(coluna(l[9], QStringLiteral("0123 CENTRO")), 49);
    EXPECT_EQ(coluna(l[9], QStringLiteral("45678-9")), 75);
    EXPECT_FALSE(l[2].contains(QStringLiteral("15/03")));
    EXPECT_TRUE(l[0].isEmpty());

    for (int linha : {0, 22}) {
        SCOPED_TRACE(linha);
        const QString pagina = ComponhaChequeTransf(c, padraoCom({{0, linha}}), kExtenso).pagina;
        EXPECT_EQ(linhas(pagina).size(), 21);
        EXPECT_FALSE(pagina.contains(QStringLiteral("1.234,56")));
    }
}

// Items sharing a line follow each other; counts that come out negative are no blanks.
TEST(ComponhaChequeTransf, SharedLinesAndTextsLongerThanTheirGap) {
    CamposTransf c = campos();
    const QStringList l = linhas(ComponhaChequeTransf(c, padraoCom({{1, 2}, {8, 10}}), kExtenso).pagina);
    // Words 8 blanks after the amount's end, not at their own column.
    EXPECT_TRUE(l[1].startsWith(QString(73, u' ') + QStringLiteral("(1.234,56)") + QString(8, u' ') +
                                QStringLiteral("MIL, DUZENTOS")));

    c.cidade = QStringLiteral("Florianópolis do Sul"); // longer than the 2 columns to the date
    c.data = QStringLiteral("15/03/2024 (sexta)");     // longer than the 0 columns to the agency
    const QStringList apertadas =
        linhas(ComponhaChequeTransf(c, padraoCom({{5, 12}, {10, 60}, {11, 62}, {12, 65}, {13, 64}}), kExtenso)
                   .pagina);
    EXPECT_EQ(apertadas[11], QString(48, u' ') + QStringLiteral("FLORIANÓPOLIS DO SUL15/03/2024 (SEXTA)0123 "
                                                                "CENTRO45678-9"));
}

// The amount formatted and the texts trimmed of blanks, the page all in capitals.
TEST(ComponhaChequeTransf, FieldsAsTheFaceTakesThem) {
    CamposTransf c = campos();
    c.valor = QStringLiteral("1234,5");
    c.cidade = QStringLiteral("  são joão  ");
    c.agencia = QStringLiteral(" ");
    c.conta = QStringLiteral(" x ");
    const QStringList l = linhas(ComponhaChequeTransf(c, layoutOf(kPadrao), kExtenso).pagina);
    EXPECT_EQ(l[1].trimmed(), QStringLiteral("(1.234,50)"));
    EXPECT_EQ(coluna(l[11], QStringLiteral("SÃO JOÃO")), 49);
    EXPECT_EQ(l[14], QString(74, u' ') + u'X') << "a blank agency prints as nothing";
    EXPECT_TRUE(l[4].contains(QStringLiteral("MIL, DUZENTOS E TRINTA E QUATRO REAIS")));
}

// ---- The copy ------------------------------------------------------------------------

TEST(ComponhaCopiaTransf, FixedLayoutOfTheSameData) {
    CamposTransf c = campos();
    c.nomeBanco = QString(30, u'n');
    c.comentario = QStringLiteral("Linha um\r\nlinha dois");
    const LayoutTransf layout = layoutOf(kPadrao);
    const ChequeComposto cheque = ComponhaChequeTransf(c, layout, kExtenso);
    const QStringList l = ComponhaCopiaTransf(c, layout, cheque).split(u'\n');

    ASSERT_EQ(l.size(), 18);
    EXPECT_TRUE(l[0].isEmpty() && l[1].isEmpty() && l[2].isEmpty());
    EXPECT_EQ(l[3], QStringLiteral("001 - ") + QString(30, u'N') + QString(10, u' ') +
                        QStringLiteral("Nº 000123") + QString(14, u' ') + QStringLiteral("1.234,56"));
    EXPECT_EQ(l[7], QString(18, u' ') + Maiusculas(cheque.linha1));
    EXPECT_EQ(l[9], Maiusculas(cheque.linha2) + QString(95 - cheque.linha2.size(), u'*'));
    EXPECT_EQ(l[13], QString(24, u' ') + QStringLiteral("SÃO PAULO           15/03/2024          "
                                                        "0123 CENTRO         45678-9             "));
    EXPECT_EQ(l[16], QStringLiteral("LINHA UM\r"));
    EXPECT_EQ(l[17], QStringLiteral("LINHA DOIS"));
    for (int i : {4, 5, 6, 8, 10, 11, 12, 14, 15})
        EXPECT_TRUE(l[i].isEmpty()) << "line " << i + 1;
}

TEST(ComponhaCopiaTransf, FieldsLongerThanTheirWidthsRunOn) {
    CamposTransf c = campos();
    c.nomeBanco = QString(45, u'b');
    c.numeroCheque = QString(22, u'9');
    c.cidade = QString(21, u'c');
    const LayoutTransf layout = layoutOf(kPadrao);
    const ChequeComposto cheque = ComponhaChequeTransf(c, layout, QString(200, u'p') + u'.');
    const QStringList l = ComponhaCopiaTransf(c, layout, cheque).split(u'\n');
    EXPECT_EQ(l[3], QStringLiteral("001 - ") + QString(45, u'B') + QStringLiteral("Nº ") + QString(22, u'9') +
                        QStringLiteral("1.234,56"));
    EXPECT_EQ(l[9], QString(122, u'P')) << "no \"*\" after a words line 2 beyond 95";
    EXPECT_TRUE(l[13].startsWith(QString(24, u' ') + QString(21, u'C') + QStringLiteral("15/03/2024")));
}
