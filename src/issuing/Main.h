#pragma once
// The main window: one check at a time (front and back fields), the button bar, the
// menus, the date-format frame, the logo timer, the start-up and the shutdown.
#include "foundation/PrinterProcedures.h"
#include "issuing/CommandLine.h"
#include "issuing/SingleInstance.h"
#include "platform/FormBase.h"
#include "platform/LeavingQueue.h"

#include <QStringList>
#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTimer;

class Main : public platform::FormBase {
    Q_OBJECT

public:
    // The caption by which a second instance finds this one.
    static const QString kCaption;

    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // Whether the load looks for a running instance and listens as one (on by default;
    // window tests switch it off).
    static void setSingleInstanceCheck(bool on);
    // The program's arguments as the load reads them; unset, the process's own.
    static void setProcessArguments(std::optional<QStringList> arguments);
    // The name the single-instance check goes by; unset, the window's caption. Tests
    // use names of their own so that a running application does not answer them.
    static void setInstanceName(std::optional<QString> name);

    // Controls, named as the check's fields are named everywhere else.
    QLineEdit* Text1(int index) const;  // 0..4 and 6; nullptr for others
    QLineEdit* Text2(int index) const;  // back lines 0..9
    QLineEdit* TxtCpo(int index) const; // extra front texts 0..2, never shown
    QLabel* Label1(int index) const;    // Label1(6) is the bank name
    QPushButton* Opcoes(int index) const;
    QCheckBox* CheckBox() const { return m_checkBox; }
    QRadioButton* Option(int n) const; // 1, 2, 3
    QTimer* Timer1() const { return m_timer; }
    QMenuBar* menuBar() const { return m_menuBar; }
    // A menu item by its name ("Sair", "Imp_Cheque", "Sobre_T"...).
    QAction* MenuItem(const QString& name) const;
    // The logo bitmap shown now; empty while the built-in picture shows.
    QString logoFile() const { return m_logoFile; }
    // The colour (0x00BBGGRR) AnimaIndicador left on the status light Gauge1.
    quint32 Gauge1Colour() const;

    // 1: a front field that loses the focus is checked and formatted; 0: it is not.
    int ValidaAoSair = 1;
    // 1: the timer loads the first logo bitmap next.
    int LogoAlternado = 1;
    ParamLinhaComando& paramLinhaComando() { return m_params; }

    void CarregaConfiguracao();
    void Timer1_Timer();
    void Sair_Click();

    // Clearing the check and reloading the remembered defaults.
    void LimpaCheque();
    void LimpaVerso();
    void LimpaTudo();
    void CarregaPadroesFrente();
    void AplicaParametros();

    // The button bar (index 0..7). A button does not act when the front field it took
    // the focus from refused to be left.
    void Opcoes_Click(int index);

    // Printing a check: the front fields checked (1: may print; 0: the message was shown
    // and the focus put into the faulty field), the extra front fields handed to the
    // driver (1, or -4 after a message), the face printed, then logged or dropped from
    // the printer's report.
    int ValidaCheque();
    int ImprimeCamposExtras();
    void EmiteCheque();
    // Appends the check as the fields hold it to the log; a failure is told by the log.
    void GravaLog();
    // Prints the back lines in mode 3, each line keeping its place.
    void ImprimeVerso();

    // Menu commands. Those on the check leave the field being typed first, as its
    // button would.
    void Imp_Cheque_Click();
    void Verso_Click();
    void Relat_Click();
    void CopiaCheque_Click();
    void Layout_Click();
    void Topicos_Click();
    void Sobre_T_Click();

    // Date-format commands: send ESC 175 'D' digit CR to the printer, store the digit.
    void Option1_Click();
    void Option2_Click();
    void Option3_Click();

    // A value handed over by a second instance: item "Text1(i)" takes the text as the
    // program puts text into a field (box limit and change handling, no leaving rule).
    // While handed-over values are held, it waits until the last hold ends.
    void receivePoke(const QString& item, const QString& text);
    // Held while a print, a back or a copy of the check on screen is under way, so that
    // it goes on with the values that were checked; each hold needs its release.
    void holdHandOvers() { m_handOvers.hold(); }
    void releaseHandOvers() { m_handOvers.release(); }

protected:
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void placeOnLoad() override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Gauge;

    void buildWindow();
    void buildMenus();
    void buildTabOrder();
    bool VerificaInstancia();
    void writeInRel();
    void applyPoke(const QString& item, const QString& text);
    void sendDateFormat(char digit);

    // Field handlers.
    void Text1_Change(int index);
    void Text1_GotFocus(int index);
    bool Text1_KeyDown(int index, int key);
    void Text1_LostFocus(int index, QWidget* receiving);
    void Text2_GotFocus(int index);
    bool Text2_KeyDown(int index, int key);
    void Opcoes_GotFocus(int index);
    void searchFrom(int index);

    // The menu's way of pressing a button of the bar: the focus goes to it first.
    void pressFromMenu(int index);
    void setLabelColour(QLabel* label, quint32 windowsColour);

    int frontIndex(QObject* o) const;
    int backIndex(QObject* o) const;

    std::array<QLineEdit*, 7> m_text1{};
    std::array<QLineEdit*, 10> m_text2{};
    std::array<QLineEdit*, 3> m_txtCpo{};
    std::array<QLabel*, 20> m_label1{};
    std::array<QPushButton*, 8> m_opcoes{};
    std::array<QRadioButton*, 3> m_options{};
    QCheckBox* m_checkBox = nullptr;
    QGroupBox* m_frame1 = nullptr;
    QLabel* m_image1 = nullptr;
    Gauge* m_gauge = nullptr;
    QTimer* m_timer = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    instance::InstanceServer* m_server = nullptr;
    instance::HandOverQueue m_handOvers{
        [this](const QString& item, const QString& text) { applyPoke(item, text); }};
    ParamLinhaComando m_params;
    QString m_logoFile;
    platform::LeavingQueue m_leaving{this};
    bool m_handedOver = false;
    bool m_startingUp = false;

    static inline bool s_singleInstanceCheck = true;
    static inline std::optional<QString> s_instanceName;
    static inline std::optional<QStringList> s_arguments;
};
