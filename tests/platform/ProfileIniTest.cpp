#include "platform/ProfileIni.h"

#include "support/FifoWatchdog.h"
#include "support/FullDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class ProfileIni : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name = QStringLiteral("KX41.ini")) const { return m_dir.filePath(name); }

    void write(const QByteArray& bytes, const QString& name = QStringLiteral("KX41.ini")) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray read(const QString& name = QStringLiteral("KX41.ini")) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QString get(const QString& section, const QString& key) const {
        return readProfileString(path(), section, key, QStringLiteral("<default>"));
    }

    QTemporaryDir m_dir;
};

// A file the way people and other tools leave it: comments, odd spacing, tabs, LF-only
// lines, a key outside any section, repeated names and a last line without a line end.
const QByteArray kMessyFile = "; settings\r\n"
                              "orphan=outside\r\n"
                              "\r\n"
                              "[Sistema]\r\n"
                              "  port =  COM2  \r\n"
                              "m_sg=\tReal\t\r\n"
                              "; port=COM4\r\n"
                              "just text\r\n"
                              "port=COM3\r\n"
                              "; baud=9600\r\n"
                              "\r\n"
                              "  [ Opcoes ]  \n"
                              "Formula=a=b\n"
                              "Vazio=\n"
                              "Branco= \n"
                              "[CONCEI\xC7\xC3O]\r\n"
                              "Nome=Concei\xE7\xE3o\r\n"
                              "[sistema]\r\n"
                              "port=COM1\r\n"
                              "InRel=1";

} // namespace

