#include "issuing/CommandLine.h"

#include "platform/Text.h"

namespace {

bool isInvisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate:
        return true;
    default:
        return QChar::isNonCharacter(c);
    }
}

} // namespace

QString withoutControlCharacters(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Judged by code point, so that a letter beyond the first plane keeps both halves
    // and a half without its partner goes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (!isInvisible(QChar::surrogateToUcs4(c, text[i + 1]))) kept.append(text.constData() + i, 2);
            ++i;
        } else if (!isInvisible(c.unicode())) {
            kept += c;
        }
    }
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
