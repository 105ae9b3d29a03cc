// Dates as the log stores them, as the check and the filter boxes take them, and the
// application's own digit-date rule.
// Input: a date as typed ("15/03/24", "150324", " 1/3/1999 ").
#include "FuzzSupport.h"
#include "foundation/WordsAndDates.h"
#include "history/Filtro.h"
#include "issuing/FrontFields.h"
#include "platform/SqliteValues.h"
#include "platform/Text.h"

#include <QDate>

namespace {

bool digitsOnly(const QString& s) {
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

int yyyymmdd(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// What every date box leaves in its field: dd/mm/yy, a date the log's reader takes.
void isLoggableDate(const QString& shown, const QString& input) {
    FUZZ_EQUAL(shown.size(), 8, input);
    FUZZ_CHECK(shown[2] == u'/' && shown[5] == u'/', input);
    FUZZ_CHECK(platform::readLogDate(shown).has_value(), input);
    FUZZ_CHECK(ValidaData(shown.left(2) + shown.mid(3, 2) + shown.mid(6, 2)), input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);

    // The log's reader: a real date, which reads the same written again.
    if (const std::optional<int> read = platform::readLogDate(input)) {
        const QDate date(*read / 10000, *read / 100 % 100, *read % 100);
        FUZZ_CHECK(date.isValid(), input);
        FUZZ_EQUAL(platform::readLogDate(date.toString(QStringLiteral("d/M/yyyy"))), *read, input);
        if (date.year() >= 1950 && date.year() <= 2049)
            FUZZ_EQUAL(platform::readLogDate(date.toString(QStringLiteral("dd/MM/yy"))), *read, input);
    }

    // The digit-date rule: any year, and every year divisible by four is a leap year
    // (2000 stands for those, 2001 for the others); within 1950..2049 that is the
    // calendar's own rule.
    if (digitsOnly(input) && (input.size() == 6 || input.size() == 8)) {
        const int day = input.left(2).toInt(), month = input.mid(2, 2).toInt();
        const int year = input.size() == 6 ? platform::expandTwoDigitYear(input.mid(4, 2).toInt())
                                           : input.mid(4, 4).toInt();
        const bool expected = QDate::isValid(year % 4 == 0 ? 2000 : 2001, month, day);
        FUZZ_EQUAL(ValidaData(input), expected, input);
        if (input.size() == 6 && expected)
            FUZZ_EQUAL(platform::readLogDate(platform::formatChars(input, QStringLiteral("@@/@@/@@"))),
                       yyyymmdd(QDate(year, month, day)), input);
    }

    // The filter's date boxes and the check's date field leave only loggable dates.
    for (const char* month : {"0324", "0200", "1249"}) {
        const history::LeavingResult left = history::leaveDateBox(input, QString::fromLatin1(month));
        if (left.message.isEmpty()) isLoggableDate(left.text, input);
    }
    if (const std::optional<QString> shown = frontfields::formatDate(input, QStringLiteral("150324")))
        isLoggableDate(*shown, input);
    return 0;
}
