// The command line that prefills the front fields, and its way to a running instance.
// Input: the program's arguments, one a line ("/B001", "/V150,00", "/FMaria da Silva").
#include "FuzzSupport.h"
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"
#include "platform/Text.h"

namespace {

// The slot of an option letter, -1 for none.
int slotOf(QChar letter) {
    const QString upper = QString(letter).toUpper();
    const char* const letters[] = {"B", "V", "F", "L", "D", nullptr, "C"};
    for (int i = 0; i < 7; ++i)
        if (letters[i] && upper == QLatin1String(letters[i])) return i;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    const QString line = commandLineFromArguments(input.split(u'\n'));
    ParamLinhaComando params;
    LeLinhaComando(line, params);

    // Read again another way: the text between two slashes is one option, its first
    // character the letter and the rest, made plain (outsideText) and trimmed of blanks,
    // the value; an option without a value leaves its slot alone, a later one replaces an
    // earlier one. A value made plain once is plain: composed, its only blank the space.
    ParamLinhaComando expected;
    const QStringList options = line.split(u'/');
    for (qsizetype i = 1; i < options.size(); ++i) {
        const QString& option = options[i];
        if (option.size() < 2) continue;
        const int slot = slotOf(option[0]);
        if (slot >= 0) expected[slot] = platform::trimBlanks(outsideText(option.mid(1)));
    }
    for (int i = 0; i < 8; ++i) {
        FUZZ_EQUAL(params[i], expected[i], input);
        FUZZ_CHECK(!params[i].contains(u'/'), input);
        FUZZ_EQUAL(outsideText(params[i]), params[i], input);
        FUZZ_CHECK(fuzz::isPlain(params[i]), input);
    }

    // Handed to a running instance, the filled slots arrive in field order, cut to
    // their boxes (a letter cut in half loses its half), and nothing else does.
    const std::optional<instance::Pokes> pokes = instance::readHandOver(instance::handOverPayload(params));
    FUZZ_CHECK(pokes.has_value(), input);
    instance::Pokes sent;
    for (int i : {0, 1, 2, 3, 4, 6}) {
        if (params[i].isEmpty()) continue;
        const QString cut = instance::cutToField(i, params[i]);
        sent.append({instance::itemName(i), outsideText(cut)});
        // The front of plain text is plain: the other side recomposes nothing.
        const bool halfLetter = !cut.isEmpty() && cut.back().isHighSurrogate();
        FUZZ_EQUAL(sent.last().second, halfLetter ? cut.chopped(1) : cut, input);
    }
    FUZZ_CHECK(*pokes == sent, input);
    return 0;
}
