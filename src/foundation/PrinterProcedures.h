#pragma once
// Procedures shared by every window that prints on the check printer.
#include <QString>
#include <QtGlobal>

// The printer status indicator of the main window. The main window installs its own;
// without one the colours go nowhere.
class StatusIndicator {
public:
    virtual ~StatusIndicator() = default;
    // A Windows colour value (0x00BBGGRR).
    virtual void setColour(quint32 windowsColour) = 0;
};

inline constexpr quint32 kIndicatorGreen = 0xFF00;
inline constexpr quint32 kIndicatorYellow = 0xFFFF;
inline constexpr quint32 kIndicatorRed = 0xFF;

// Installs the indicator (not owned); nullptr removes it.
void setStatusIndicator(StatusIndicator* indicator);
StatusIndicator* statusIndicator();

// Any flag but 0 runs the indicator through green, yellow and red, ending red;
// 0 leaves it as it is.
void AnimaIndicador(int flag);

// Prints free text in one printer cycle on PortaSerial, converted to the printer's
// code page here. Shows its own messages; answers true only when the port opened and
// the printer accepted the text, for callers that must stop after a failure.
bool ImprimeTexto(const QString& Texto, int Modo);
