#pragma once
// The command line that prefills the main window's front fields: "/" + letter + value.
#include <QString>
#include <QStringList>
#include <array>

// Slot i holds the value for front field i (Text1(i)); 5 and 7 are never filled.
using ParamLinhaComando = std::array<QString, 8>;

// Text from outside the program (its command line, a second instance's hand-over) as a
// field may hold it, judged by Unicode properties. Dropped: what no check can carry and
// no screen shows, that is controls (an ESC would start a printer command), format
// characters (zero-width, bidirectional, soft hyphen, tags), surrogates without their
// partner and noncharacters, line breaks among them. Made one plain blank each: the tab,
// line and paragraph separators and every space separator (no-break and other wide
// blanks), which would otherwise print as another sign or join two words. Then composed
// (NFC), so that a letter and its accent print as the letter the history shows.
QString outsideText(const QString& text);

// The program's arguments joined by single blanks.
QString commandLineFromArguments(const QStringList& arguments);

// Reads "/B001 /V150,00 ..." into the slots: a slash ends the option in hand, the next
// character is its letter and the rest up to the next slash its value. Text before the
// first slash and options without a value are ignored.
void LeLinhaComando(const QString& linha, ParamLinhaComando& params);
// Makes the value plain (outsideText), trims it (in place) and stores it in the slot of
// the letter (B V F L D C, any case); other letters are ignored. A value of blanks only
// empties the slot.
void GuardaParametro(QString& letra, QString& valor, ParamLinhaComando& params);
