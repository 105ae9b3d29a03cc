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

    static QString literal(const char* text) {
        if (!text) return QStringLiteral("NULL");
        QString t = QString::fromUtf8(text);
        t.replace(u'\'', QStringLiteral("''"));
        return u'\'' + t + u'\'';
    }

    void addLog(const LogRow& r) const {
        const QString codigo = r.Index ? QString::fromUtf8(r.Index).right(5) : QString();
        sql(QStringLiteral(
                "INSERT INTO Log (\"Index\", Codigo, Banco, V_CH, Data, Favor, Local, NRCH, StCancel, "
                "Comentario, Comentario1, Comentario2) VALUES (%1, '%2', %3, %4, %5, %6, %7, %8, %9, "
                "%10, %11, %12)")
                .arg(literal(r.Index), codigo, literal(r.Banco), literal(r.V_CH), literal(r.Data),
                     literal(r.Favor), literal(r.Local), literal(r.NRCH), literal(r.StCancel))
                .arg(literal(r.Comentario), literal(r.Comentario1), literal(r.Comentario2)));
    }

    void addBank(const char* code, const char* name) const {
        sql(QStringLiteral("INSERT INTO Bancos (Codigo, Nome) VALUES (%1, %2)")
                .arg(literal(code), literal(name)));
    }

    // One field of the row with that Index, read straight from the file.
    QString logField(const QString& index, const QString& field) const;
};
