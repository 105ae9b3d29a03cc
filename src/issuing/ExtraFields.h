#pragma once
// The extra front fields: up to three texts printed on every check, each at a line
// and column of its own kept in [FrenteInfo] of the settings file.
#include <QString>
#include <QtGlobal>
#include <array>

// What a position reads as when its key is absent (or its value begins with "-2").
inline constexpr qint64 kPosicaoAusente = -2;

// Settings key of extra field n (0..2): "Campo0" + n + suffix ("", "Lin" or "Col").
QString extraFieldKey(int n, const QString& suffix = QString());

struct ExtraFieldPosition {
    qint64 line = kPosicaoAusente;
    qint64 column = kPosicaoAusente;
};

// The kept line and column of extra field n: the leading number of the stored text,
// rounded half to even; -2 when absent. Wider than the printer's 16 bits, so that a
// hand-edited value beyond them can be refused rather than wrapped.
ExtraFieldPosition readExtraFieldPosition(int n);

// Whether a position can be handed to the printer at all (16-bit signed).
bool fitsPrinterPosition(qint64 value);

// Checks every extra field that has a text, composed, against its kept position and, only
// when all pass, hands each of them to the driver in the order 1, 2, 3. Answers 1, or -4
// after telling the operator which field has a missing or unusable position; nothing is
// handed over then. A position beyond 16 bits counts as out of range.
int ImprimeCamposExtras(const std::array<QString, 3>& textos);
