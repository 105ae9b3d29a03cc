/*
 * Tests cover two things. The first is how `amountInWords` spells an amount of cents in Portuguese
 * words with capitalised words, and how `capitaliseWords` treats connective words. The second is
 * how `ValorPorExtenso` fills `ValorExtenso` through an emulated printer installed as the driver.
 * The words are read back only from the file named exactly `kWordsName`, although the folder also
 * holds same-named files in other letter cases, each holding other text, and one of them is listed
 * first. Rows that lock the file or the folder with the immutable flag check the fallback answer
 * and its message box.
 */
#include "kx4132/Extenso.h"

#include "foundation/Globals.h"
#include "foundation/WordsAndDates.h"
#include "kx4132/EmulatedKx41.h"
#include "support/AppFixture.h"
#include "support/ImmutableFlag.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using kx4132::amountInWords;

namespace {

// Fixes the singular "real" and the plural "reais", so that each case needs only its amount in
// cents.
QString reais(qint64 cents) {
    return amountInWords(cents, QStringLiteral("real"), QStringLiteral("reais"));
}

} // namespace

// Worked example from the table: 123'456 cents is 1234 reais and 56 centavos, with a comma between
// thousands and hundreds. A whole million takes "de" before the currency, as in 100'000'000. Zero
// takes the plural.
TEST(Extenso, AmountsInWords) {
    struct Case {
        qint64 cents;
        const char* words;
    } cases[] = {
        {1, "Um Centavo"},
        {99, "Noventa e Nove Centavos"},
        {100, "Um Real"},
        {101, "Um Real e Um Centavo"},
        {200, "Dois Reais"},
        {1'400, "Quatorze Reais"},
        {1'600, "Dezesseis Reais"},
        {1'700, "Dezessete Reais"},
        {1'900, "Dezenove Reais"},
        {10'000, "Cem Reais"},
        {10'110, "Cento e Um Reais e Dez Centavos"},
        {30'000, "Trezentos Reais"},
        {100'000, "Mil Reais"},
        {100'100, "Mil e Um Reais"},
        {110'000, "Mil e Cem Reais"},
        {123'456, "Mil, Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos"},
        {999'999, "Nove Mil, Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"},
        {2'100'000, "Vinte e Um Mil Reais"},
        {25'005'000, "Duzentos e Cinquenta Mil e Cinquenta Reais"},
        {100'000'000, "Um Milhão de Reais"},
        {100'000'100, "Um Milhão e Um Reais"},
        {120'000'000, "Um Milhão e Duzentos Mil Reais"},
        {125'000'000, "Um Milhão, Duzentos e Cinquenta Mil Reais"},
        {200'000'002, "Dois Milhões de Reais e Dois Centavos"},
        {10'000'000'000, "Cem Milhões de Reais"},
        {100'000'000'000, "Um Bilhão de Reais"},
        {300'000'300'000, "Três Bilhões e Três Mil Reais"},
        {999'999'999'999,
         "Nove Bilhões, Novecentos e Noventa e Nove Milhões, Novecentos e Noventa e Nove Mil, "
         "Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"},
        {0, "Zero Reais"},
    };
    // Streaming the cents into the failure message tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(reais(c.cents), QString::fromUtf8(c.words)) << c.cents;
}

TEST(Extenso, OutsideTheRangeAnswersNothing) {
    EXPECT_TRUE(reais(-1).isEmpty());
    // One cent past `kMaxAmountCents` is the first amount out of range; -1 is the first amount
    // below it.
    EXPECT_TRUE(reais(kx4132::kMaxAmountCents + 1).isEmpty());
}

TEST(Extenso, CurrencyNamesAreCapitalised) {
    EXPECT_EQ(amountInWords(100, QStringLiteral("dólar"), QStringLiteral("dólares")),
              QStringLiteral("Um Dólar"));
    EXPECT_EQ(amountInWords(250, QStringLiteral("peso de prata"), QStringLiteral("pesos de prata")),
              QStringLiteral("Dois Pesos de Prata e Cinquenta Centavos"));
    // The connective "e" stays lower case and "DE" is lowered, while the non-ASCII first letter of
    // "ação" is raised.
    EXPECT_EQ(kx4132::capitaliseWords(QStringLiteral("e DE ação")), QStringLiteral("e de Ação"));
}

namespace {

// This mixed-case spelling is the one the words must be read from.
const QString kWordsName = QStringLiteral("Extenso.ret");

// The spellings of the words file with the letters whose bit is set in capitals.
QString spelling(int capitals) {
    // Each letter takes the next bit of `capitals`, and the dot takes none. For example, 0 gives
    // "extenso.ret" and 1 gives "Extenso.ret", the name itself. Ten letters make the 1024 masks
    // cover every spelling.
    QString name = kWordsName.toLower();
    for (int i = 0, letter = 0; i < name.size(); ++i)
        if (name[i].isLetter() && (capitals >> letter++ & 1)) name[i] = name[i].toUpper();
    return name;
}

// Old words under other spellings and under the name itself, with as many other
// spellings as it takes for the folder to list one of them before the name: a file
// looked for by listing the folder would then be a wrong one. Answers the others.
QStringList layOldWordsFiles(const QDir& folder) {
    // Creates or truncates the file, and reports success only when all 9 bytes of "CEM REAIS" went
    // in.
    auto write = [&folder](const QString& name) {
        QFile f(folder.filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("CEM REAIS") == 9;
    };
    QStringList others;
    // Without the file of the real name there is nothing to compare with, so the empty answer
    // fails the ASSERT in the test.
    if (!write(kWordsName)) return others;
    // Writes spellings one by one and stops as soon as the listing, cut down to case-insensitive
    // matches of the name, puts another spelling first. The answer is the spellings written so
    // far, or empty if no spelling ever comes first.
    for (int capitals = 0; capitals < 1024; ++capitals) {
        const QString other = spelling(capitals);
        if (other == kWordsName || !write(other)) continue;
        others << other;
        QStringList listed = folder.entryList(QDir::Files | QDir::Hidden);
        listed.removeIf([](const QString& n) { return n.compare(kWordsName, Qt::CaseInsensitive) != 0; });
        if (listed.first() != kWordsName) return others;
    }
    return QStringList();
}

// Installs an emulated printer under the fixture's "KX41PRN" path as the driver. TearDown unsets
// the driver before destroying the printer, so the driver never points at a freed object.
class WordsFile : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        m_printer = std::make_unique<kx4132::EmulatedKx41>(path(QStringLiteral("KX41PRN")));
        kx4132::setDriver(m_printer.get());
    }
    void TearDown() override {
        kx4132::setDriver(nullptr);
        m_printer.reset();
        AppFixture::TearDown();
    }

    std::unique_ptr<kx4132::EmulatedKx41> m_printer;
};

} // namespace

// The words are read back from the file of that very name, whatever other spellings of
// it the folder lists first; and the printer writes no other spelling in its stead.
TEST_F(WordsFile, TheFileOfThatVeryNameHoldsTheWordsWhateverTheFolderListsFirst) {
    // The third row locks both the name and the folder. It expects the amount in figures and an
    // error box instead of the words.
    const struct {
        const char* name;
        bool folderTakesNoNewFile;
        bool nameTakesNoWrite;
        const char* words;
        QStringList messages;
    } cases[] = {
        {"other spellings listed first", false, false, "Dez Reais.", {}},
        {"other spellings listed first, in a folder that takes no new file", true, false, "Dez Reais.", {}},
        {"other spellings listed first, the name taking no words, in a folder that takes no new file",
         true,
         true,
         "10,00",
         {QStringLiteral("Nao foi Possível Abrir o Arquivo")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so each row checks only its own messages.
        m_boxes.clear();
        // Each row lays its files in a folder of its own, named after the row with spaces turned
        // to hyphens.
        const QDir folder(path(QString::fromLatin1(c.name).replace(u' ', u'-')));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        const QStringList others = layOldWordsFiles(folder);
        ASSERT_FALSE(others.isEmpty()) << "no other spelling is listed before " << kWordsName.toStdString();
        // The flags live until the end of the loop body, so the locks hold through every check of
        // the row.
        std::optional<ImmutableFlag> lockedName, lockedFolder;
        if (c.nameTakesNoWrite) lockedName.emplace(folder.filePath(kWordsName));
        if (c.folderTakesNoNewFile) lockedFolder.emplace(folder.path());
        // `GTEST_SKIP` ends the whole test. The rows before it have already run.
        if ((lockedName && !lockedName->isSet()) || (lockedFolder && !lockedFolder->isSet()))
            GTEST_SKIP() << "the immutable flag can be set only by root";

        // With the words file untouched, 10 is expected to read "Dez Reais.", with its full stop.
        ValorPorExtenso(QStringLiteral("10"));
        EXPECT_EQ(ValorExtenso, QString::fromLatin1(c.words));
        EXPECT_EQ(m_boxes.texts(), c.messages);
        // Every other spelling must still hold "CEM REAIS", which shows nothing was written under
        // them.
        for (const QString& other : others) {
            QFile f(folder.filePath(other));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == "CEM REAIS") << other.toStdString();
        }
    }
}
