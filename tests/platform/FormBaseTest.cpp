/*
 * Tests for FormBase and the Forms registry: how windows load, show, unload and open modally,
 * twips-to-pixel conversion and load placement, Enter moving between fields, select-all on entry,
 * the line a list shows when the keyboard enters it, and access keys. The small FormBase
 * subclasses record what their hooks and event filters see, in static counters or in a per-form
 * log. Each test reads those records after it drives the windows with QTest. The fixture resets
 * the statics before each test, and after each test it clears the modal hook and closes every
 * window.
 */
#include "platform/FormBase.h"

#include "support/ListKeys.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using namespace platform;

namespace {

// Records its load and unload; may refuse to close.
class CountingForm : public FormBase {
public:
    // Static, so the counts outlive each form and survive closing and reloading. SetUp puts them
    // back to zero for each test.
    static inline int loads = 0;
    static inline int unloads = 0;
    // Copied into Form_Unload's cancel flag, so while this is true every unload that runs the hook
    // is refused.
    static inline bool refuse = false;
    // Starts true, so a false value after a show proves that Form_Load ran and saw the window
    // still hidden.
    static inline bool visibleDuringLoad = true;

    // At 15 twips per pixel, as the Twips test shows, this gives a client area of 200 by 100
    // pixels.
    CountingForm() { setClientSizeTwips(3000, 1500); }

protected:
    void Form_Load() override {
        ++loads;
        visibleDuringLoad = isVisible();
    }
    // cancel is an out parameter; setting it to true keeps the window open and registered.
    // UnloadCanBeCancelled counts on this.
    void Form_Unload(bool& cancel) override {
        ++unloads;
        cancel = refuse;
    }
};

class OtherForm : public FormBase {};

// A window that keeps its placement to itself, as the main window does.
class TopLeftForm : public FormBase {
protected:
    // Overriding placeOnLoad replaces the centring that FormBase applies at load.
    // WindowsCentreWhenLoadedUnlessTheyPlaceThemselves expects exactly 40, 30.
    void placeOnLoad() override { move(40, 30); }
};

// Two text boxes, a multi-line box and a button, in that tab order. The first box's
// leaving rule can refuse and take the focus back.
class FieldsForm : public FormBase {
public:
    // Default member initialisers run before the constructor body, so all four children exist
    // before placeTwips and the filter setup below use them.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QPlainTextEdit* notes = new QPlainTextEdit(this);
    QPushButton* button = new QPushButton("&Grava", this);
    // Holds "leave" and "click" in the order they happened. The tests compare it whole, so any
    // extra or missing entry fails.
    QStringList log;
    // When true, the filter puts the focus back in the first box as soon as it is left.
    // AccessKeyTakesTheFocusBeforeTheButtonActs then expects the click never to happen.
    bool refuseLeaving = false;

    FieldsForm() {
        setClientSizeTwips(6000, 3000);
        placeTwips(first, 120, 120, 2000, 300);
        placeTwips(second, 120, 600, 2000, 300);
        placeTwips(notes, 120, 1080, 2000, 900);
        placeTwips(button, 120, 2160, 1500, 375);
        // Only the first box is filtered, so only its focus-outs can reach the "leave" branch of
        // eventFilter.
        first->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this] { log << "click"; });
    }

protected:
    // isFieldFocusChange decides which FocusOut events count. The FocusLent test shows that focus
    // lent to a menu or to another window and then given back logs nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == first && event->type() == QEvent::FocusOut &&
            isFieldFocusChange(static_cast<QFocusEvent*>(event))) {
            log << "leave";
            if (refuseLeaving) first->setFocus();
        }
        // The base filter runs for every event, logged or not, so FormBase's own handling of the
        // first box stays in force.
        return FormBase::eventFilter(watched, event);
    }
};

// Two filled boxes and a list; Form_Load may put the focus in the second box. Entries
// into the boxes are logged as the windows' GotFocus rules see them.
class OpeningForm : public FormBase {
public:
    // Static because it must be set before Forms::show constructs the form. The test that sets it
    // restores false afterwards.
    static inline bool focusSecondOnLoad = false;
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QListWidget* list = new QListWidget(this);
    QStringList log;

    OpeningForm() {
        setClientSizeTwips(6000, 3000);
        placeTwips(first, 120, 120, 2000, 300);
        placeTwips(second, 120, 600, 2000, 300);
        placeTwips(list, 120, 1080, 2000, 1200);
        // These four lines are the default. listEnteredByTab replaces them when a test passes its
        // own lines.
        list->addItems({"001 Banco do Brasil", "104 Caixa", "237 Bradesco", "341 Itau"});
        first->installEventFilter(this);
        second->installEventFilter(this);
    }

protected:
    // Runs before the window is shown, so the focus set here decides which box gets the opening
    // entry and the selected text.
    void Form_Load() override {
        first->setText("3000");
        second->setText("Real");
        if (focusSecondOnLoad) second->setFocus();
    }
    // Only first and second carry this filter, so any FocusIn not on first is taken to be on
    // second.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && isFieldFocusChange(static_cast<QFocusEvent*>(event)))
            log << (watched == first ? "enter first" : "enter second");
        return FormBase::eventFilter(watched, event);
    }
};

