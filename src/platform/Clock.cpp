/*
 * Hands out a day fixed by tests; an invalid stored date means none is fixed.
 */
#include "platform/Clock.h"

namespace platform {

namespace {
QDate g_fixed;
}

QDate today() { return g_fixed.isValid() ? g_fixed : QDate::currentDate(); }

void setToday(const QDate& date) { g_fixed = date; }

} // namespace platform
