#pragma once
// A fresh application folder per test: KX41_HOME points at a temporary folder that
// holds an empty copy of the database, the shared state is reset, message boxes are
// scripted and today's date is fixed.
#include "platform/MessageBox.h"
#include "support/QtPrinting.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

// What the operator is told when the settings file does not take a value to keep.
inline const QString kIniNaoGravado = QStringLiteral(
    "Não foi possível gravar no arquivo de configuração KX41.ini. A alteração não foi guardada.");

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the application folder.
    QString path(const QString& name) const;
    // Writes raw bytes into a file of the application folder.
    void writeFile(const QString& name, const QByteArray& bytes) const;
    QByteArray readFile(const QString& name) const;
    // Takes the owner's write permission from the settings file (made empty when absent):
    // the settings layer then stores nothing.
    void makeIniReadOnly() const;
    // Runs SQL on the test database through a connection of its own.
    void sql(const QString& statement) const;
    // A text as an SQL literal, quotes doubled; nullptr stands for Null.
    static QString sqlLiteral(const char* text);
    void addBank(const char* code, const char* name) const;
    // Every row of Log in table order, each field by name, read through a connection
    // of its own.
    QList<QVariantMap> logRows() const;
    // The Index of every row of Log, in table order.
    QStringList logIndexes() const;
    // One field of every row of a table, in table order, decoded from the bytes the file
    // holds rather than through a driver that converts text on its way out.
    QStringList storedTexts(const QString& table, const QString& field) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ScriptedMessageBoxes m_boxes;
    QDate m_today{2024, 3, 15};
};
