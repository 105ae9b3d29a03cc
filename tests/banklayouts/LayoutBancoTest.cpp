/*
 * Checks the banklayout functions that turn a bank's positions into markers on a page grid and
 * back again. A normal layout holds 13 numbers: the lines of Amount to City, then the columns of
 * Amount to Year, with the three date columns kept relative to the city's. A transfer layout holds
 * seven lines and then seven columns, all absolute. Each case builds markers with normalMarkers or
 * transferMarkers, moves them with pressKey under normalRules or transferRules, and reads them
 * back through the readouts, normalLayout or the accepted checks. Box normalizing, preparing unset
 * positions and the Formato value are tested as plain string functions.
 */
#include "banklayouts/LayoutBanco.h"

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace banklayout;

namespace {

QList<int> ints(std::initializer_list<int> values) {
    return QList<int>(values);
}

// Starting marker widths in the order of the Normal and Transfer enums; the arrow-key cases expect
// these back unless a move changes the width.
const QList<int> kNormalWidths = {1335, 4335, 4335, 1935, 1335, 375, 975, 375};
const QList<int> kTransferWidths = {1335, 4335, 4335, 1010, 1095, 1010, 1010};
// The fixture's default layouts as integers. In a transfer layout the line of marker i is at index
// i and its column at 7 + i.
const QList<int> kDefaultNormal = {1, 5, 7, 10, 13, 92, 17, 9, 11, 50, 31, 40, 65};
const QList<int> kDefaultTransfer = {2, 5, 7, 12, 12, 15, 15, 91, 23, 8, 60, 93, 60, 93};

// In a normal layout the line of marker i is at index i and its column at 5 + i. Only Amount to
// City have a line entry; the date markers take the city's line.
enum Normal { Amount, Words1, Words2, Payee, City, Day, Month, Year };
enum Transfer { TAmount, TWords1, TWords2, TCity, TDate, TAgency, TAccount };

} // namespace

// The cases show normalizedBox reading the leading number, rounding a fraction (12.5 gives 13),
// padding to three digits and keeping three characters. Text with no leading digits gives "000".
TEST(LayoutBanco, BoxesLeftAreRewrittenWithThreeDigits) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"7", "007"},
        {"5", "005"},
        {"12a", "012"},
        {"abc", "000"},
        {"120", "120"},
        {"999", "999"},
        {"0", "000"},
        {"12.5", "013"},
        // A minus sign, cut to the box's three characters.
        {"-5", "-00"},
        // Past the cents' range, yet a whole number; then none at all, kept as typed.
        {"9223372036854775807", "922"},
        {"-99999999999999999999", "-99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(normalizedBox(QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown));
    }
}

// With every box empty, the default layout comes back unchanged.
TEST(LayoutBanco, PositionsPreparedForTheAdjustment) {
    const QStringList empty13(13, QString());
    EXPECT_EQ(preparedPositions(empty13, 2, defaultNormalLayout()),
              QStringList({"001", "005", "007", "010", "013", "092", "017", "009", "011", "050", "031", "040",
                           "065"}));

    // Once any position is set the defaults no longer apply: each unset index i gets 2 * (i + 2),
    // so index 0 gives 004 and index 6 gives 016, while the set index 5 keeps 092.
    QStringList onlyC1 = empty13;
    onlyC1[5] = "92";
    EXPECT_EQ(preparedPositions(onlyC1, 2, defaultNormalLayout()),
              QStringList({"004", "006", "008", "010", "012", "092", "016", "018", "020", "022", "024", "026",
                           "028"}));

    const QStringList empty14(14, QString());
    EXPECT_EQ(preparedPositions(empty14, 2, defaultTransferLayout()),
              QStringList({"002", "005", "007", "012", "012", "015", "015", "091", "023", "008", "060", "093",
                           "060", "093"}));
    // Index 7 is the first column of a transfer layout. Unset indexes follow the same 2 * (i + 2)
    // rule, so index 8 gives 020.
    QStringList transferC1 = empty14;
    transferC1[7] = "91";
    transferC1[0] = "000"; // zero counts as not set
    EXPECT_EQ(preparedPositions(transferC1, 2, defaultTransferLayout()),
              QStringList({"004", "006", "008", "010", "012", "014", "016", "091", "020", "022", "024", "026",
                           "028", "030"}));
}

