#pragma once
// A test application folder with log rows and banks, for the history's queries and
// windows.
#include "foundation/Globals.h"
#include "platform/FormBase.h"
#include "support/AppFixture.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

// One Log row; nullptr stands for Null.
struct LogRow {
    const char* Index;
    const char* Banco = "001";
    const char* V_CH = "10,";
    const char* Data = "15/03/24";
    const char* Favor = "FULANO";
    const char* Local = "SAO PAULO";
    const char* NRCH = "1";
    const char* StCancel = " ";
    const char* Comentario = nullptr;
    const char* Comentario1 = nullptr;
    const char* Comentario2 = nullptr;
};

class HistoryFixture : public AppFixture {
protected:
    void TearDown() override {
        closeAllWindows();
        AppFixture::TearDown();
    }

    void addLog(const LogRow& r) const {
        const QString codigo = r.Index ? QString::fromUtf8(r.Index).right(5) : QString();
        sql(QStringLiteral(
                "INSERT INTO Log (\"Index\", Codigo, Banco, V_CH, Data, Favor, Local, NRCH, StCancel, "
                "Comentario, Comentario1, Comentario2) VALUES (%1, '%2', %3, %4, %5, %6, %7, %8, %9, "
                "%10, %11, %12)")
                .arg(sqlLiteral(r.Index), codigo, sqlLiteral(r.Banco), sqlLiteral(r.V_CH), sqlLiteral(r.Data),
                     sqlLiteral(r.Favor), sqlLiteral(r.Local), sqlLiteral(r.NRCH), sqlLiteral(r.StCancel))
                .arg(sqlLiteral(r.Comentario), sqlLiteral(r.Comentario1), sqlLiteral(r.Comentario2)));
    }

    // One field of the row with that Index, read straight from the file.
    QString logField(const QString& index, const QString& field) const;
};
