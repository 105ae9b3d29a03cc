#pragma once
// The about window. Opened while the application is still starting (SobreInicial 1)
// it serves as a start-up notice instead: another caption and no button; the main
// window's timer closes it.
#include "platform/FormBase.h"

class QFrame;
class QLabel;
class QPixmap;
class QPushButton;

class Sobre : public platform::FormBase {
    Q_OBJECT

public:
    explicit Sobre(QWidget* parent = nullptr);

    // With the start-up phase 1, switches to the waiting mode and shows the window at
    // once; any other phase leaves the window as it is.
    void ModoEspera(int fase);

    QLabel* Picture1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label5;
    QFrame* Line2;
    QFrame* Line5;
    QLabel* Label4;
    QLabel* Label3;
    QFrame* Line6;
    QFrame* Line4;
    QPushButton* Command3D1;

protected:
    void Form_Load() override;
};

// The picture of the check printer on a blue ground, 110 by 298 pixels.
QPixmap checkPrinterPicture();
