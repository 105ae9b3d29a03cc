/*
 * Builds the about window on a fixed client area, placing every control in twips: a picture of a
 * check printer drawn in code, dark-blue bold title labels, two pairs of etched separators and an
 * OK button. Form_Load makes the button visible and then passes the start-up phase to ModoEspera.
 * In phase 1, ModoEspera hides the button, replaces the caption and shows the window, which turns
 * it into a waiting notice.
 */
#include "foundation/Sobre.h"

#include "foundation/Globals.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

// The client area in twips. line() subtracts its left edge from this width, so every separator
// reaches the right edge, e.g. 7440 - 1650 = 5790 twips.
constexpr int kClientWidth = 7440;
constexpr int kClientHeight = 4425;
const QColor kDarkBlue(0x00, 0x00, 0x80);

// Text colour goes through the palette's WindowText role, which is the role a QLabel paints its
// text with.
QLabel* label(QWidget* parent, const QString& text, double points, bool bold, const QColor& colour) {
    auto* l = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// One pixel of an etched separator, running from left to the window's right edge.
QFrame* line(QWidget* parent, int left, int top, const QColor& colour) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::NoFrame);
    // Auto-fill with the Window colour turns the borderless frame into a solid bar. Its height of
    // 1 is in pixels, not in twips, so it stays one pixel thick.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    f->setGeometry(platform::twips(left), platform::twips(top), platform::twips(kClientWidth - left), 1);
    return f;
}

} // namespace

QPixmap checkPrinterPicture() {
    // The gradient fill below covers every pixel first, since a new QPixmap's contents are
    // undefined.
    QPixmap pixmap(110, 298);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, 298);
    ground.setColorAt(0, QColor(0x10, 0x30, 0x90));
    ground.setColorAt(1, QColor(0x00, 0x08, 0x40));
    p.fillRect(pixmap.rect(), ground);

    // The check, half fed into the printer's slot.
    p.setPen(QColor(0x60, 0x80, 0x60));
    p.setBrush(QColor(0xe8, 0xf4, 0xdc));
    // Half-pixel offsets put one-pixel outlines on pixel centres, so antialiasing keeps them
    // sharp.
    p.drawRect(QRectF(22.5, 70.5, 65, 110));
    p.setPen(QColor(0x90, 0xa8, 0x90));
    // Seven ruling lines at y = 86, 100, … 170, all inside the check, which ends at 180.5.
    for (int y = 86; y < 180; y += 14)
        p.drawLine(QPointF(30, y + 0.5), QPointF(80, y + 0.5));
    p.setPen(QColor(0x30, 0x40, 0x90));
    p.drawLine(QPointF(56, 96.5), QPointF(78, 96.5)); // the amount box

    // The printer body, seen from the front.
    QLinearGradient body(0, 170, 0, 250);
    body.setColorAt(0, QColor(0xd8, 0xd8, 0xd4));
    body.setColorAt(1, QColor(0x90, 0x90, 0x8c));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(body);
    // Drawn after the check, the body starting at 172.5 covers the check's foot, so the check
    // appears to enter the slot.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(10.5, 172.5, 89, 76), 6, 6);
    p.drawPath(shape);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawRect(QRectF(18.5, 178.5, 73, 6)); // the feed slot
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x50, 0x50, 0x50));
    p.drawRect(QRectF(18, 226, 40, 10)); // the name plate
    p.setBrush(QColor(0x20, 0xd0, 0x20));
    p.drawEllipse(QPointF(72, 231), 3, 3);
    p.setBrush(QColor(0xe0, 0xa0, 0x10));
    p.drawEllipse(QPointF(84, 231), 3, 3);

    // Its shadow on the ground.
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QRectF(8, 246, 94, 12));
    // Ends painting so the pixmap is free to be returned.
    p.end();
    return pixmap;
}

Sobre::Sobre(QWidget* parent) : platform::FormBase(parent) {
    setWindowTitle(QStringLiteral("Sobre o Quillmar Document Printer"));
    setFixedClientSizeTwips(kClientWidth, kClientHeight);

    Picture1 = new QLabel(this);
    Picture1->setPixmap(checkPrinterPicture());
    // The 110 by 298 picture is stretched to fill the 1710 by 4320 twips label.
    Picture1->setScaledContents(true);
    platform::placeTwips(Picture1, 45, 75, 1710, 4320);

    Label1 = label(this, QStringLiteral("Quillmar Document Printer 6.0"), 9, true, kDarkBlue);
    platform::placeTwips(Label1, 3240, 360, 2895, 255);
    Label2 = label(this, QStringLiteral("32 bits - W95 / W98 / NT  "), 9, true, kDarkBlue);
    platform::placeTwips(Label2, 3660, 615, 2055, 255);
    Label5 =
        label(this, QStringLiteral("www.quillmar.example\nsuporte@quillmar.example"), 8.25, true, kDarkBlue);
    platform::placeTwips(Label5, 3480, 1200, 2295, 495);

    // Etched look: a shadow line over a light one.
    Line2 = line(this, 1650, 2340, palette().color(QPalette::Inactive, QPalette::Dark));
    Line5 = line(this, 1650, 2355, palette().color(QPalette::Base));

    Label4 = label(this,
                   QStringLiteral("Desenvolvido pela equipe Quillmar de\nautomação de documentos bancários."),
                   8.25, false, Qt::black);
    platform::placeTwips(Label4, 2580, 2520, 4155, 495);
    Label3 = label(this, QStringLiteral("Seus cheques, sem rasuras."), 8.25, false, Qt::black);
    // The only centred label; the others stay top-left as label() sets them.
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::placeTwips(Label3, 2565, 3240, 3885, 210);

    Line6 = line(this, 1650, 3585, palette().color(QPalette::Inactive, QPalette::Dark));
    Line4 = line(this, 1650, 3600, palette().color(QPalette::Base));

    Command3D1 = new QPushButton(QStringLiteral("OK"), this);
    platform::placeTwips(Command3D1, 6000, 3960, 1335, 375);
    connect(Command3D1, &QPushButton::clicked, this, &QWidget::close);

    // The lines are drawn on the window's ground, under the picture they start behind.
    Picture1->raise();
}

// Centred by the base as it loads.
void Sobre::Form_Load() {
    // The button is made visible first, so it is hidden only when ModoEspera gets phase 1.
    Command3D1->setVisible(true);
    ModoEspera(SobreInicial);
}

void Sobre::ModoEspera(int fase) {
    if (fase != 1) return;
    Command3D1->setVisible(false);
    setWindowTitle(QStringLiteral("   Aguarde um instante..."));
    show();
}
