#pragma once
// Today's date through a seam, so that tests can fix the day.
#include <QDate>

namespace platform {

QDate today();
// A test fixes the day; an invalid date goes back to the system clock.
void setToday(const QDate& date);

} // namespace platform