// Positions are joined with commas, those below 100 as two digits and larger ones as they are.
// Then come four spaces, "; " and the name cut to 20 characters, as "BANCO COM UM NOME DE" shows.
TEST(LayoutBanco, FormatoValueKeepsTwoDigitsBelowOneHundredAndTwentyCharactersOfTheName) {
    EXPECT_EQ(layoutFormato(defaultNormalLayout(), "BANCO EXEMPLO"),
              "01,05,07,10,13,92,17,09,11,50,31,40,65    ; BANCO EXEMPLO");
    QStringList wide = defaultNormalLayout();
    wide[5] = "120";
    EXPECT_EQ(layoutFormato(wide, "BANCO COM UM NOME DE TRINTA E CINCO"),
              "01,05,07,10,13,120,17,09,11,50,31,40,65    ; BANCO COM UM NOME DE");
}

// A position whose number lies beyond the 64-bit range is no number: written as typed.
TEST(LayoutBanco, FormatoValueKeepsPositionsBeyondTheWholeNumbersAsTyped) {
    // Each case goes into index 9, the city's column, and must come back in the string untouched.
    for (const char* typed : {"-99999999999999999999", "-9223372036854775809", "-9223372036854775808.7",
                              "99999999999999999999"}) {
        SCOPED_TRACE(typed);
        QStringList positions = defaultNormalLayout();
        positions[9] = QString::fromLatin1(typed);
        EXPECT_EQ(layoutFormato(positions, "B"),
                  "01,05,07,10,13,92,17,09,11," + QString::fromLatin1(typed) + ",31,40,65    ; B");
    }
}

// Readouts give the date columns as absolute values: the city's column 50 plus the stored 31, 40
// and 65 makes 81, 90 and 115. normalLayout subtracts it again to give back the defaults.
TEST(LayoutBanco, NormalMarkersOpenOnTheHandedPositions) {
    const QList<Marker> m = normalMarkers(kDefaultNormal, kNormalWidths);
    EXPECT_EQ(normalReadouts(m), ints({1, 5, 7, 10, 13, 92, 17, 9, 11, 50, 81, 90, 115}));
    for (int d : {Day, Month, Year})
        EXPECT_EQ(m[d].pos.line, 13);
    // The day is drawn one twip left of grid column 80 and reads back as 81.
    EXPECT_EQ(normalLeft(m, Day), AjusteGrade::leftOfColumn(80) - 1);
    EXPECT_EQ(normalLeft(m, City), AjusteGrade::leftOfColumn(50));
    EXPECT_TRUE(normalOrderAccepted(m));
    EXPECT_EQ(normalLayout(normalReadouts(m)), kDefaultNormal);

    // Outside the page, a marker stands at its edge.
    const QList<Marker> out =
        normalMarkers({30, 5, 7, 10, 13, 200, 17, 9, 11, 110, 31, 40, 65}, kNormalWidths);
    EXPECT_EQ(out[Amount].pos, (GridPosition{120, 22}));
    EXPECT_EQ(out[Day].pos.column, 120);
    // The day's column, 110 + 31 = 141, is held at 120 and reads back one more, as the default day
    // does.
    EXPECT_EQ(normalReadouts(out)[10], 121);
}

TEST(LayoutBanco, MovingTheCityLeavesTheDateWhereItIsOnThePage) {
    QList<Marker> m = normalMarkers(kDefaultNormal, kNormalWidths);
    for (int i = 0; i < 3; ++i)
        pressKey(m, normalRules(), City, Qt::Key_Right);
    EXPECT_EQ(normalLayout(normalReadouts(m)), ints({1, 5, 7, 10, 13, 92, 17, 9, 11, 53, 28, 37, 62}));
    pressKey(m, normalRules(), City, Qt::Key_Down);
    for (int d : {Day, Month, Year})
        EXPECT_EQ(m[d].pos.line, 14);
}

