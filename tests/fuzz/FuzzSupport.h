#pragma once
// What the harnesses share: reading the fuzzer's bytes as text, and properties that
// stop the run like a crash when they do not hold, telling what was expected.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace fuzz {

// The bytes as UTF-8, a leading U+FEFF kept as a character; invalid bytes read U+FFFD.
inline QString text(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

inline QString text(const uint8_t* data, size_t size) {
    return text(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

// The bytes taken two by two as UTF-16 code units, lone surrogates included.
inline QString rawUtf16(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

// Outside text made plain: composed, and the space its only blank.
inline bool isPlain(const QString& s) {
    for (QChar c : s)
        if (c.isSpace() && c != u' ') return false;
    return s == s.normalized(QString::NormalizationForm_C);
}

inline std::string show(const QString& s) {
    std::string out = "\"";
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            out += char(c.unicode());
        } else {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u%04X", unsigned(c.unicode()));
            out += hex;
        }
    }
    return out + "\"";
}
inline std::string show(const QByteArray& b) {
    return show(QString::fromLatin1(b));
}
inline std::string show(qint64 v) {
    return std::to_string(v);
}
inline std::string show(int v) {
    return std::to_string(v);
}
inline std::string show(bool v) {
    return v ? "true" : "false";
}
template <class T> std::string show(const std::optional<T>& v) {
    return v ? show(*v) : std::string("nothing");
}

[[noreturn]] inline void fail(const char* file, int line, const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, what, detail.c_str());
    std::abort();
}

template <class A, class B>
void expectEqual(const A& got, const B& expected, const char* file, int line, const char* what,
                 const QString& input) {
    if (got == expected) return;
    fail(file, line, what,
         "  got      " + show(got) + "\n  expected " + show(expected) + "\n  input    " + show(input));
}

} // namespace fuzz

#define FUZZ_CHECK(cond, input)                                                                              \
    ((cond) ? void(0) : fuzz::fail(__FILE__, __LINE__, #cond, "  input    " + fuzz::show(QString(input))))
#define FUZZ_EQUAL(got, expected, input)                                                                     \
    fuzz::expectEqual((got), (expected), __FILE__, __LINE__, #got, (input))
