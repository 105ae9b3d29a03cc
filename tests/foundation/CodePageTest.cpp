/*
 * Checks the conversion of text into the printer's single-byte code page. ConverteCaracter maps
 * one character code, returning the result and also writing it back into its argument, and
 * ConverteTexto converts a whole string. kConverted lists the 61 characters that must be mapped:
 * each must decode back to itself through code page 850, while every other code from 0 to 255
 * gives -1. The whole-text cases check ASCII, line breaks, unmapped characters and letters built
 * from combining marks.
 */
#include "foundation/CodePage.h"
#include "platform/Text.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The letters and signs the printer must receive in its own code page.
const QString kConverted = QStringLiteral("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ"
                                          "àáâãäçèéêëìíîïñòóôõöùúûüýÿ"
                                          "¹²³£¢¬§ªº°");

// Builds a byte array from small integers, each one taken as a single byte.
QByteArray bytes(std::initializer_list<int> codes) {
    QByteArray out;
    for (int c : codes)
        out += char(c);
    return out;
}

} // namespace

TEST(CodePage, EveryConvertedCharacterPrintsAsItself) {
    ASSERT_EQ(kConverted.size(), 61);
    for (QChar c : kConverted) {
        // One character goes in and exactly one byte comes out, and that byte is decoded back
        // through code page 850.
        const QByteArray out = ConverteTexto(QString(c));
        ASSERT_EQ(out.size(), 1) << QString(c).toStdString();
        EXPECT_EQ(platform::fromCp850(out), QString(c)) << QString(c).toStdString();
    }
}

TEST(CodePage, ExactlyTheSixtyOneAreConverted) {
    QSet<int> expected;
    for (QChar c : kConverted)
        expected.insert(c.unicode());
    for (int code = 0; code < 256; ++code) {
        // The argument is passed by reference, so the returned value must also be left in arg,
        // including -1 for any code outside the set.
        int arg = code;
        const int answer = ConverteCaracter(arg);
        EXPECT_EQ(answer, arg) << "code " << code;
        if (expected.contains(code))
            EXPECT_NE(answer, -1) << "code " << code;
        else
            EXPECT_EQ(answer, -1) << "code " << code;
    }
}

TEST(CodePage, PublishedBytes) {
    struct Case {
        char16_t c;
        int cp850;
    };
    const Case cases[] = {{u'À', 0xB7}, {u'Á', 0xB5}, {u'Ã', 0xC7}, {u'Ç', 0x80}, {u'ç', 0x87}, {u'ã', 0xC6},
                          {u'õ', 0xE4}, {u'é', 0x82}, {u'ª', 0xA6}, {u'º', 0xA7}, {u'°', 0xF8}, {u'§', 0xF5},
                          {u'¹', 0xFB}, {u'²', 0xFD}, {u'³', 0xFC}, {u'£', 0x9C}, {u'¢', 0xBD}, {u'¬', 0xAA},
                          {u'ÿ', 0x98}, {u'Ý', 0xED}, {u'ý', 0xEC}};
    for (const Case& k : cases) {
        // Each character is paired with its code page 850 byte, and the result is checked both as
        // the return value and as the written-back argument.
        int arg = k.c;
        EXPECT_EQ(ConverteCaracter(arg), k.cp850) << int(k.c);
        EXPECT_EQ(arg, k.cp850) << int(k.c);
    }
}

TEST(CodePage, CodesOutsideTheSingleByteRangeAreNotConverted) {
    // Negative codes and codes above 255 give -1, which is also written back.
    for (int code : {-1, -200, 256, 0x20AC, 0x1C0}) {
        int arg = code;
        EXPECT_EQ(ConverteCaracter(arg), -1) << code;
        EXPECT_EQ(arg, -1) << code;
    }
}

TEST(CodePage, Texts) {
    struct Case {
        const char* name;
        QString text;
        QByteArray expected;
    };
    // Empty text gives empty bytes, and characters outside the 61 still give one byte each; a
    // letter written with combining marks converts the same as the composed letter.
    const Case cases[] = {
        {"empty", QString(), QByteArray()},
        {"ascii unchanged", QStringLiteral("Pague 10,00 a Joao - #1/2"),
         QByteArray("Pague 10,00 a Joao - #1/2")},
        {"Conceicao", QStringLiteral("Conceição"), QByteArray("Concei") + bytes({0x87, 0xC6}) + "o"},
        {"numero sign", QStringLiteral("Nº 1"), "N" + bytes({0xA7}) + " 1"},
        {"A ring and micro keep their own bytes", QStringLiteral("Åµ"), bytes({0xC5, 0xB5})},
        {"euro keeps its Windows byte", QStringLiteral("€ 5"), bytes({0x80}) + " 5"},
        {"line breaks kept", QStringLiteral("São Paulo\r\nJosé\r\n"),
         "S" + bytes({0xC6}) + "o Paulo\r\nJos" + bytes({0x82}) + "\r\n"},
        // Typed or pasted as letter and accent, a letter prints as when typed whole.
        {"É typed whole", QStringLiteral("JOSÉ"), "JOS" + bytes({0x90})},
        {"E and acute accent as É", QStringLiteral("JOSE\u0301"), "JOS" + bytes({0x90})},
        {"c and cedilla, a and tilde", QStringLiteral("Conceic\u0327a\u0303o"),
         QByteArray("Concei") + bytes({0x87, 0xC6}) + "o"},
        {"Angstrom sign as A ring", QStringLiteral("\u212B"), bytes({0xC5})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConverteTexto(c.text), c.expected) << c.name;
}