// Lines must rise strictly from Amount to City, and the month must lie right of the day. The day's
// relative column must be at least 2, because a relative column of 1 is drawn left of the city.
TEST(LayoutBanco, NormalOrderTestsTheLinesAndTheDateColumns) {
    const struct {
        const char* name;
        QList<int> layout;
        bool accepted;
    } cases[] = {
        {"default", kDefaultNormal, true},
        {"equal lines", {1, 5, 5, 10, 13, 92, 17, 9, 11, 50, 31, 40, 65}, false},
        {"payee below the city", {1, 5, 7, 14, 13, 92, 17, 9, 11, 50, 31, 40, 65}, false},
        {"month before the day", {1, 5, 7, 10, 13, 92, 17, 9, 11, 50, 41, 40, 65}, false},
        // Drawn one twip left of the city column: left of the city.
        {"day one column after the city", {1, 5, 7, 10, 13, 92, 17, 9, 11, 50, 1, 40, 65}, false},
        {"day two columns after the city", {1, 5, 7, 10, 13, 92, 17, 9, 11, 50, 2, 40, 65}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normalOrderAccepted(normalMarkers(c.layout, kNormalWidths)), c.accepted);
    }
}

// Thirty-one Left presses move the day's readout from 81 to the city's column 50, which
// normalLayout still writes as 0. One more press puts it left of the city, and normalLayout gives
// an empty result.
TEST(LayoutBanco, DateColumnsLeftOfTheCityCannotBeWrittenBack) {
    QList<Marker> m = normalMarkers(kDefaultNormal, kNormalWidths);
    for (int i = 0; i < 31; ++i)
        pressKey(m, normalRules(), Day, Qt::Key_Left);
    EXPECT_EQ(normalReadouts(m)[10], 50);
    EXPECT_EQ(normalLayout(normalReadouts(m))->at(10), 0);
    pressKey(m, normalRules(), Day, Qt::Key_Left);
    EXPECT_FALSE(normalLayout(normalReadouts(m)));
}