class FormBaseTest : public ::testing::Test {
protected:
    // The statics keep their values across tests in the same process, so each test starts from
    // zero counts, no refusal and the true marker.
    void SetUp() override {
        CountingForm::loads = 0;
        CountingForm::unloads = 0;
        CountingForm::refuse = false;
        CountingForm::visibleDuringLoad = true;
    }
    void TearDown() override {
        // ModalHookRunsWhileTheWindowIsOpenAndItClosesAfter sets a hook that captures locals by
        // reference. Clearing it keeps a later modal show from calling into a finished test's
        // stack.
        FormBase::setModalHook({});
        closeAllWindows();
    }

    // A form shown, active and with the focus in its first box.
    FieldsForm* showFields() {
        // A repeat show would return the existing form, but TearDown closes all windows, so each
        // test gets a fresh one.
        auto* form = Forms::show<FieldsForm>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        form->first->setFocus();
        // Delivers the focus events queued by setFocus, so the form's filters have seen the entry
        // before the test acts.
        QCoreApplication::processEvents();
        return form;
    }

    // A form shown and active, its list entered by Tab from the box before it.
    static OpeningForm*
    listEnteredByTab(const QStringList& lines = {},
                     QAbstractItemView::SelectionMode mode = QAbstractItemView::ExtendedSelection) {
        auto* form = Forms::show<OpeningForm>();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
        // An empty list of lines keeps the four default bank lines.
        if (!lines.isEmpty()) {
            form->list->clear();
            form->list->addItems(lines);
        }
        // Set before the list is entered, because the entry line it shows may depend on the mode.
        form->list->setSelectionMode(mode);
        // The list follows second in the tab chain, so this Tab makes a keyboard entry into the
        // list from the box before it.
        form->second->setFocus();
        QTest::keyClick(form->second, Qt::Key_Tab);
        EXPECT_TRUE(form->list->hasFocus());
        return form;
    }

    // Another window is shown and active, then the form again.
    static void anotherWindowAndBack(FormBase* form) {
        // ASSERT in a void helper only returns from the helper; the calling test goes on, with the
        // failure already recorded.
        auto* other = Forms::show<OtherForm>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
    }
};

// A list's current line and its selected lines, top to bottom.
struct ListState {
    // -1 when the list has no current row, as QListWidget::currentRow reports.
    int current;
    QList<int> selected;
    // The defaulted comparison compares current and then the sorted rows, which lets EXPECT_EQ and
    // ASSERT_EQ take a ListState.
    bool operator==(const ListState&) const = default;
};

// selectedItems comes back in selection order, not row order, so the rows are sorted before two
// states can be compared. For example, rows picked as 3 then 1 become {1, 3}.
ListState stateOf(const QListWidget* list) {
    QList<int> selected;
    for (const QListWidgetItem* item : list->selectedItems())
        selected << list->row(item);
    std::sort(selected.begin(), selected.end());
    return {list->currentRow(), selected};
}

// gtest finds this overload by argument-dependent lookup and uses it to print a failing state as,
// for example, "current 0, selected { 0 }".
void PrintTo(const ListState& s, std::ostream* os) {
    *os << "current " << s.current << ", selected {";
    for (int row : s.selected)
        *os << ' ' << row;
    *os << " }";
}

TEST_F(FormBaseTest, ShowingAnOpenWindowBringsItForwardWithoutLoadingAgain) {
    EXPECT_FALSE(Forms::isLoaded<CountingForm>());
    // The first show both constructs the form and runs Form_Load, once, before the window becomes
    // visible.
    CountingForm* form = Forms::show<CountingForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(CountingForm::visibleDuringLoad) << "the load runs before the window shows";
    EXPECT_EQ(Forms::find<CountingForm>(), form);
    EXPECT_EQ(Forms::find<OtherForm>(), nullptr);

    OtherForm* other = Forms::show<OtherForm>();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other));
    // Minimising while another window is active sets up the case that the repeat show below must
    // undo: restore and activate without loading again.
    form->showMinimized();

    EXPECT_EQ(Forms::show<CountingForm>(), form);
    EXPECT_EQ(CountingForm::loads, 1);
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
}

TEST_F(FormBaseTest, ClosedWindowIsForgottenAndLoadsAnewOnNextShow) {
    // QPointer clears itself when the form is deleted, which lets the test tell removal from the
    // registry apart from actual destruction.
    QPointer<CountingForm> first = Forms::show<CountingForm>();
    EXPECT_TRUE(first->close());
    EXPECT_EQ(CountingForm::unloads, 1);
    // Forgotten at once, although destruction waits for the event loop.
    EXPECT_FALSE(Forms::isLoaded<CountingForm>());

    CountingForm* second = Forms::show<CountingForm>();
    EXPECT_NE(second, first.data());
    EXPECT_EQ(CountingForm::loads, 2);
    // Flushes the pending deleteLater so the first form is really destroyed before its pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(Forms::find<CountingForm>(), second);
}