TEST_F(ProfileIni, ReadsTheWindowsWay) {
    write(kMessyFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Sistema", "port", "COM2"},           // blanks around key and value trimmed; first key wins
        {"SISTEMA", "PORT", "COM2"},           // names without regard to case
        {"Sistema", "m_sg", "Real"},           // tabs are blanks too
        {"Sistema", "InRel", "<default>"},     // only the first section of a name is looked at
        {" Opcoes ", "Formula", "a=b"},        // split at the first "="; LF-only lines
        {"Opcoes", "Vazio", ""},               // present but empty is not absent
        {"Opcoes", "Branco", ""},              // a lone blank reads back empty
        {"conceição", "NOME", "Conceição"},    // accented names compare without case too
        {"Sistema", "just text", "<default>"}, // a line without "=" is no key
        {"Sistema", "orphan", "<default>"},    // keys before any section belong to none
        {"Nenhuma", "port", "<default>"},
        {"Sistema", "baud", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(get(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), QString::fromUtf8(c.expected))
            << c.section << " / " << c.key;
}

// The file is read once and again only when it changed on disk: a file left as it was
// (same size, time and inode) is not read for every key; any change, or a write of our
// own, is seen.
TEST_F(ProfileIni, FileIsReadAgainOnlyWhenItChangedOnDisk) {
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    auto rewriteInPlace = [&](const QByteArray& bytes, const QDateTime& modified) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
        f.write(bytes);
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    rewriteInPlace("[Sistema]\r\nport=COM1\r\n", anHourAgo);
    EXPECT_EQ(get("Sistema", "port"), "COM1");

    rewriteInPlace("[Sistema]\r\nport=COM9\r\n", anHourAgo);
    EXPECT_EQ(get("Sistema", "port"), "COM1") << "unchanged on disk: not read again";
    rewriteInPlace("[Sistema]\r\nport=COM9\r\n", anHourAgo.addSecs(1));
    EXPECT_EQ(get("Sistema", "port"), "COM9") << "another time";
    rewriteInPlace("[Sistema]\r\nport=COM10\r\n", anHourAgo.addSecs(1));
    EXPECT_EQ(get("Sistema", "port"), "COM10") << "another size";

    ASSERT_TRUE(writeProfileString(path(), "Sistema", "port", "COM2"));
    EXPECT_EQ(get("Sistema", "port"), "COM2") << "our own write";
    EXPECT_EQ(get("Sistema", "baud"), "<default>");

    QFile::remove(path());
    EXPECT_EQ(get("Sistema", "port"), "<default>") << "gone";
}

// A file written just now may change again within the same time stamp: it is read
// again until it is old enough for its stamp to tell.
TEST_F(ProfileIni, FreshFileChangedInPlaceIsReadAgain) {
    write("[Sistema]\r\nport=COM1\r\n");
    EXPECT_EQ(get("Sistema", "port"), "COM1");
    write("[Sistema]\r\nport=COM3\r\n");
    EXPECT_EQ(get("Sistema", "port"), "COM3");
}

TEST_F(ProfileIni, MissingFileReadsTheDefault) {
    EXPECT_EQ(get("Sistema", "port"), "<default>");
    EXPECT_EQ(readProfileString(m_dir.filePath("nowhere/KX41.ini"), "Sistema", "port", "-2"), "-2");
}

// Anything but a regular file in the settings' place reads as no file and takes no
// write, and neither call waits on it.
TEST_F(ProfileIni, WhatIsNoFileInItsPlaceReadsTheDefaultAndTakesNoWrite) {
    const struct {
        const char* what;
        bool readBefore; // the file was read, and kept, before it was replaced
        bool fifo;       // else a folder
    } cases[] = {
        {"a FIFO", false, true},
        {"a FIFO where a file was read", true, true},
        {"a folder", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        QDir(m_dir.path()).rmdir(QStringLiteral("KX41.ini"));
        if (c.readBefore) {
            write("[Sistema]\r\nport=COM1\r\n");
            ASSERT_EQ(get("Sistema", "port"), "COM1");
            ASSERT_TRUE(QFile::remove(path()));
        }
        ASSERT_TRUE(c.fifo ? makeFifo(path()) : QDir(m_dir.path()).mkdir(QStringLiteral("KX41.ini")));

        FifoWatchdog watch({path()});
        EXPECT_EQ(get("Sistema", "port"), "<default>");
        EXPECT_FALSE(writeProfileString(path(), "Sistema", "port", "COM2"));
        EXPECT_FALSE(watch.blocked());
        EXPECT_TRUE(c.fifo ? isFifo(path()) : QFileInfo(path()).isDir()) << "left in its place";
    }
    QFile::remove(path());
}

TEST_F(ProfileIni, WritesTouchOnlyTheKeysLine) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        {"replace keeps the key's spelling and its line end", "sistema", "PORT", "COM4",
         QByteArray(kMessyFile).replace("  port =  COM2  \r\n", "port=COM4\r\n")},
        {"replace on an LF-only line", "Opcoes", "vazio", "x",
         QByteArray(kMessyFile).replace("Vazio=\n", "Vazio=x\n")},
        {"new key after the section's last key, before a trailing comment", "Sistema", "m_pl", "Reais",
         QByteArray(kMessyFile).replace("port=COM3\r\n", "port=COM3\r\nm_pl=Reais\r\n")},
        {"new section at the end, closing the unterminated last line", "Verso", "Linha00", " ",
         kMessyFile + "\r\n[Verso]\r\nLinha00= \r\n"},
        {"the first of two same-named sections takes the new key", "SISTEMA", "InRel", "0",
         QByteArray(kMessyFile).replace("port=COM3\r\n", "port=COM3\r\nInRel=0\r\n")},
        {"empty value keeps the key's line", "Opcoes", "Formula", "",
         QByteArray(kMessyFile).replace("Formula=a=b\n", "Formula=\n")},
    };
    for (const auto& c : cases) {
        write(kMessyFile);
        EXPECT_TRUE(writeProfileString(path(), QString::fromUtf8(c.section), c.key, c.value)) << c.name;
        EXPECT_EQ(read(), c.expected) << c.name;
        EXPECT_EQ(get(QString::fromUtf8(c.section), c.key), QString::fromUtf8(c.value).trimmed()) << c.name;
    }
}

// A hand-edited file whose last line is the section's last key, with no line end: the
// new key gets a line of its own instead of being glued onto that key.
TEST_F(ProfileIni, NewKeyAfterALastLineWithoutLineEnd) {
    write("[Sistema]\r\nport=COM1");
    ASSERT_TRUE(writeProfileString(path(), "Sistema", "m_pl", "Reais"));
    EXPECT_EQ(read(), "[Sistema]\r\nport=COM1\r\nm_pl=Reais\r\n");
    EXPECT_EQ(get("Sistema", "port"), "COM1");
    EXPECT_EQ(get("Sistema", "m_pl"), "Reais");
}

TEST_F(ProfileIni, NewKeyInASectionWithoutKeysGoesRightUnderItsHeader) {
    write("[FrenteInfo]\r\n; nothing yet\r\n[Verso]\r\nLinha01=x\r\n");
    ASSERT_TRUE(writeProfileString(path(), "FrenteInfo", "Valor", "10,00"));
    EXPECT_EQ(read(), "[FrenteInfo]\r\nValor=10,00\r\n; nothing yet\r\n[Verso]\r\nLinha01=x\r\n");
}

TEST_F(ProfileIni, FirstWriteCreatesTheFile) {
    ASSERT_TRUE(writeProfileString(path(), "Config", "FirstTime", "1"));
    ASSERT_TRUE(writeProfileString(path(), "Sistema", "port", "COM1"));
    ASSERT_TRUE(writeProfileString(path(), "Config", "FirstTime", ""));
    EXPECT_EQ(read(), "[Config]\r\nFirstTime=\r\n[Sistema]\r\nport=COM1\r\n");
}

TEST_F(ProfileIni, TypedTextCannotInjectKeysOrSections) {
    write("[InfoTransf]\r\nConta=1\r\n");
    for (const char* value :
         {"a\r\n[Sistema]\r\nport=COM9", "a\n[Sistema]\nport=COM9", "a\r[Sistema]\rport=COM9"}) {
        ASSERT_TRUE(writeProfileString(path(), "InfoTransf", "Comentario", value)) << value;
        EXPECT_EQ(read(), "[InfoTransf]\r\nConta=1\r\nComentario=a[Sistema]port=COM9\r\n") << value;
        EXPECT_EQ(get("Sistema", "port"), "<default>");
        EXPECT_EQ(get("InfoTransf", "Comentario"), "a[Sistema]port=COM9");
    }
}

TEST_F(ProfileIni, BadNamesAreRefused) {
    write("[Sistema]\r\nport=COM1\r\n");
    const QByteArray before = read();
    const char* bad[] = {"a=b", "[Sistema", "Sistema]", "a\r\nb", "a\nb", "a\rb", "", "  ", ";port"};
    for (const char* name : bad) {
        EXPECT_FALSE(isValidProfileName(name)) << name;
        EXPECT_FALSE(writeProfileString(path(), name, "port", "COM9")) << name;
        EXPECT_FALSE(writeProfileString(path(), "Sistema", name, "COM9")) << name;
        EXPECT_EQ(readProfileString(path(), name, "port", "-2"), "-2") << name;
        EXPECT_EQ(readProfileString(path(), "Sistema", name, "-2"), "-2") << name;
    }
    EXPECT_EQ(read(), before);
    EXPECT_TRUE(isValidProfileName(" Linha01 "));
    EXPECT_TRUE(isValidProfileName("Concei\u00E7\u00E3o"));
}

TEST_F(ProfileIni, Windows1252RoundTrip) {
    ASSERT_TRUE(writeProfileString(path(), "Cidade", "Nome", QString::fromUtf8("Conceição")));
    EXPECT_EQ(read(), "[Cidade]\r\nNome=Concei\xE7\xE3o\r\n");
    EXPECT_EQ(get("cidade", "nome"), QString::fromUtf8("Conceição"));
}

TEST_F(ProfileIni, ReadOnlyFileAndMissingFolderRefuseWrites) {
    write("[Sistema]\r\nport=COM1\r\n");
    // No owner-write bit: read-only even for root, who may write any file.
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(writeProfileString(path(), "Sistema", "port", "COM2"));
    EXPECT_EQ(read(), "[Sistema]\r\nport=COM1\r\n");
    EXPECT_EQ(get("Sistema", "port"), "COM1");

    const QString missing = m_dir.filePath("nowhere/KX41.ini");
    EXPECT_FALSE(writeProfileString(missing, "Sistema", "port", "COM2"));
    EXPECT_FALSE(QDir(m_dir.filePath("nowhere")).exists());
}

TEST_F(ProfileIni, WriteKeepsTheFilesPermissions) {
    write("[Sistema]\r\nport=COM1\r\n");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), perms));
    ASSERT_TRUE(writeProfileString(path(), "Sistema", "port", "COM2"));
    EXPECT_EQ(QFile::permissions(path()).toInt() & 0x7077, perms.toInt() & 0x7077);
}

