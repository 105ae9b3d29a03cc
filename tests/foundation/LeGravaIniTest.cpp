/*
 * Checks LeGravaIni(section, key, value), which reads the key when the value is empty and
 * otherwise writes it, answering "1" on success and "0" on failure. The "*%*" marker writes an
 * empty value. Reads answer "-2" for an absent file, section or key, and also for any stored value
 * that starts with "-2" once trimmed. They trim blanks, cut values to 159 characters and read a
 * lone blank as empty. Section and key names ignore letter case, and names that could break the
 * file's layout are refused. ArquivoIni chooses the file, though a file whose name differs only in
 * case is used in its place.
 */
#include "foundation/LeGravaIni.h"

#include "foundation/Globals.h"
#include "support/AppFixture.h"

#include <QFile>

namespace {

class LeGravaIniTest : public AppFixture {
protected:
    // Raw bytes, so tests can check the exact CRLF layout the writes produce.
    QByteArray ini() const { return readFile(QStringLiteral("KX41.ini")); }
};

} // namespace

TEST_F(LeGravaIniTest, AbsentFileSectionOrKeyReadsMinusTwo) {
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "-2");
    // A read never creates the settings file.
    EXPECT_FALSE(QFile::exists(ArquivoIni)); // reading creates nothing
    // Asserted because the next two reads need an existing file, so that the missing key and the
    // missing section are each tested on their own.
    ASSERT_EQ(LeGravaIni("Sistema", "port", "COM1"), "1");
    EXPECT_EQ(LeGravaIni("Sistema", "m_sg", ""), "-2");
    EXPECT_EQ(LeGravaIni("Opcoes", "port", ""), "-2");
}

// Every case writes over the same key and reads it back, so each case also checks that a stored
// value gets replaced.
TEST_F(LeGravaIniTest, StoredValuesReadBack) {
    // 200 characters; a read keeps only the first 159.
    const QString longValue = QString(100, u'a') + QString(100, u'b');
    struct Case {
        const char* name;
        QString stored;
        QString answer;
    } cases[] = {
        {"starts like -2, reads as absent", "-25", "-2"},
        {"-2 itself", "-2", "-2"},
        {"-2 then a decimal part", "-2,50", "-2"},
        {"blanks trimmed before the -2 test", "  -21 ", "-2"},
        {"other negative numbers come back", "-3", "-3"},
        {"a minus sign alone", "-", "-"},
        {"minus, blank, two", "- 2", "- 2"},
        {"two then minus", "2-", "2-"},
        {"zero", "0", "0"},
        {"a lone blank (an emptied field) reads empty", " ", ""},
        {"blanks around trimmed", "  COM1\t", "COM1"},
        {"cut to the read buffer", longValue, longValue.left(159)},
        {"exactly the read buffer", longValue.left(159), longValue.left(159)},
        {"accents", QString::fromUtf8("Conceição"), QString::fromUtf8("Conceição")},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(LeGravaIni("FrenteInfo", "Favorecido", c.stored), "1") << c.name;
        EXPECT_EQ(LeGravaIni("FrenteInfo", "Favorecido", ""), c.answer) << c.name;
    }
}

// The marker clears the key while keeping it, and the file ends as one section with a single
// empty-valued line.
TEST_F(LeGravaIniTest, MarkerStoresAnEmptyValue) {
    ASSERT_EQ(LeGravaIni("Config", "FirstTime", "1"), "1");
    EXPECT_EQ(LeGravaIni("Config", "FirstTime", "*%*"), "1");
    EXPECT_EQ(LeGravaIni("Config", "FirstTime", ""), "");
    EXPECT_EQ(ini(), "[Config]\r\nFirstTime=\r\n");
}

// The second write finds the first one's section and key despite the case and replaces the value,
// keeping the spelling first stored.
TEST_F(LeGravaIniTest, KeyNamesIgnoreCase) {
    ASSERT_EQ(LeGravaIni("InfoTransf", "Banco", "001"), "1");
    ASSERT_EQ(LeGravaIni("infotransf", "banco", "341"), "1");
    EXPECT_EQ(LeGravaIni("INFOTRANSF", "BANCO", ""), "341");
    EXPECT_EQ(ini(), "[InfoTransf]\r\nBanco=341\r\n");
}

// With the file read-only, plain writes and the marker both answer "0" and the old value still
// reads back.
TEST_F(LeGravaIniTest, WriteAnswersZeroWhenNothingCanBeStored) {
    ASSERT_EQ(LeGravaIni("Sistema", "port", "COM1"), "1");
    ASSERT_TRUE(QFile::setPermissions(ArquivoIni, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(LeGravaIni("Sistema", "port", "COM2"), "0");
    EXPECT_EQ(LeGravaIni("Sistema", "port", "*%*"), "0");
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "COM1");

    // A file in a folder that does not exist cannot be written, and reading it answers "-2".
    ArquivoIni = path("nowhere") + "/KX41.ini";
    EXPECT_EQ(LeGravaIni("Sistema", "port", "COM2"), "0");
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "-2");
}

// Line breaks are dropped from a written value, so typed text cannot start a new section or key;
// the earlier port stays COM1.
TEST_F(LeGravaIniTest, TypedTextStaysOnItsOwnLine) {
    ASSERT_EQ(LeGravaIni("Sistema", "port", "COM1"), "1");
    EXPECT_EQ(LeGravaIni("FrenteInfo", "Favorecido", "a\r\n[Sistema]\r\nport=COM9"), "1");
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "COM1");
    EXPECT_EQ(LeGravaIni("FrenteInfo", "Favorecido", ""), "a[Sistema]port=COM9");
    EXPECT_EQ(ini(), "[Sistema]\r\nport=COM1\r\n[FrenteInfo]\r\nFavorecido=a[Sistema]port=COM9\r\n");
}

// Names holding "=", brackets or a line break are refused: writes answer "0", reads "-2", and no
// file is created.
TEST_F(LeGravaIniTest, BadSectionOrKeyNamesAreRefused) {
    for (const char* name : {"port=COM9", "[Sistema]", "a\r\nb"}) {
        EXPECT_EQ(LeGravaIni("Sistema", name, "1"), "0") << name;
        EXPECT_EQ(LeGravaIni(name, "port", "1"), "0") << name;
        EXPECT_EQ(LeGravaIni("Sistema", name, ""), "-2") << name;
        EXPECT_EQ(LeGravaIni(name, "port", ""), "-2") << name;
    }
    EXPECT_FALSE(QFile::exists(ArquivoIni));
}

// An existing file whose name differs from ArquivoIni only in letter case is read and rewritten in
// place, and no second file is created.
TEST_F(LeGravaIniTest, SettingsFileNameInAnotherCaseIsUsed) {
    writeFile("kx41.INI", "[Sistema]\r\nport=COM3\r\n");
    EXPECT_EQ(LeGravaIni("Sistema", "port", ""), "COM3");
    EXPECT_EQ(LeGravaIni("Sistema", "port", "COM2"), "1");
    EXPECT_EQ(readFile("kx41.INI"), "[Sistema]\r\nport=COM2\r\n");
    EXPECT_FALSE(QFile::exists(ArquivoIni));
}