TEST_F(FormBaseTest, LoadWithoutShowing) {
    // load constructs the form and runs its hook but does not show it. A later show reuses the
    // same object, so loads stays at 1.
    CountingForm* form = Forms::load<CountingForm>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Forms::show<CountingForm>(), form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(CountingForm::loads, 1);
}

TEST_F(FormBaseTest, UnloadCanBeCancelled) {
    CountingForm* form = Forms::show<CountingForm>();
    CountingForm::refuse = true;
    // The unload counts add up to 3 by the end: this refused unload, the refused one during the
    // first unloadAll, and the final one that succeeds.
    EXPECT_FALSE(Forms::unload<CountingForm>());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Forms::find<CountingForm>(), form);

    Forms::show<OtherForm>();
    // OtherForm still unloads during the refused unloadAll, so one refusal does not stop the other
    // windows from going.
    EXPECT_FALSE(Forms::unloadAll()) << "one window refused";
    EXPECT_FALSE(Forms::isLoaded<OtherForm>());
    EXPECT_TRUE(Forms::isLoaded<CountingForm>());

    CountingForm::refuse = false;
    EXPECT_TRUE(Forms::unloadAll());
    EXPECT_FALSE(Forms::isLoaded<CountingForm>());
    EXPECT_EQ(CountingForm::unloads, 3);
    EXPECT_EQ(CountingForm::loads, 1);
}

TEST_F(FormBaseTest, EndAllRunsNoUnloadHook) {
    QPointer<CountingForm> form = Forms::show<CountingForm>();
    CountingForm::refuse = true;
    // endAll bypasses Form_Unload. refuse is true, yet the window goes and unloads stays 0.
    Forms::endAll();
    EXPECT_FALSE(Forms::isLoaded<CountingForm>());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(CountingForm::unloads, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormBaseTest, ModalWindowWaitsUntilItHasClosed) {
    Forms::show<OtherForm>();
    const struct {
        const char* name;
        std::function<void(CountingForm*)> end;
        int unloads;
    } cases[] = {
        {"closed", [](CountingForm* form) { form->close(); }, 1},
        {"a refused close keeps it open",
         [](CountingForm* form) {
             CountingForm::refuse = true;
             EXPECT_FALSE(form->close());
             // A zero-delay timer fires inside the modal loop that the earlier close left running.
             // That second close is not refused, so this case ends with 2 unloads.
             QTimer::singleShot(0, form, [form] {
                 CountingForm::refuse = false;
                 form->close();
             });
         },
         2},
        {"ended with the program", [](CountingForm*) { Forms::endAll(); }, 0},
    };
    // The same form type is loaded fresh for each case; settle at the end of the loop lets the
    // previous modal window finish closing first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingForm::unloads = 0;
        CountingForm* form = Forms::load<CountingForm>();
        QWidget* modalWhileOpen = nullptr;
        // The timer runs within showModal's event loop, so activeModalWidget shows what is modal
        // while the window is open. Capturing by reference is sound because showModal blocks until
        // the window closes.
        QTimer::singleShot(0, form, [&] {
            modalWhileOpen = QApplication::activeModalWidget();
            c.end(form);
        });
        // Returns only after the window has closed, so the checks that follow see it already
        // unloaded.
        form->showModal();
        EXPECT_EQ(modalWhileOpen, form);
        EXPECT_FALSE(Forms::isLoaded<CountingForm>());
        EXPECT_EQ(CountingForm::unloads, c.unloads);
        settle();
    }
}

TEST_F(FormBaseTest, ModalHookRunsWhileTheWindowIsOpenAndItClosesAfter) {
    CountingForm* form = Forms::load<CountingForm>();
    bool sawItOpen = false;
    // The hook receives the form while it is open. Visible with ApplicationModal is the state the
    // test requires, and the window is gone once showModal returns.
    FormBase::setModalHook([&](FormBase& open) {
        sawItOpen = &open == form && open.isVisible() && open.windowModality() == Qt::ApplicationModal;
    });
    form->showModal();
    EXPECT_TRUE(sawItOpen);
    EXPECT_FALSE(Forms::isLoaded<CountingForm>());
    EXPECT_EQ(CountingForm::unloads, 1);
}

