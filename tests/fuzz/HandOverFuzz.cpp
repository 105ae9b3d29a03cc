// The single-instance frames: what a second instance sends and what the running one
// takes from any peer.
// Input: the front fields' values, one a line (bank, amount, payee, city, date, -, check
// number); the same bytes are also taken whole as what a peer sent.
#include "FuzzSupport.h"
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"

namespace {

const int kFrontFields[] = {0, 1, 2, 3, 4, 6};

bool isFrontItem(const QString& item) {
    for (int i : kFrontFields)
        if (item == instance::itemName(i)) return true;
    return false;
}

// A well-formed hand-over gives exactly its pokes, framed whole or after other bytes.
void wellFormed(const ParamLinhaComando& params, const QString& input) {
    const QByteArray payload = instance::handOverPayload(params);
    const std::optional<instance::Pokes> pokes = instance::readHandOver(payload);
    instance::Pokes sent;
    for (int i : kFrontFields)
        if (!params[i].isEmpty())
            sent.append({instance::itemName(i), outsideText(instance::cutToField(i, params[i]))});
    FUZZ_CHECK(pokes && *pokes == sent, input);

    QByteArray buffer = instance::frame(payload) + QByteArrayLiteral("\0\0\0\2xy");
    bool tooLarge = true;
    FUZZ_CHECK(instance::takeFrame(buffer, instance::kMaxFrame, tooLarge) == payload && !tooLarge, input);
    FUZZ_EQUAL(buffer, QByteArrayLiteral("\0\0\0\2xy"), input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString input = fuzz::text(bytes);

    ParamLinhaComando params;
    const QStringList lines = input.split(u'\n');
    for (int i = 0; i < 8 && i < lines.size(); ++i)
        params[i] = lines[i];
    wellFormed(params, input);
    // Texts no UTF-8 can carry, lone surrogates included.
    ParamLinhaComando raw;
    const QList<QByteArray> parts = bytes.split('\n');
    for (int i = 0; i < 8 && i < parts.size(); ++i)
        raw[i] = fuzz::rawUtf16(parts[i]);
    wellFormed(raw, input);

    // Anything a peer sends is refused or gives at most sixteen pokes of front fields.
    if (const std::optional<instance::Pokes> pokes = instance::readHandOver(bytes)) {
        FUZZ_CHECK(pokes->size() <= 16, input);
        for (const auto& [item, text] : *pokes) {
            FUZZ_CHECK(isFrontItem(item), input);
            FUZZ_CHECK(outsideText(text) == text, input);
            FUZZ_CHECK(fuzz::isPlain(text), input);
        }
    }
    // Frames taken from a stream one after another give back exactly its bytes.
    QByteArray stream = bytes;
    QByteArray taken;
    for (;;) {
        bool tooLarge = false;
        const std::optional<QByteArray> payload = instance::takeFrame(stream, 64, tooLarge);
        if (!payload) {
            FUZZ_CHECK(!tooLarge || stream.size() >= 4, input);
            break;
        }
        FUZZ_CHECK(payload->size() <= 64, input);
        taken += instance::frame(*payload);
    }
    FUZZ_EQUAL(taken + stream, bytes, input);
    return 0;
}
