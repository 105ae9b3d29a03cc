#pragma once
// Qt texts in GoogleTest's failure messages as readable quoted text, rather than bytes;
// lists of them print element by element through it.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