TEST_F(ProfileIni, FileNameIsFoundWithoutRegardToCase) {
    write("[Sistema]\r\nport=COM3\r\n", "kx41.INI");
    EXPECT_EQ(get("Sistema", "port"), "COM3");
    ASSERT_TRUE(writeProfileString(path(), "Sistema", "port", "COM4"));
    EXPECT_EQ(read("kx41.INI"), "[Sistema]\r\nport=COM4\r\n");
    EXPECT_FALSE(QFile::exists(path())); // no second file beside it
}

namespace {

class ProfileIniOnAFullDisk : public ::testing::TestWithParam<Filling> {
protected:
    void SetUp() override {
        if (!m_folder.usable()) GTEST_SKIP() << "a tmpfs can be mounted only by root";
    }
    FillingFolder m_folder{GetParam()};
};

} // namespace

// The settings as F4 on a back line found them: every setting and the transfer banks'
// only layouts stay, and the write says it did not take.
TEST_P(ProfileIniOnAFullDisk, WriteIsRefusedAndTheFileStaysWhole) {
    const QString path = m_folder.path() + QStringLiteral("/KX41.ini");
    const QByteArray settings = "[Sistema]\r\nport=COM2\r\nInRel=1\r\n[Verso]\r\nLinha00=Cruzado\r\n"
                                "[ChequeTransf]\r\n237=BRADESCO,004,010,006,015,008,015,012,060,012,080,"
                                "014,010,014,040\r\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(settings);
    }
    m_folder.fill();

    EXPECT_FALSE(writeProfileString(path, "Verso", "Linha01", "Nominal"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), settings);
    EXPECT_EQ(readProfileString(path, "Verso", "Linha01", "-2"), "-2");
    EXPECT_EQ(readProfileString(path, "Sistema", "port", "-2"), "COM2");
}

INSTANTIATE_TEST_SUITE_P(Disks, ProfileIniOnAFullDisk, kEveryFilling, fillingName);
