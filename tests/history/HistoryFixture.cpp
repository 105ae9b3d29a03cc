#include "HistoryFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>

QString HistoryFixture::logField(const QString& index, const QString& field) const {
    const QString name = QStringLiteral("history-read");
    QString value = QStringLiteral("<no row>");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT \"%1\" FROM Log WHERE \"Index\" = ?").arg(field));
            q.addBindValue(index);
            if (q.exec() && q.next())
                value = q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

QStringList HistoryFixture::logIndexes() const {
    const QString name = QStringLiteral("history-read");
    QStringList indexes;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path(QStringLiteral("KX41.MDB")));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT \"Index\" FROM Log ORDER BY rowid")))
                while (q.next())
                    indexes << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return indexes;
}
