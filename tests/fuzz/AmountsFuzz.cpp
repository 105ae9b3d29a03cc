// Amounts and whole numbers read from text and written with the display patterns.
// Input: any text; its first eight bytes are also taken as a 64-bit number.
#include "FuzzSupport.h"
#include "history/Filtro.h"
#include "issuing/CheckLog.h"
#include "issuing/FrontFields.h"
#include "platform/Text.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace platform;

namespace {

// Every pattern an amount is shown or stored with.
const char* const kAmountPatterns[] = {
    "###,##0.00", "##,###,###,##0.00", "#,###,###,##0.00", "#,###0.00",
    "####0.00",   "###########0.00",   "###########.##",   "###,###,###,###,##0.00"};

// An amount written with any of the patterns reads back to the same cents; one of more
// than fifteen whole digits is refused by the reader.
void amountsComeBack(qint64 cents, const QString& input) {
    const bool readable = cents > -100'000'000'000'000'000 && cents < 100'000'000'000'000'000;
    for (const char* p : kAmountPatterns) {
        const QString pattern = QString::fromLatin1(p);
        const QString written = formatCents(cents, pattern);
        // "###########.##" writes no digit at all for zero; no zero amount is ever logged.
        if (cents == 0 && pattern == u"###########.##") {
            FUZZ_EQUAL(written, QStringLiteral(","), input);
            continue;
        }
        FUZZ_EQUAL(parseAmountCents(written), readable ? std::optional<qint64>(cents) : std::nullopt, input);
    }
}

// A whole number written with zeros reads back exactly, the whole 64-bit range included.
void wholeNumbersComeBack(qint64 value, const QString& input) {
    for (const char* p : {"0", "000", "0000000000"})
        FUZZ_EQUAL(leadingWholeNumber(formatInteger(value, QString::fromLatin1(p))), value, input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);

    const std::optional<qint64> cents = parseAmountCents(input);
    if (cents) {
        FUZZ_CHECK(std::abs(*cents) < 100'000'000'000'000'000, input);
        amountsComeBack(*cents, input);
        // The check log's V_CH and the amount box read as the same amount.
        if (*cents != 0) FUZZ_EQUAL(parseAmountCents(FormataVCH(input)), *cents, input);
        const std::optional<QString> box = frontfields::formatAmount(input);
        if (box && !box->isEmpty()) FUZZ_EQUAL(parseAmountCents(*box), *cents, input);
    } else {
        FUZZ_EQUAL(FormataVCH(input), trimBlanks(input), input);
    }
    // The filter's amount boxes keep only amounts they hold whole.
    const history::LeavingResult box = history::leaveAmountBox(input);
    if (box.message.isEmpty()) {
        FUZZ_CHECK(box.text.size() <= 16, input);
        FUZZ_EQUAL(parseAmountCents(box.text), cents, input);
    }

    // The whole reading agrees with the leading number it rounds, within half a unit,
    // and gives nothing only beyond 64 bits.
    const double leading = leadingNumber(input);
    const std::optional<qint64> whole = leadingWholeNumber(input);
    if (whole) {
        const double slack =
            0.5 + 4 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(leading));
        FUZZ_CHECK(std::abs(double(*whole) - leading) <= slack, input);
    } else {
        FUZZ_CHECK(std::abs(leading) >= 9.2233720368547e18, input);
    }

    if (size >= 8) {
        qint64 raw = 0;
        std::memcpy(&raw, data, 8);
        amountsComeBack(raw, input);
        amountsComeBack(raw % 1'000'000'000'000, input);
        wholeNumbersComeBack(raw, input);
    }
    if (whole) wholeNumbersComeBack(*whole, input);

    // The bank boxes: the number typed, in three digits at least, or nothing.
    for (const std::optional<QString>& code : {history::bankBoxCode(input), frontfields::bankCode(input)}) {
        if (!code) continue;
        FUZZ_CHECK(whole && code->size() >= 3, input);
        FUZZ_EQUAL(leadingWholeNumber(*code), whole, input);
    }
    return 0;
}
