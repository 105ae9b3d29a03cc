#include "issuing/CommandLine.h"

#include "platform/Text.h"

namespace {

bool isInvisible(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF || c >= 0xFFFE;
}

} // namespace

QString withoutControlCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text)
        if (!isInvisible(c.unicode())) kept += c;
    return kept;
}

QString commandLineFromArguments(const QStringList& arguments) {
    return arguments.join(u' ');
}

void LeLinhaComando(const QString& linha, ParamLinhaComando& params) {
    enum class State { BeforeOption, LetterExpected, CollectingValue };
    State state = State::BeforeOption;
    QString letra;
    QString valor;
    for (const QChar c : linha) {
        if (c == u'/') {
            if (!valor.isEmpty()) {
                GuardaParametro(letra, valor, params);
                valor.clear();
            }
            state = State::LetterExpected;
        } else if (state == State::LetterExpected) {
            letra = QString(c);
            state = State::CollectingValue;
        } else if (state == State::CollectingValue) {
            valor += c;
        }
    }
    if (!valor.isEmpty()) GuardaParametro(letra, valor, params);
}

void GuardaParametro(QString& letra, QString& valor, ParamLinhaComando& params) {
    valor = platform::trimBlanks(withoutControlCharacters(valor));
    const QString upper = letra.toUpper();
    int slot = -1;
    if (upper == u"B")
        slot = 0;
    else if (upper == u"V")
        slot = 1;
    else if (upper == u"F")
        slot = 2;
    else if (upper == u"L")
        slot = 3;
    else if (upper == u"D")
        slot = 4;
    else if (upper == u"C")
        slot = 6;
    if (slot >= 0) params[slot] = valor;
}
