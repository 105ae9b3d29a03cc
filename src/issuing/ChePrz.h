#pragma once
// The post-dated checks window: one total paid in up to twelve dated checks. The
// operator types the total, a base date, a step and a count, adjusts the schedule
// (schedule::Schedule) and prints the instalments one after another.
#include "issuing/Schedule.h"
#include "platform/FormBase.h"
#include "platform/LeavingQueue.h"

#include <QHash>
#include <array>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ChePrz : public platform::FormBase {
    Q_OBJECT

public:
    explicit ChePrz(QWidget* parent = nullptr);

    // Controls by their names: Text1(0) the total, 1..12 the day offsets, 13..24 the
    // dates; Text2 the values and Text4 the check numbers of rows 1..12 (index 0..11);
    // Text3 the bank code, city and payee.
    QLineEdit* Text1(int index) const;
    QLineEdit* Text2(int index) const;
    QLineEdit* Text3(int index) const;
    QLineEdit* Text4(int index) const;
    QLineEdit* DataPre() const { return m_dataPre; }
    QLineEdit* prazo() const { return m_prazo; }
    QLineEdit* parcelas() const { return m_parcelas; }
    QLineEdit* Text5() const { return m_text5; }
    QLabel* Label2() const { return m_label2; }
    QGroupBox* Frame1() const { return m_frame1; }
    // 0 "&Imprimir", 1 "&Fechar", 2 "&Limpar".
    QPushButton* Command3D1(int index) const;

    void LimpaCampos();
    // 1 when printing must not start (the message was shown, the focus put into the
    // faulty field), 0 otherwise.
    int ValidaParcelas();
    void ImprimeParcelas();
    void Command3D1_Click(int index);

    // The schedule as the boxes hold it, and written back into them.
    schedule::Schedule readSchedule() const;
    void writeSchedule(const schedule::Schedule& s);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Total, Base, Step, Count, Offset, Date, Value, Number, Front, FixedDay };
    struct Field {
        Kind kind;
        int row; // rows 1..12 for offsets, dates, values and numbers; 0..2 for Text3
    };

    void buildWindow();
    void buildTabOrder();
    QLineEdit* box(QWidget* parent, Kind kind, int row, const QString& name, int left, int top, int width);

    // Field rules, by kind.
    void changed(const Field& f);
    void gotFocus(const Field& f, bool fieldChange);
    bool keyDown(const Field& f, int key);
    void lostFocus(const Field& f, QWidget* receiving);
    void enter(const Field& f);

    void totalEnter();
    void baseEnter();
    void stepEnter();
    void countEnter();
    void offsetEnter(int k);
    void dateEnter(int r);
    void valueEnter(int r);
    void numberEnter(int r);
    void fixedDayEnter();
    void bankLeft(QWidget* receiving);
    void search(int index);
    void remember(int index);
    void rememberOffsets();
    void CalculaParcelas();

    // parcelas as a whole number; nullopt when it holds none.
    std::optional<int> countTyped() const;
    // prazo as a step the offsets can hold; nullopt when it holds none.
    std::optional<int> stepTyped() const;
    void refuseStep();
    // The count typed, or else the rows in use.
    int rowsBound() const;
    // Enter in row r past n instalments: told, the box emptied, the focus to the bank code.
    bool beyondCount(QLineEdit* box, int r, int n, const QString& unit);
    void emptyValues();
    void cutTo(QLineEdit* box, int limit, bool tell);
    void refuse(QLineEdit* box, QWidget* receiving);
    void tooLong();

    QLineEdit* lineOf(const Field& f) const;

    std::array<QLineEdit*, 25> m_text1{};
    std::array<QLineEdit*, 12> m_text2{};
    std::array<QLineEdit*, 3> m_text3{};
    std::array<QLineEdit*, 12> m_text4{};
    QLineEdit* m_dataPre = nullptr;
    QLineEdit* m_prazo = nullptr;
    QLineEdit* m_parcelas = nullptr;
    QLineEdit* m_text5 = nullptr;
    QLabel* m_label2 = nullptr;
    QGroupBox* m_frame1 = nullptr;
    std::array<QPushButton*, 3> m_command3D1{};
    QHash<const QObject*, Field> m_fields;
    platform::LeavingQueue m_leaving{this};
};
