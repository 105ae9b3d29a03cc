#pragma once
// The log's date and amount readings, as the history's queries use them; the database
// connection registers the SQL functions when it opens.
#include "platform/SqliteValues.h"

namespace history {

using platform::readLogDate;

// kxdata and kxcentavos on the connection (see platform::registerValueFunctions).
inline bool registerHistoryFunctions(const QSqlDatabase& db) {
    return platform::registerValueFunctions(db);
}

} // namespace history
