/*
 * Checks and sends register updates to the check printer through the kx4132 driver: a bank's
 * field-position layout, or adding or removing a payee in a two-character slot. Fields are read
 * through box, which gives empty text past the end of the list.
 */
#include "foundation/PrinterRegisters.h"

#include "foundation/CodePage.h"
#include "foundation/Globals.h"
#include "foundation/PrinterProcedures.h"
#include "kx4132/Kx4132.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"

namespace {

QString box(const QStringList& boxes, int index) {
    return index < boxes.size() ? boxes[index] : QString();
}

} // namespace

// Joins boxes 2 to 14, thirteen positions, with commas. A list that ends at box 3 gives its two
// texts followed by eleven empty fields.
QString TextoLayoutBanco(const QStringList& boxes) {
    QStringList positions;
    for (int i = 2; i <= 14; ++i)
        positions << box(boxes, i);
    return positions.join(u',');
}

int VerificaPosicaoCampos(const QStringList& boxes) {
    // A first box of 995 or more skips every check and answers 1.
    if (platform::leadingNumber(box(boxes, 0)) >= 995) return 1;
    // L(1) to L(5) are boxes 2 to 6, and C(1) to C(8) are boxes 7 to 14.
    auto L = [&](int n) { return box(boxes, 1 + n); };
    auto C = [&](int n) { return box(boxes, 6 + n); };
    auto num = [](const QString& t) { return platform::leadingNumber(t); };
    int answer = 1;
    auto check = [&answer](bool ok) {
        if (!ok) answer = 0;
    };
    // Compared as texts, as the positions are stored.
    check(L(1) < L(2));
    check(L(2) < L(3));
    check(L(3) < L(4));
    check(L(4) < L(5));
    check(C(6) < C(7));
    check(C(7) < C(8));
    const struct {
        int line;
        double low, high;
    } lines[] = {{1, 1, 5}, {2, 4, 9}, {3, 6, 12}, {4, 8, 15}, {5, 10, 17}};
    for (const auto& l : lines) {
        check(num(L(l.line)) >= l.low && num(L(l.line)) <= l.high);
        check(num(C(l.line)) <= 118);
    }
    check(num(C(5)) + num(C(6)) <= 114);
    check(num(C(5)) + num(C(7)) <= 116);
    check(num(C(5)) + num(C(8)) <= 118);
    // Every check runs before the answer is given, so one message covers all failures.
    if (answer == 0)
        MsgBox(QStringLiteral("Algum erro relacionado a posição dos campos foi detectado.") +
                   QStringLiteral("\r") + QStringLiteral("Verifique se os mesmos estão corretos."),
               platform::vbOKOnly, QStringLiteral("KX41 Printer Error"));
    return answer;
}

QString SlotFavorecido(const QString& codigo) {
    const QString slot = codigo.mid(3, 2);
    // Takes characters 4 and 5 of the code. The result is empty when the code is shorter or either
    // character of the pair is whitespace: "12345" gives "45", and "123 5" gives nothing.
    return slot.size() == 2 && slot.trimmed().size() == 2 ? slot : QString();
}

int AtualizaImpressora(qint16& Operacao, const QStringList& boxes) {
    QString slot;
    if (Operacao == kAtualizaIncluiFavorecido || Operacao == kAtualizaExcluiFavorecido) {
        slot = SlotFavorecido(box(boxes, 0));
        // A payee update without a slot is refused before the port is opened.
        if (slot.isEmpty()) return kAtualizaRecusado;
    }
    kx4132::Driver& kx = kx4132::driver();
    AnimaIndicador(1);
    const bool opened = kx.IniciaPorta(platform::toCp1252(PortaSerial)) == 1;
    qint16 sent = 0;
    switch (Operacao) {
    case kAtualizaBanco:
        if (VerificaPosicaoCampos(boxes) == 0) {
            kx.FechaPorta();
            AnimaIndicador(0);
            return kAtualizaRecusado;
        }
        sent = kx.IncluiBanco(platform::toCp1252(box(boxes, 0)), platform::toCp1252(TextoLayoutBanco(boxes)));
        break;
    case kAtualizaIncluiFavorecido:
        sent =
            kx.IncluiFavorecido(platform::toCp1252(slot), ConverteTexto(platform::trimBlanks(box(boxes, 1))));
        break;
    case kAtualizaExcluiFavorecido:
        sent = kx.ExcluiFavorecido(platform::toCp1252(slot));
        break;
    default:
        break;
    }
    kx.FechaPorta();
    AnimaIndicador(0);
    // Every path past the opening closes the port. Success needs both the open and a reply of 1.
    // An unknown Operacao sends nothing and reports a printer failure.
    return opened && sent == 1 ? kAtualizaEnviado : kAtualizaFalhaImpressora;
}