TEST(LayoutBanco, ArrowKeysKeepEachNormalMarkerWithinItsLinesAndThePage) {
    const struct {
        const char* name;
        int marker;
        int column, line; // where it opens
        int key;
        int times;
        int toColumn, toLine, toWidth;
    } cases[] = {
        {"amount up at line 1", Amount, 50, 1, Qt::Key_Up, 1, 50, 1, 1335},
        {"amount down at line 5", Amount, 50, 5, Qt::Key_Down, 1, 50, 5, 1335},
        {"amount down from 4", Amount, 50, 4, Qt::Key_Down, 1, 50, 5, 1335},
        {"amount up from line 2", Amount, 50, 2, Qt::Key_Up, 1, 50, 1, 1335},
        {"words 1 from 4 to 9 and no further", Words1, 10, 4, Qt::Key_Down, 9, 10, 9, 4335},
        {"words 2 up stops at 6", Words2, 10, 12, Qt::Key_Up, 9, 10, 6, 4335},
        {"payee down stops at 15", Payee, 10, 8, Qt::Key_Down, 10, 10, 15, 1935},
        {"city lines 10 to 17", City, 10, 10, Qt::Key_Up, 1, 10, 10, 1335},
        {"amount outside its lines comes back", Amount, 50, 10, Qt::Key_Up, 1, 50, 9, 1335},
        {"amount outside its lines goes no further", Amount, 50, 10, Qt::Key_Down, 1, 50, 10, 1335},
        {"left at column 1", Amount, 1, 1, Qt::Key_Left, 1, 1, 1, 1335},
        {"right at column 120", Amount, 120, 1, Qt::Key_Right, 1, 120, 1, 1335},
        {"right from 119", Amount, 119, 1, Qt::Key_Right, 1, 120, 1, 1335},
        {"payee right to 111 keeps its width", Payee, 110, 10, Qt::Key_Right, 1, 111, 10, 1935},
        {"payee right to 112 narrows", Payee, 111, 10, Qt::Key_Right, 1, 112, 10, 1865},
        {"payee left to 112 widens", Payee, 113, 10, Qt::Key_Left, 1, 112, 10, 2005},
        {"payee left to 111 keeps its width", Payee, 112, 10, Qt::Key_Left, 1, 111, 10, 1935},
        {"words right to 75 keeps its width", Words1, 74, 5, Qt::Key_Right, 1, 75, 5, 4335},
        {"words right to 76 narrows", Words1, 75, 5, Qt::Key_Right, 1, 76, 5, 4265},
        {"words left to 76 keeps its width", Words2, 77, 7, Qt::Key_Left, 1, 76, 7, 4335},
        {"words left to 77 widens", Words2, 78, 7, Qt::Key_Left, 1, 77, 7, 4405},
        {"no change at the edge", Words1, 120, 5, Qt::Key_Right, 1, 120, 5, 4335},
        {"another key", Payee, 111, 10, Qt::Key_A, 1, 111, 10, 1935},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<int> layout = kDefaultNormal;
        layout[c.marker] = c.line;
        layout[5 + c.marker] = c.column;
        QList<Marker> m = normalMarkers(layout, kNormalWidths);
        for (int i = 0; i < c.times; ++i)
            pressKey(m, normalRules(), c.marker, c.key);
        EXPECT_EQ(m[c.marker].pos, (GridPosition{c.toColumn, c.toLine}));
        EXPECT_EQ(m[c.marker].width, c.toWidth);
    }
}

TEST(LayoutBanco, DateMarkersStayOnTheCitysLine) {
    QList<Marker> m = normalMarkers(kDefaultNormal, kNormalWidths);
    for (int key : {Qt::Key_Up, Qt::Key_Down}) {
        pressKey(m, normalRules(), Month, key);
        EXPECT_EQ(m[Month].pos, (GridPosition{89, 13}));
    }
    pressKey(m, normalRules(), Month, Qt::Key_Right);
    EXPECT_EQ(normalReadouts(m)[11], 91);
}

// Forty round trips would take 2800 from a width of 1935, so the width settles at the floor
// kMinimumWidth.
TEST(LayoutBanco, MarkersNeverGetNarrowerThanOneColumn) {
    QList<int> layout = kDefaultNormal;
    layout[5 + Payee] = 111;
    QList<Marker> m = normalMarkers(layout, kNormalWidths);
    // Each trip across column 112 narrows the payee marker and never widens it back.
    for (int i = 0; i < 40; ++i) {
        pressKey(m, normalRules(), Payee, Qt::Key_Right);
        pressKey(m, normalRules(), Payee, Qt::Key_Left);
    }
    EXPECT_EQ(m[Payee].width, kMinimumWidth);
    EXPECT_EQ(kMinimumWidth, 68);
}

