#include "issuing/CommandLine.h"

#include "platform/Text.h"

namespace {

bool isInvisible(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return true;
    default:
        return QChar::isNonCharacter(c);
    }
}

// A blank of any width, the tab and the line and paragraph separators: each parts two
// words as a blank does.
bool isBlank(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return c == u'\t';
    }
}

// Appends one character of the text, by code point, as outsideText keeps it.
void keep(QString& kept, char32_t c, const QChar* units, qsizetype count) {
    // Blanks first: the tab is a control too.
    if (isBlank(c))
        kept += u' ';
    else if (!isInvisible(c))
        kept.append(units, count);
}

} // namespace

QString outsideText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    // Judged by code point, so that a letter beyond the first plane keeps both halves
    // and a half without its partner goes.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            keep(kept, QChar::surrogateToUcs4(c, text[i + 1]), text.constData() + i, 2);
            ++i;
        } else {
            keep(kept, c.unicode(), &c, 1);
        }
    }
    // Composed only once the invisible ones are gone, so that a letter and its accent
    // parted by one still meet; composing makes none of the characters dropped or made
    // plain above.
    return kept.normalized(QString::NormalizationForm_C);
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
    valor = platform::trimBlanks(outsideText(valor));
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
