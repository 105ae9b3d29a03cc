/*
 * Tests how Tab and the arrow keys move through two sets of option buttons on one window. TwoSets
 * lays out a text box, a three-option set, a two-option set and a button, groups each set and
 * chains their tab order. The fixture shows the window and waits until it is active, so key clicks
 * reach the focused widget. Each test chooses options by program, by click or by key, then checks
 * where Tab lands.
 */
#include "platform/Controls.h"

#include "support/OptionSetSupport.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A box, a set of three options one above the other, a set of two, and a button, in that
// tab order.
class TwoSets : public QWidget {
public:
    TwoSets() {
        resize(400, 300);
        box = platform::textBox(this, QStringLiteral("box"), 120, 120, 1500, 285);
        for (int i = 0; i < 3; ++i)
            first << platform::optionButton(this, QStringLiteral("first%1").arg(i),
                                            QStringLiteral("Um %1").arg(i), 120, 600 + i * 300, 1500, 255);
        for (int i = 0; i < 2; ++i)
            second << platform::optionButton(this, QStringLiteral("second%1").arg(i),
                                             QStringLiteral("Dois %1").arg(i), 2400, 600 + i * 300, 1500,
                                             255);
        button = platform::button(this, QStringLiteral("button"), QStringLiteral("OK"), 120, 1800, 1200, 375);
        // Only the first set's group is kept, so a test can turn its exclusivity off and empty
        // that set.
        firstGroup = platform::optionGroup(this, first);
        platform::optionGroup(this, second);
        // There is one chain through both sets, yet Tab from the box is expected to stop on one
        // option per set, not on each.
        platform::setTabChain(QList<QWidget*>{box} + QList<QWidget*>(first.begin(), first.end()) +
                              QList<QWidget*>(second.begin(), second.end()) + QList<QWidget*>{button});
    }

    QLineEdit* box = nullptr;
    QList<QRadioButton*> first;
    QList<QRadioButton*> second;
    QPushButton* button = nullptr;
    QButtonGroup* firstGroup = nullptr;
};

class OptionGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // Sends the key to whatever holds the focus, lets queued events run with a zero wait, and
    // returns where the focus went.
    static QWidget* pressed(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::qWait(0);
        return QApplication::focusWidget();
    }

    TwoSets w;
};

} // namespace

TEST_F(OptionGroupTest, TabStopsOnTheChosenOptionOfEachSetWhateverChoseIt) {
    const struct {
        const char* name;
        std::function<void()> choose;
        int first, second; // the options chosen afterwards
    } steps[] = {
        {"set by the program, as a window's load does",
         [&] {
             w.first[2]->setChecked(true);
             w.second[1]->setChecked(true);
         },
         2, 1},
        {"clicked", [&] { clickOption(w.first[0]); }, 0, 1},
        {"set by the program again", [&] { w.first[1]->setChecked(true); }, 1, 1},
        {"the other set clicked", [&] { clickOption(w.second[0]); }, 1, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Steps build on one another: the third step changes only the first set, so the second set
        // keeps option 1 from the first step.
        s.choose();
        ASSERT_TRUE(w.first[s.first]->isChecked());
        ASSERT_TRUE(w.second[s.second]->isChecked());
        // Each set is checked between its neighbours in the chain: before it the box or the first
        // set's chosen option, after it the second set's chosen option or the button.
        expectTabStopsOnTheChosenOption(w.box, w.first, w.second[s.second]);
        expectTabStopsOnTheChosenOption(w.first[s.first], w.second, w.button);
    }
}

TEST_F(OptionGroupTest, SetWithNoChoiceIsEnteredOnItsFirstOption) {
    focus(w.box);
    EXPECT_EQ(pressed(Qt::Key_Tab), w.first[0]);
    EXPECT_EQ(pressed(Qt::Key_Tab), w.second[0]);
    EXPECT_EQ(pressed(Qt::Key_Tab), w.button);
    // Passing through a set with Tab chooses nothing in it.
    EXPECT_FALSE(chosenOption(w.first));
    EXPECT_FALSE(chosenOption(w.second));
}

TEST_F(OptionGroupTest, ArrowsMoveAndChooseWithinTheSetAndTabFollows) {
    w.first[0]->setChecked(true);
    focus(w.box);
    ASSERT_EQ(pressed(Qt::Key_Tab), w.first[0]);
    // An arrow both moves the focus and chooses the option it reaches.
    EXPECT_EQ(pressed(Qt::Key_Down), w.first[1]);
    EXPECT_TRUE(w.first[1]->isChecked());
    EXPECT_EQ(pressed(Qt::Key_Down), w.first[2]);
    EXPECT_EQ(pressed(Qt::Key_Up), w.first[1]);
    EXPECT_TRUE(w.first[1]->isChecked());
    EXPECT_EQ(pressed(Qt::Key_Tab), w.second[0]) << "one Tab leaves the set from the option in hand";
    expectTabStopsOnTheChosenOption(w.box, w.first, w.second[0]);
}

// A press on an option released off it puts the focus there without choosing it.
TEST_F(OptionGroupTest, FocusOnAnOptionNotChosenLeavesTheStopWithTheChosenOne) {
    w.first[0]->setChecked(true);
    w.first[2]->setFocus(Qt::MouseFocusReason);
    // The zero wait lets the focus change be handled before Tab is sent.
    QTest::qWait(0);
    ASSERT_FALSE(w.first[2]->isChecked());
    EXPECT_EQ(pressed(Qt::Key_Tab), w.second[0]);
    expectTabStopsOnTheChosenOption(w.box, w.first, w.second[0]);
}

// A set that the program empties again, as "Todos" is emptied, is entered on its first.
TEST_F(OptionGroupTest, ChoiceTakenBackReturnsTheStopToTheFirstOption) {
    w.first[2]->setChecked(true);
    // An exclusive group keeps its checked button from being unchecked, so exclusivity is off for
    // the uncheck and back on after it.
    w.firstGroup->setExclusive(false);
    w.first[2]->setChecked(false);
    w.firstGroup->setExclusive(true);
    focus(w.box);
    EXPECT_EQ(pressed(Qt::Key_Tab), w.first[0]);
}
