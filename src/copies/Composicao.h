#pragma once
// The paper copy of a check as plain text: the check's items placed on a grid of
// lines and columns by a copy layout, written out as 21 lines of at most 80 columns
// (an item put too far right may run past them). Values in, text out; the copy
// dialog supplies the fields, the words and the month name and shows the result.
#include "platform/RecordSet.h"

#include <QString>
#include <array>
#include <optional>

namespace copies {

inline constexpr int kCopyLines = 21;
inline constexpr int kCopyColumns = 80;

// The check as the main window shows it, every text as it stands (nothing trimmed).
struct CheckOnScreen {
    QString banco;                // Text1(0), the bank code
    QString valor;                // Text1(1), "1.234,56"
    QString favorecido;           // Text1(2)
    QString cidade;               // Text1(3)
    QString data;                 // Text1(4), "dd/mm/yy"
    QString numero;               // Text1(6), may be empty
    QString nomeBanco;            // Label1(6)
    std::array<QString, 3> verso; // Text2(0)..Text2(2), the back lines 1 to 3
};

// A row of the table Script: each position as typed (up to three characters).
struct CopyLayout {
    QString codigo;
    QString nome;
    std::array<QString, 8> linhas;   // l1..l8
    std::array<QString, 11> colunas; // c1..c11

    QString l(int n) const { return linhas[n - 1]; }
    QString c(int n) const { return colunas[n - 1]; }

    // The current row of a record set over Script.
    static CopyLayout fromRecord(const platform::RecordSet& rs);
};

// The check's date as the copy prints it: the day without a leading zero, the month
// number and the year with four digits.
struct CheckDate {
    int day = 0;
    int month = 0;
    QString year;
};

// Reads "dd/mm/yy" (day and month with one or two digits, the year with two or four).
// A two-digit year above 50 is in the 1900s, otherwise in the 2000s. No answer for a
// text that is no date.
std::optional<CheckDate> readCheckDate(const QString& data);

// The amount in words cut for the copy: under 80 characters it is the first line;
// from 80 on the first line ends at the last blank among the first 81 characters and
// the rest is the second. Blanks are cut from the right of both. No answer when such
// a text has no blank there.
struct WordLines {
    QString first;
    QString second;
};
std::optional<WordLines> splitWords(const QString& words);

struct Composition {
    enum Outcome {
        Composed,
        BadDate,           // the check's date is no date
        WordsUnsplittable, // words of 80 characters or more without a blank to cut at
        NoLayout,          // no copy layout to compose with
        BadPosition,       // a line or column empty, not a number, or off the grid
        Overlap,           // an item starts before the one before it on its line ends
    };

    Outcome outcome = Composed;
    bool ok() const { return outcome == Composed; }
    // The first line of the words, once they were split (ValorExtenso afterwards).
    std::optional<QString> wordsLine1;
    // Whether the back lines were taken as the check's (LinhaComentario1..3).
    bool backLinesTaken = false;
    // Whether writing the grid out began: the text then replaces what the copy box
    // held, also after a failure (everything written up to the failing item).
    bool written = false;
    // The copy, lines joined by CR LF, no line end after line 21.
    QString text;
};

// Composes the copy. words is the amount in words as ValorPorExtenso left it, blanks
// trimmed; monthName the name MesPorExtenso gave for the date's month.
Composition composeCopy(const CheckOnScreen& check, const QString& words, const QString& monthName,
                        const std::optional<CopyLayout>& layout);

} // namespace copies
