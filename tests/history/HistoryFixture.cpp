/*
 * Finds the first log row whose Index matches and returns one of its fields, with markers for a
 * null value or a missing row.
 */
#include "HistoryFixture.h"

QString HistoryFixture::logField(const QString& index, const QString& field) const {
    for (const QVariantMap& row : logRows()) {
        if (row.value(QStringLiteral("Index")).toString() != index) continue;
        const QVariant value = row.value(field);
        return value.isNull() ? QStringLiteral("<null>") : value.toString();
    }
    return QStringLiteral("<no row>");
}
