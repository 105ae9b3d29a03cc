#pragma once
// Register changes sent to the check printer's own memory: a bank's print layout and
// the payees in their two-character slots.
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Operation codes of AtualizaImpressora.
inline constexpr qint16 kAtualizaBanco = 0;            // IncluiBanco
inline constexpr qint16 kAtualizaIncluiFavorecido = 1; // IncluiFavorecido
inline constexpr qint16 kAtualizaExcluiFavorecido = 2; // ExcluiFavorecido

// Answers of AtualizaImpressora.
inline constexpr int kAtualizaRecusado = 0;        // layout or slot refused: nothing sent
inline constexpr int kAtualizaEnviado = 1;         // the printer took the change
inline constexpr int kAtualizaFalhaImpressora = 2; // the port did not open or the driver refused

// The bank window's boxes: 0 code, 1 name, 2..6 lines L1..L5, 7..14 columns C1..C8.
// The layout text for the printer: boxes 2 to 14 joined by ",".
QString TextoLayoutBanco(const QStringList& boxes);

// Checks a bank layout against the printer's limits; codes of 995 and above skip
// every check. Shows one message for any number of failed checks and answers 0, or
// answers 1.
int VerificaPosicaoCampos(const QStringList& boxes);

// The payee's printer slot: characters 4 and 5 of its code, or empty when the code
// gives no two-character slot.
QString SlotFavorecido(const QString& codigo);

// Sends one register change in one printer cycle. For banks, `boxes` are the bank
// window's boxes; for payees, 0 the code and 1 the name. A refused layout shows its
// message; a refused slot is never sent. Other failures are left to the caller to tell.
int AtualizaImpressora(qint16& Operacao, const QStringList& boxes);