TEST(Twips, ConvertToNearestPixel) {
    const struct {
        int twips, pixels;
    } cases[] = {{0, 0},  {7, 0},   {8, 1},      {15, 1},     {22, 1},
                 {23, 2}, {119, 8}, {6165, 411}, {9000, 600}, {-8, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(twips(c.twips), c.pixels) << c.twips << " twips";
    // The reverse direction at the same scale: 640 times 15 is 9600.
    EXPECT_EQ(pixelsToTwips(640), 9600);
}

TEST_F(FormBaseTest, PlacementAndClientSizeInTwips) {
    FieldsForm form;
    EXPECT_EQ(form.size(), QSize(400, 200));
    // 120, 600, 2000, 300 twips
    EXPECT_EQ(form.second->geometry(), QRect(8, 40, 133, 20));
}

TEST_F(FormBaseTest, FixedSizeWindowHasNoMaximiseButton) {
    FieldsForm sizable;
    EXPECT_TRUE(sizable.windowFlags() & Qt::WindowMaximizeButtonHint);
    FieldsForm fixed;
    // The fixed size drops only the maximise button; the title, system menu, minimise and close
    // hints are all kept.
    fixed.setFixedClientSizeTwips(6000, 3000);
    const Qt::WindowFlags flags = fixed.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    for (Qt::WindowType kept : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
                                Qt::WindowCloseButtonHint})
        EXPECT_TRUE(flags & kept) << kept;
    EXPECT_TRUE(fixed.isWindow());
    EXPECT_EQ(fixed.size(), QSize(400, 200));
}

TEST(LoadPosition, CentredOrTopLeftOnANarrowScreen) {
    const QSize window(600, 411);
    const struct {
        const char* what;
        QRect screen;
        int topLeftUpTo;
        QPoint expected;
    } cases[] = {
        {"640 pixels are 9600 twips: top left", QRect(0, 0, 640, 480), 9600, QPoint(0, 0)},
        {"one pixel wider: centred", QRect(0, 0, 642, 480), 9600, QPoint(21, 34)},
        {"other windows always centre", QRect(0, 0, 640, 480), 0, QPoint(20, 34)},
        {"second screen", QRect(1024, 100, 800, 600), 9600, QPoint(1124, 194)},
        {"narrow second screen", QRect(1024, 100, 640, 480), 9600, QPoint(1024, 100)},
        {"window larger than the screen", QRect(0, 0, 500, 400), 0, QPoint(0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadPosition(c.screen, window, c.topLeftUpTo), c.expected) << c.what;
}

TEST_F(FormBaseTest, WindowsCentreWhenLoadedUnlessTheyPlaceThemselves) {
    CountingForm* form = Forms::show<CountingForm>();
    const QRect screen = form->screen()->geometry();
    // Centred on the size known at load; the frame comes with the first show.
    EXPECT_EQ(form->pos(), loadPosition(screen, form->size()));
    EXPECT_EQ(Forms::show<TopLeftForm>()->pos(), QPoint(40, 30));
}

TEST_F(FormBaseTest, EnterMovesToTheNextField) {
    FieldsForm* form = showFields();
    QTest::keyClick(form->first, Qt::Key_Return);
    EXPECT_TRUE(form->second->hasFocus());
    // Keypad Enter arrives as Key_Enter with KeypadModifier. It moves the focus just as Return
    // does.
    QTest::keyClick(form->second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(form->notes->hasFocus());

    // A multi-line box keeps Enter for its own line breaks.
    QTest::keyClicks(form->notes, "a");
    QTest::keyClick(form->notes, Qt::Key_Return);
    EXPECT_TRUE(form->notes->hasFocus());
    EXPECT_EQ(form->notes->toPlainText(), "a\n");

    // A focused button is pressed by Enter.
    form->button->setFocus();
    QTest::keyClick(form->button, Qt::Key_Return);
    // "leave" dates from the first Return, when the first box lost the focus to the second. The
    // click comes from Enter on the button, which keeps the focus.
    EXPECT_EQ(form->log, QStringList({"leave", "click"}));
    EXPECT_TRUE(form->button->hasFocus());
}

TEST_F(FormBaseTest, ControlSetToKeepEnterKeepsTheFocus) {
    FieldsForm* form = showFields();
    // Set per control: only the first box keeps Enter, while the other fields still move on.
    FormBase::setEnterMovesFocus(form->first, false);
    QTest::keyClick(form->first, Qt::Key_Return);
    EXPECT_TRUE(form->first->hasFocus());
    // Enter with a modifier is not the next-field key.
    FormBase::setEnterMovesFocus(form->first, true);
    // Turning the setting back on is not enough: Ctrl+Return still does not move the focus, so
    // only unmodified Enter moves it.
    QTest::keyClick(form->first, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(form->first->hasFocus());
}

TEST_F(FormBaseTest, TextBoxSelectsItsWholeTextOnEntry) {
    FieldsForm* form = showFields();
    form->second->setText("Banco do Brasil");
    const struct {
        const char* how;
        std::function<void()> enter;
    } ways[] = {
        {"Tab", [&] { QTest::keyClick(form->first, Qt::Key_Tab); }},
        {"Enter", [&] { QTest::keyClick(form->first, Qt::Key_Return); }},
        {"the program", [&] { form->second->setFocus(); }},
        {"a mouse click", [&] { QTest::mouseClick(form->second, Qt::LeftButton, {}, QPoint(30, 10)); }},
    };
    for (const auto& way : ways) {
        // Starting each way from the first box with no selection in the second means any selection
        // found must come from the entry itself.
        form->first->setFocus();
        form->second->deselect();
        way.enter();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form->second->hasFocus()) << way.how;
        EXPECT_EQ(form->second->selectedText(), "Banco do Brasil") << way.how;
    }

    // With select-all turned off, the same click leaves nothing selected.
    FormBase::setSelectAllOnEntry(form->second, false);
    form->first->setFocus();
    form->second->deselect();
    QTest::mouseClick(form->second, Qt::LeftButton, {}, QPoint(30, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->second->hasFocus());
    EXPECT_EQ(form->second->selectedText(), "");
}

TEST_F(FormBaseTest, FirstFocusOfAnOpeningWindowIsAnEntryAndItsReturnIsNot) {
    const struct {
        bool focusSecondOnLoad;
        const char* entry;
        const char* text;
    } cases[] = {
        {false, "enter first", "3000"},
        {true, "enter second", "Real"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        OpeningForm::focusSecondOnLoad = c.focusSecondOnLoad;
        auto* form = Forms::show<OpeningForm>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
        // The focus widget is read back from the application rather than assumed, so the test
        // proves which box Form_Load's choice actually focused.
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_EQ(box, c.focusSecondOnLoad ? form->second : form->first);
        EXPECT_EQ(form->log, QStringList{c.entry});
        EXPECT_EQ(box->selectedText(), c.text);
        // The text shown is selected, so typing replaces "3000" or "Real" with "45".
        QTest::keyClicks(box, "45");
        EXPECT_EQ(box->text(), "45") << "the typing replaces the value shown";

        // Coming back to the window after another one is no entry.
        box->deselect();
        auto* other = Forms::show<OtherForm>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(other));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(form->log, QStringList{c.entry});
        EXPECT_EQ(box->selectedText(), "");
        // Closing per case makes the next Forms::show build a new form, so Form_Load and the
        // opening entry run again.
        closeAllWindows();
    }
    OpeningForm::focusSecondOnLoad = false;
}

// The style draws the focus frame of a button or a list's line only for a window whose
// focus the keyboard moved; a form shows it whether the focus came by Enter, by the
// program, by a click or as the window opened.
TEST_F(FormBaseTest, TheControlWithTheFocusShowsIt) {
    FieldsForm* form = showFields();
    // Both HasFocus and KeyboardFocusChange must be set in the style option. The second flag is
    // the one a style needs before it draws the focus frame.
    const auto focusShown = [](QWidget* control) {
        QStyleOption option;
        option.initFrom(control);
        return control->hasFocus() && (option.state & QStyle::State_HasFocus) &&
               (option.state & QStyle::State_KeyboardFocusChange);
    };
    EXPECT_TRUE(focusShown(form->first)) << "as the window opened";
    // MouseFocusReason makes this focus change look like a click.
    form->button->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(focusShown(form->button)) << "by a click";
    form->first->setFocus();
    QTest::keyClick(form->first, Qt::Key_Return);
    EXPECT_TRUE(focusShown(form->second)) << "by Enter";
}

TEST_F(FormBaseTest, ListEnteredWithNoLineSelectedShowsItsFirstLineWhichDownSelects) {
    const struct {
        const char* how;
        QAbstractItemView::SelectionMode mode;
        int selectedBefore; // -1: none
        int currentOnEntry;
        Qt::Key key;
        int selectedAfterKey;
    } cases[] = {
        {"single, none selected, Down", QAbstractItemView::SingleSelection, -1, 0, Qt::Key_Down, 0},
        {"single, none selected, Up", QAbstractItemView::SingleSelection, -1, 0, Qt::Key_Up, 0},
        {"extended, none selected, Down", QAbstractItemView::ExtendedSelection, -1, 0, Qt::Key_Down, 0},
        {"single, first selected, Down", QAbstractItemView::SingleSelection, 0, 0, Qt::Key_Down, 1},
        {"single, second selected, Down", QAbstractItemView::SingleSelection, 1, 1, Qt::Key_Down, 2},
        {"extended, second selected, Up", QAbstractItemView::ExtendedSelection, 1, 1, Qt::Key_Up, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        auto* form = Forms::show<OpeningForm>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        settle();
        form->list->setSelectionMode(c.mode);
        // setCurrentRow with the default command also selects the row, so these cases start with
        // one line selected.
        if (c.selectedBefore >= 0) form->list->setCurrentRow(c.selectedBefore);
        // A line made current by the program and left unselected is no reason to start there.
        if (c.selectedBefore < 0) form->list->setCurrentRow(2, QItemSelectionModel::NoUpdate);
        // Both a keyboard entry and a programmatic focus must show the same entry line and leave
        // the selection count unchanged.
        for (const bool byTab : {true, false}) {
            SCOPED_TRACE(byTab ? "Tab" : "the program");
            form->first->setFocus();
            if (byTab) {
                QTest::keyClick(form->first, Qt::Key_Tab);
                QTest::keyClick(form->second, Qt::Key_Tab);
            } else {
                form->list->setFocus();
            }
            ASSERT_TRUE(form->list->hasFocus());
            EXPECT_EQ(form->list->currentRow(), c.currentOnEntry) << "the line that shows the focus";
            EXPECT_EQ(form->list->selectedItems().size(), c.selectedBefore < 0 ? 0 : 1);
        }
        QTest::keyClick(form->list, c.key);
        EXPECT_EQ(form->list->currentRow(), c.selectedAfterKey);
        ASSERT_EQ(form->list->selectedItems().size(), 1);
        EXPECT_EQ(form->list->row(form->list->selectedItems().first()), c.selectedAfterKey);
        // Only the first key is taken on the line the entry showed.
        QTest::keyClick(form->list, Qt::Key_Down);
        EXPECT_EQ(form->list->currentRow(), c.selectedAfterKey + 1);
        closeAllWindows();
    }
}

// The line the entry shows is no line chosen: whatever the first key, the list ends on
// the lines a list with no current line ends on with that key. Line 1 starts with "0" or
// with a blank, as do others below it, so that a search from line 1 would miss it.
TEST_F(FormBaseTest, FirstKeyOnTheEntryLineActsAsOnAListWithNoCurrentLine) {
    const QStringList lineSets[] = {
        {"001 Banco do Brasil", " 033 Santander", "041 Banrisul", " 104 Caixa", "237 Bradesco"},
        {" 001 Banco do Brasil", "033 Santander", " 041 Banrisul", "070 BRB", "104 Caixa"},
    };
    // The same lines in a list of no form, focused, its current line cleared.
    const auto plainListAfter = [](const QStringList& lines, QAbstractItemView::SelectionMode mode,
                                   const ListKey& key) {
        // The plain list runs Qt's own keyboard handling with no FormBase involved. Clearing its
        // current index gives the reference state that the form's entry must behave like.
        QListWidget plain;
        plain.addItems(lines);
        plain.setSelectionMode(mode);
        plain.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&plain));
        plain.setFocus(Qt::TabFocusReason);
        settle();
        plain.selectionModel()->clearCurrentIndex();
        key.click(&plain);
        settle();
        return stateOf(&plain);
    };
    // Every combination of selection mode, line set and first key is checked: 2 × 2 × the number
    // of keys in kFirstListKeys.
    for (const auto mode : {QAbstractItemView::SingleSelection, QAbstractItemView::ExtendedSelection}) {
        for (const QStringList& lines : lineSets) {
            for (const ListKey& key : kFirstListKeys) {
                SCOPED_TRACE(testing::Message()
                             << key.name << ", "
                             << (mode == QAbstractItemView::SingleSelection ? "single" : "extended")
                             << ", line 1 \"" << lines[0].toStdString() << '"');
                // The expected state is measured at run time from the plain list rather than
                // written down, so it follows whatever the installed Qt does with that key.
                const ListState expected = plainListAfter(lines, mode, key);
                OpeningForm* form = listEnteredByTab(lines, mode);
                // The entry line is current but unselected. This is the state the first key must
                // treat as no current line.
                ASSERT_EQ(stateOf(form->list), (ListState{0, {}})) << "the entry line";
                key.click(form->list);
                settle();
                EXPECT_EQ(stateOf(form->list), expected);
                closeAllWindows();
            }
        }
    }
}

// A modifier pressed alone may start a combination or a switch to another window, and a
// stay in another window is no entry: the entry line still shows after them, and Down
// then selects it. A list its first key left with no current line shows it again.
TEST_F(FormBaseTest, ModifierAloneOrAnotherWindowKeepsTheEntryLine) {
    // Pressed and released with no text (QTest's own table has no AltGr).
    const auto alone = [](Qt::Key key) {
        // Sending the key with empty text and no modifier makes it a bare modifier press that
        // types nothing.
        return [key](OpeningForm* form) {
            QTest::sendKeyEvent(QTest::Click, form->list, key, QString(), Qt::NoModifier);
        };
    };
    const struct {
        const char* what;
        std::function<void(OpeningForm*)> before;
    } cases[] = {
        {"Shift", alone(Qt::Key_Shift)},
        {"Ctrl", alone(Qt::Key_Control)},
        {"Alt", alone(Qt::Key_Alt)},
        {"AltGr", alone(Qt::Key_AltGr)},
        {"Meta", alone(Qt::Key_Meta)},
        {"Super", alone(Qt::Key_Super_L)},
        {"right Super", alone(Qt::Key_Super_R)},
        {"another window and back", [](OpeningForm* form) { anotherWindowAndBack(form); }},
        {"Alt, another window and back (Alt+Tab)",
         [](OpeningForm* form) {
             // Alt is held across the window switch. Its release is sent with AltModifier, as a
             // key that was down reports itself when released.
             QTest::sendKeyEvent(QTest::Press, form->list, Qt::Key_Alt, QString(), Qt::NoModifier);
             anotherWindowAndBack(form);
             QTest::sendKeyEvent(QTest::Release, form->list, Qt::Key_Alt, QString(), Qt::AltModifier);
         }},
        {"Space finding no line, another window and back",
         [](OpeningForm* form) {
             QTest::keyClick(form->list, Qt::Key_Space);
             // No line starts with a blank, so the type-ahead search leaves the list with no
             // current line and no selection.
             ASSERT_EQ(stateOf(form->list), (ListState{-1, {}}));
             // Long enough for the list's search to start anew rather than go on from " ".
             QTest::qWait(QApplication::keyboardInputInterval() + 50);
             anotherWindowAndBack(form);
         }},
    };
    // Two lines start with "0": a current line 1 would have a typed "0" skip it.
    const QStringList lines{"001 Banco do Brasil", "033 Santander", "104 Caixa"};
    for (const auto& c : cases) {
        for (const ListKey& key : {ListKey{"Down", Qt::Key_Down}, ListKey{"0", Qt::Key_0}}) {
            SCOPED_TRACE(testing::Message() << c.what << ", then " << key.name);
            OpeningForm* form = listEnteredByTab(lines);
            c.before(form);
            ASSERT_TRUE(form->list->hasFocus());
            EXPECT_EQ(stateOf(form->list), (ListState{0, {}})) << "the entry line still shows";
            key.click(form->list);
            // The first key selects the entry line itself.
            EXPECT_EQ(stateOf(form->list), (ListState{0, {0}}));
            // Only the first key acts from the entry line.
            QTest::keyClick(form->list, Qt::Key_Down);
            // The next Down then moves on normally to row 1.
            EXPECT_EQ(stateOf(form->list), (ListState{1, {1}}));
            closeAllWindows();
        }
    }
}

// Once the list has a line the operator put there, another window and back keeps it,
// even on line 1 unselected as the entry showed it: the next Down goes on from there.
// Ctrl+Space (or Ctrl+click) takes a line out of the selection and leaves it current.
TEST_F(FormBaseTest, ListReturnedToKeepsItsCurrentLine) {
    // visualItemRect is in viewport coordinates, so the click is sent to the viewport, at the
    // centre of the row.
    const auto clickLine = [](QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->item(row)).center());
    };
    const struct {
        const char* how;
        std::function<void(QListWidget*)> keep;
        int current;
    } cases[] = {
        {"Down, Down, Ctrl+Space",
         [](QListWidget* list) {
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Down);
             ListKey::ctrlSpace(list);
         },
         1},
        {"Down, Ctrl+Space",
         [](QListWidget* list) {
             QTest::keyClick(list, Qt::Key_Down);
             ListKey::ctrlSpace(list);
         },
         0},
        {"a click on line 1, a Ctrl+click on it",
         [clickLine](QListWidget* list) {
             clickLine(list, 0);
             // In the extended selection mode that listEnteredByTab uses by default, Ctrl+click on
             // the selected row deselects it and leaves it current.
             clickLine(list, 0, Qt::ControlModifier);
         },
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        OpeningForm* form = listEnteredByTab();
        c.keep(form->list);
        ASSERT_EQ(stateOf(form->list), (ListState{c.current, {}}));

        anotherWindowAndBack(form);
        ASSERT_TRUE(form->list->hasFocus());
        EXPECT_EQ(form->list->currentRow(), c.current);
        QTest::keyClick(form->list, Qt::Key_Down);
        EXPECT_EQ(stateOf(form->list), (ListState{c.current + 1, {c.current + 1}}));
        closeAllWindows();
    }
}

// A click below a list's lines chooses no line: a list with no current line keeps none,
// however the click came, and Down then takes line 1.
TEST_F(FormBaseTest, ClickBelowTheLinesLeavesNoLineForDownToPassOver) {
    const auto clickBelowTheLines = [](QListWidget* list) {
        // The point lies 4 pixels above the bottom of the viewport. The assert confirms that no
        // row lies there, so the click hits empty space.
        const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 4);
        ASSERT_FALSE(list->indexAt(below).isValid());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        settle();
    };
    const struct {
        const char* how;
        std::function<void(OpeningForm*)> leaveNoLine;
    } cases[] = {
        {"left by a click elsewhere, back by a click below its lines",
         [clickBelowTheLines](OpeningForm* form) {
             // Leaving the list by a click on the first box clears its entry line, which the next
             // check shows as { -1, {} }.
             QTest::mouseClick(form->first, Qt::LeftButton);
             settle();
             ASSERT_TRUE(form->first->hasFocus());
             EXPECT_EQ(stateOf(form->list), (ListState{-1, {}})) << "no line left current";
             clickBelowTheLines(form->list);
             ASSERT_TRUE(form->list->hasFocus());
         }},
        {"no current line, a click below its lines",
         [clickBelowTheLines](OpeningForm* form) {
             // Space finds no line, so the list already has no current line before the click.
             QTest::keyClick(form->list, Qt::Key_Space); // no line starts with a blank
             ASSERT_EQ(stateOf(form->list), (ListState{-1, {}}));
             clickBelowTheLines(form->list);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        OpeningForm* form = listEnteredByTab();
        c.leaveNoLine(form);
        EXPECT_EQ(stateOf(form->list), (ListState{-1, {}}));
        QTest::keyClick(form->list, Qt::Key_Down);
        // With no current line, Down takes row 0, not row 1.
        EXPECT_EQ(stateOf(form->list), (ListState{0, {0}}));
        closeAllWindows();
    }
}

// Focus lent and given back: the box keeps its caret and no entry rule runs.
TEST_F(FormBaseTest, FocusLentAndGivenBackIsNoEntry) {
    const struct {
        const char* lender;
        std::function<void(OpeningForm*)> lendAndGiveBack;
    } cases[] = {
        {"the menu bar's keys",
         [](OpeningForm* form) {
             ASSERT_TRUE(form->first->hasFocus());
             // openMenuByKey comes from the support helpers. Here it opens the menu whose key is
             // A, the "&Arquivo" menu added below.
             QWidget* menu = openMenuByKey(Qt::Key_A);
             ASSERT_TRUE(menu);
             QTest::keyClick(menu, Qt::Key_Escape);
             settle();
             // The first Escape closes the menu but leaves the menu bar holding the focus. A
             // second Escape sends it to the menu bar to give the focus back.
             ASSERT_NE(QApplication::focusWidget(), form->first) << "the menu bar holds the focus";
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"a menu item that opens a window",
         [](OpeningForm* form) {
             ASSERT_TRUE(form->first->hasFocus());
             QWidget* menu = openMenuByKey(Qt::Key_A);
             ASSERT_TRUE(menu);
             // O triggers "C&onfigurações", whose connected lambda shows OtherForm. That window is
             // then closed and the form is activated again.
             QTest::keyClick(menu, Qt::Key_O);
             auto* other = Forms::find<OtherForm>();
             ASSERT_TRUE(other);
             ASSERT_TRUE(QTest::qWaitForWindowActive(other));
             other->close();
             form->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(form));
         }},
        {"the window minimised and restored",
         [](OpeningForm* form) {
             form->showMinimized();
             auto* other = Forms::show<OtherForm>();
             ASSERT_TRUE(QTest::qWaitForWindowActive(other));
             // bringToFront is expected both to restore the minimised form and to activate it.
             form->bringToFront();
             ASSERT_TRUE(QTest::qWaitForWindowActive(form));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lender);
        auto* form = Forms::show<OpeningForm>();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        // The menu bar is parented to the form, so it goes when the form closes at the end of the
        // case.
        auto* menuBar = new QMenuBar(form);
        QMenu* menu = menuBar->addMenu("&Arquivo");
        QObject::connect(menu->addAction("C&onfigurações"), &QAction::triggered,
                         [] { Forms::show<OtherForm>(); });
        menuBar->show();
        settle();
        typeInto(form->first, "FULANO");
        // Clearing the log after typing means only the lending and giving back can add entries.
        form->log.clear();

        c.lendAndGiveBack(form);
        settle();
        ASSERT_EQ(QApplication::focusWidget(), form->first);
        EXPECT_EQ(form->first->selectedText(), "");
        EXPECT_TRUE(form->log.isEmpty()) << form->log.join(", ").toStdString();
        typeInto(form->first, "X");
        // "FULANOX" shows that the caret stayed at the end and that nothing was selected and
        // replaced on return.
        EXPECT_EQ(form->first->text(), "FULANOX");
        closeAllWindows();
    }
}

TEST_F(FormBaseTest, LengthLimitCutsProgramTextAndRefusesTyping) {
    FieldsForm* form = showFields();
    form->first->setMaxLength(3);
    // setText past the limit keeps the first three characters, and typing at the limit adds
    // nothing.
    form->first->setText("12345");
    EXPECT_EQ(form->first->text(), "123");
    form->first->setCursorPosition(3);
    QTest::keyClicks(form->first, "45");
    EXPECT_EQ(form->first->text(), "123");
    form->first->clear();
    QTest::keyClicks(form->first, "abcd");
    EXPECT_EQ(form->first->text(), "abc");
}

TEST_F(FormBaseTest, AccessKeyTakesTheFocusBeforeTheButtonActs) {
    const struct {
        bool refuseLeaving;
        QStringList log;
    } cases[] = {
        {false, {"leave", "click"}},
        {true, {"leave"}},
    };
    for (const auto& c : cases) {
        FieldsForm* form = showFields();
        form->refuseLeaving = c.refuseLeaving;
        // Alt+G matches the G in the button's "&Grava" text. The first box must lose the focus,
        // and may refuse to, before the button acts.
        QTest::keyClick(form->first, Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(form->log, c.log) << "refusing " << c.refuseLeaving;
        // The cast gives both branches of the conditional the same pointer type, as QLineEdit* and
        // QPushButton* have no common type there.
        QWidget* focused = c.refuseLeaving ? static_cast<QWidget*>(form->first) : form->button;
        EXPECT_EQ(QApplication::focusWidget(), focused) << "refusing " << c.refuseLeaving;
        // Ending without unload hooks and flushing the deferred deletes lets the next case's
        // showFields build a new form.
        Forms::endAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FormBaseTest, AccessKeyOfACheckBoxTicksIt) {
    FieldsForm* form = showFields();
    // Created after the form is already shown, so it needs its own show to become visible and able
    // to take the focus.
    auto* box = new QCheckBox("&Incluir", form);
    box->show();
    QTest::keyClick(form->first, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(form->log, QStringList({"leave"}));
}

} // namespace