// Transfer readouts give the layout back as stored, with no relative columns.
TEST(LayoutBanco, TransferMarkersFollowTheirRules) {
    QList<Marker> m = transferMarkers(kDefaultTransfer, kTransferWidths);
    EXPECT_EQ(transferReadouts(m), kDefaultTransfer);

    // City and agency keep to lines 11 to 19; the date and the account follow them.
    for (int i = 0; i < 3; ++i)
        pressKey(m, transferRules(), TCity, Qt::Key_Up);
    EXPECT_EQ(m[TCity].pos.line, 11);
    EXPECT_EQ(m[TDate].pos.line, 11);
    pressKey(m, transferRules(), TCity, Qt::Key_Left);
    // The city's Left move leaves the date's column at its default 93: only the line follows.
    EXPECT_EQ(m[TDate].pos.column, 93);
    for (int i = 0; i < 6; ++i)
        pressKey(m, transferRules(), TAgency, Qt::Key_Down);
    EXPECT_EQ(m[TAgency].pos.line, 19);
    EXPECT_EQ(m[TAccount].pos.line, 19);
    pressKey(m, transferRules(), TAccount, Qt::Key_Up);
    EXPECT_EQ(m[TAccount].pos.line, 19);

    // The city narrows on a right move landing on 112 and is not widened going back.
    QList<int> layout = kDefaultTransfer;
    layout[7 + TCity] = 111;
    m = transferMarkers(layout, kTransferWidths);
    pressKey(m, transferRules(), TCity, Qt::Key_Right);
    // A Right move landing on 112 takes 70 from the width of 1010.
    EXPECT_EQ(m[TCity].width, 940);
    pressKey(m, transferRules(), TCity, Qt::Key_Left);
    EXPECT_EQ(m[TCity].width, 940);
}

// A date line apart from the city's, 14 against 12, survives loading. Any key that acts, even a
// letter, puts the date back on the city's line.
TEST(LayoutBanco, TransferDateKeepsItsOwnLineUntilAKeyIsPressed) {
    QList<int> layout = kDefaultTransfer;
    layout[TDate] = 14;
    QList<Marker> m = transferMarkers(layout, kTransferWidths);
    EXPECT_EQ(transferReadouts(m)[TDate], 14);
    pressKey(m, transferRules(), TAmount, Qt::Key_A);
    EXPECT_EQ(transferReadouts(m)[TDate], 12);

    // A key that stops at a limit does nothing more.
    layout[TDate] = 14;
    layout[TAmount] = 1;
    m = transferMarkers(layout, kTransferWidths);
    pressKey(m, transferRules(), TAmount, Qt::Key_Up);
    EXPECT_EQ(transferReadouts(m)[TDate], 14);
}

// transferAccepted must reject Words1 on the amount's line and the city on Words2's line. It needs
// the date at least 15 columns right of the city (60 + 15 = 75) and an agency on the date's line
// at least 13 columns right of the date (93 + 13 = 106). The account must be at least 19 columns
// right of the agency (60 + 19 = 79), and no agency may sit in the date's column. The agency cases
// also move the account so that its own distance still holds.
TEST(LayoutBanco, TransferOkTests) {
    auto with = [](std::initializer_list<std::pair<int, int>> changes) {
        QList<int> r = kDefaultTransfer;
        for (const auto& [index, value] : changes)
            r[index] = value;
        return r;
    };
    // Offsets into the readouts: the line of marker i is at line + i and its column at column + i.
    const int line = 0, column = 7;
    const struct {
        const char* name;
        QList<int> readouts;
        bool accepted;
    } cases[] = {
        {"default", kDefaultTransfer, true},
        {"words 1 on the amount's line", with({{line + TWords1, 2}}), false},
        {"city on the second words line", with({{line + TCity, 7}, {line + TDate, 7}}), false},
        {"date 14 columns right of the city", with({{column + TDate, 74}}), false},
        {"date 15 columns right of the city", with({{column + TDate, 75}}), true},
        {"agency on the date's line, 7 columns right",
         with({{line + TAgency, 12}, {column + TAgency, 100}, {column + TAccount, 120}}), false},
        {"agency on the date's line, 13 columns right",
         with({{line + TAgency, 12}, {column + TAgency, 106}, {column + TAccount, 125}}), true},
        {"agency on its own line", with({{column + TAgency, 100}, {column + TAccount, 120}}), true},
        {"account 18 columns right of the agency", with({{column + TAccount, 78}}), false},
        {"account 19 columns right of the agency", with({{column + TAccount, 79}}), true},
        {"agency in the date's column", with({{column + TAgency, 93}, {column + TAccount, 112}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transferAccepted(c.readouts), c.accepted);
    }
}
