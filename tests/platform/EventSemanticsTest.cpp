// The desktop layer's event semantics, driven by real key and mouse events of the
// backend; written against the layer alone, so that every backend runs them.
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TPageControl.h"
#include "platform/TabOrder.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/UserInput.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A window with a page control of two pages (two edits and one edit), a button
// and a drop-down list; every event is logged.
struct Window {
    // Each control below is created with new and given a parent, and the struct itself never
    // deletes them.
    TForm form{Application};
    // Members are built in declaration order, so the form exists before the page control and each
    // page exists before the edits placed on it.
    TPageControl* pages = new TPageControl(&form);
    TTabSheet* first = new TTabSheet(pages);
    TTabSheet* second = new TTabSheet(pages);
    TEdit* a = new TEdit(first);
    TEdit* b = new TEdit(first);
    TEdit* onSecond = new TEdit(second);
    TButton* button = new TButton(&form);
    TComboBox* list = new TComboBox(&form);
    Log log;

    Window() {
        form.SetClientSize(400, 300);
        pages->SetBounds(0, 0, 400, 200);
        first->SetCaption(u"First");
        second->SetCaption(u"Second");
        a->SetBounds(10, 10, 100, 22);
        b->SetBounds(10, 40, 100, 22);
        onSecond->SetBounds(10, 10, 100, 22);
        button->SetBounds(10, 220, 80, 30);
        list->SetBounds(100, 220, 100, 22);
        list->SetItems({u"Deutsch", u"Englisch"});
        // b comes before a in the tab order although it stands below it.
        pages->SetTabOrder(0);
        button->SetTabOrder(1);
        list->SetTabOrder(2);
        b->SetTabOrder(0);
        a->SetTabOrder(1);
        onSecond->SetTabOrder(0);
        LinkTabChain(form);
        // The names are set so that each logged line can identify its sender.
        for (auto [control, name] : {std::pair<TComponent*, const char*>{pages, "pages"},
                                     {a, "a"},
                                     {b, "b"},
                                     {onSecond, "onSecond"},
                                     {button, "button"},
                                     {list, "list"}}) {
            control->SetName(name);
        }
        // logged makes a handler that appends the event word and the sender's name, for example
        // "exit b".
        auto logged = [this](const char* what) {
            return [this, what](TObject* sender) { log.push_back(what + (" " + sender->Name())); };
        };
        for (TEdit* edit : {a, b, onSecond}) {
            edit->OnExit = logged("exit");
        }
        button->OnClick = logged("click");
        list->OnChange = logged("change");
        // The page change logs the new index and whether that page is already visible, for example
        // "selected 1 visible 1", so a test can check that the page was shown before the handler
        // ran.
        pages->OnChange = [this](TObject*) {
            log.push_back("selected " + std::to_string(pages->TabIndex()) + " visible " +
                          std::to_string(pages->Pages(pages->TabIndex())->Visible()));
        };
    }

    // The focus on control, nothing logged yet.
    void Focus(TWinControl& control) {
        control.SetFocus();
        // The focus may reach the control only after further events, so this waits until it really
        // holds the focus, then clears the log so that setup events are not counted.
        ASSERT_TRUE(user::WaitFor([&] { return user::Focused() == &control; }));
        log.clear();
    }
};

class EventSemantics : public testing::Test {
protected:
    // Every fixture test starts with the window shown and active, so the simulated key and mouse
    // events go to it.
    void SetUp() override { ASSERT_TRUE(user::ShowActive(window.form)); }

    Window window;
};

TEST_F(EventSemantics, EditExitFiresWhenTabMovesTheFocus) {
    window.Focus(*window.b);
    user::Press(user::Key::Tab);
    // b comes first in the tab order, so Tab moves the focus to a even though a stands above b.
    EXPECT_EQ(window.log, Log{"exit b"});
    EXPECT_EQ(user::Focused(), window.a);
    window.log.clear();
    // Shift+Tab moves back through the same order.
    user::Press(user::Key::Tab, user::Shift);
    EXPECT_EQ(window.log, Log{"exit a"});
    EXPECT_EQ(user::Focused(), window.b);
}

TEST_F(EventSemantics, EditExitFiresBeforeTheClickedControlsOwnEvent) {
    window.Focus(*window.a);
    user::Click(*window.button);
    // The field's exit is logged before the button's own click.
    EXPECT_EQ(window.log, (Log{"exit a", "click button"}));
    EXPECT_EQ(user::Focused(), window.button);
    window.Focus(*window.a);
    user::Click(*window.b);
    // Clicking another field logs only the exit, because edits log no click.
    EXPECT_EQ(window.log, Log{"exit a"});
    EXPECT_EQ(user::Focused(), window.b);
}

TEST_F(EventSemantics, EditExitDoesNotFireWhenAPopupOpens) {
    window.Focus(*window.a);
    // Opening and closing a popup leaves the field focused and fires no exit.
    ASSERT_TRUE(user::OpenAndClosePopup(window.form));
    EXPECT_EQ(user::Focused(), window.a);
    EXPECT_EQ(window.log, Log{});
}

TEST_F(EventSemantics, PageChangeByClickFiresOnceTheNewPageIsVisibleAfterTheFieldsExit) {
    window.Focus(*window.a);
    user::ClickPageButton(*window.pages, 1);
    // The field's exit comes first, and the new page is already visible when the change fires.
    EXPECT_EQ(window.log, (Log{"exit a", "selected 1 visible 1"}));
}

TEST_F(EventSemantics, PageChangeFiresOnTheKeyboardButNotFromCode) {
    // Setting the index from code fires no change, in either direction.
    window.pages->SetTabIndex(1);
    window.pages->SetTabIndex(0);
    EXPECT_EQ(window.log, Log{});
    window.Focus(*window.pages);
    // With the focus on the tabs, Right selects the next page, and that change does fire.
    user::Press(user::Key::Right);
    EXPECT_EQ(window.log, Log{"selected 1 visible 1"});
}

// However the user turns the page with the focus in a field, the field's exit comes
// first and still sees the old page, as with a click on a page button.
TEST_F(EventSemantics, EveryPageChangeByTheUserLetsTheFieldLeaveItsOwnPageFirst) {
    // These handlers replace the plain exit log and also record the page selected at exit time;
    // "on 0" shows the exit ran before the page turned.
    for (TEdit* edit : {window.a, window.onSecond}) {
        edit->OnExit = [this](TObject* sender) {
            window.log.push_back("exit " + sender->Name() + " on " +
                                 std::to_string(window.pages->TabIndex()));
        };
    }
    struct Gesture {
        const char* name;
        std::function<void()> forward, back;
    };
    // Each gesture has a forward move from page 0 to page 1 and a move back; the wheel gesture
    // rolls over the page buttons.
    const Gesture gestures[] = {
        {"Ctrl+Tab", [] { user::Press(user::Key::Tab, user::Control); },
         [] { user::Press(user::Key::Tab, user::Control | user::Shift); }},
        {"Ctrl+Page Down", [] { user::Press(user::Key::PageDown, user::Control); },
         [] { user::Press(user::Key::PageUp, user::Control); }},
        {"wheel", [this] { user::WheelOverPageButtons(*window.pages, true); },
         [this] { user::WheelOverPageButtons(*window.pages, false); }},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        window.pages->SetTabIndex(0);
        window.Focus(*window.a);
        gesture.forward();
        EXPECT_EQ(window.log, (Log{"exit a on 0", "selected 1 visible 1"}));
        window.Focus(*window.onSecond);
        gesture.back();
        // On the way back, the second page's field exits while page 1 is still selected.
        EXPECT_EQ(window.log, (Log{"exit onSecond on 1", "selected 0 visible 1"}));
    }
}

TEST_F(EventSemantics, EnterPressesTheFocusedButtonButNotFromAField) {
    // With no modifier the main Return key is pressed, and with the keypad modifier the Enter key;
    // both must behave alike.
    for (int modifiers : {int(user::None), int(user::Keypad)}) {
        SCOPED_TRACE(modifiers);
        window.Focus(*window.button);
        user::Press(modifiers ? user::Key::Enter : user::Key::Return, modifiers);
        EXPECT_EQ(window.log, Log{"click button"});
        window.Focus(*window.a);
        user::Press(modifiers ? user::Key::Enter : user::Key::Return, modifiers);
        // From a field, Enter clicks nothing and the focus stays put.
        EXPECT_EQ(window.log, Log{});
        EXPECT_EQ(user::Focused(), window.a);
    }
}

// Adding pages selects the first one, index 0, without firing OnChange.
TEST(PageControl, AddingPagesFiresNoPageChange) {
    TForm form(Application);
    auto* pages = new TPageControl(&form);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    new TTabSheet(pages);
    new TTabSheet(pages);
    EXPECT_EQ(pages->TabIndex(), 0);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(changes, 0);
}

TEST(PageControl, APageDestroyedLeavesThePageControl) {
    TForm form(Application);
    auto* pages = new TPageControl(&form);
    auto* first = new TTabSheet(pages);
    auto* second = new TTabSheet(pages);
    // Deleting a page removes it from the control, and each page after it moves down one index.
    delete first;
    ASSERT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->Pages(0), second);
    EXPECT_EQ(second->PageIndex(), 0);
}

// The selected page stays selected when another goes; when it goes itself, the page
// after it takes its place, or the one before when it was the last. Nothing fires,
// and only the selected page is shown.
TEST(PageControl, APageDestroyedLeavesTheSelectionOnTheSamePageOrTheOneInItsPlace) {
    // For example {1,1,2}: the middle page is selected and destroyed, so the page made third takes
    // over at index 1. With {2,2,1} the last page goes, so the one before it is selected.
    struct Case {
        int selected, destroyed, thenSelected; // places among the three pages made
    };
    for (const Case& test :
         {Case{0, 2, 0}, Case{2, 0, 2}, Case{1, 1, 2}, Case{0, 0, 1}, Case{2, 2, 1}}) {
        SCOPED_TRACE(testing::Message() << "page " << test.destroyed << " destroyed while page "
                                        << test.selected << " is selected");
        TForm form(Application);
        form.SetClientSize(300, 200);
        auto* pages = new TPageControl(&form);
        pages->SetBounds(0, 0, 300, 200);
        const std::vector<String> captions{u"One", u"Two", u"Three"};
        std::vector<TTabSheet*> made;
        for (const String& caption : captions) {
            made.push_back(new TTabSheet(pages));
            made.back()->SetCaption(caption);
        }
        int changes = 0;
        pages->OnChange = [&](TObject*) { ++changes; };
        ASSERT_TRUE(user::ShowActive(form));
        // The page is selected from code after the form is shown, so OnChange does not count it.
        pages->SetTabIndex(test.selected);

        // made keeps the order of creation while the indexes shift after the delete, so the
        // expected page is compared by its current PageIndex.
        delete made[static_cast<std::size_t>(test.destroyed)];
        TTabSheet* expected = made[static_cast<std::size_t>(test.thenSelected)];
        ASSERT_EQ(pages->PageCount(), 2);
        EXPECT_EQ(pages->TabIndex(), expected->PageIndex());
        for (int index = 0; index < pages->PageCount(); ++index) {
            TTabSheet* page = pages->Pages(index);
            EXPECT_EQ(page->Visible(), page == expected) << index;
            // Each page keeps its own button.
            const auto place = std::find(made.begin(), made.end(), page) - made.begin();
            EXPECT_EQ(page->Caption(), captions[static_cast<std::size_t>(place)]) << index;
        }
        EXPECT_EQ(changes, 0);

        // Index 1 is deleted before index 0 because deleting a page shifts the indexes of those
        // after it.
        delete pages->Pages(1);
        delete pages->Pages(0);
        EXPECT_EQ(pages->TabIndex(), -1) << "no page left, none selected";
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(EventSemantics, ListChangeFiresOnTheUsersSelectionOnly) {
    // Changing the item index from code fires no OnChange.
    window.list->SetItemIndex(1);
    window.list->SetItemIndex(0);
    EXPECT_EQ(window.log, Log{});
    window.Focus(*window.list);
    // Down in the focused list selects the next item, a user change that fires once.
    user::Press(user::Key::Down);
    EXPECT_EQ(window.log, Log{"change list"});
    EXPECT_EQ(window.list->ItemIndex(), 1);
}

TEST_F(EventSemantics, TabVisitsTheVisiblePageInTabOrderThenTheWindow) {
    window.Focus(*window.pages);
    for (TWinControl* next :
         std::vector<TWinControl*>{window.b, window.a, window.button, window.list, window.pages}) {
        user::Press(user::Key::Tab);
        EXPECT_EQ(user::Focused(), next) << (user::Focused() ? user::Focused()->Name() : "none");
    }
}

// The handlers are set only after the focus is in a, and destroying the window at the end of the
// block must fire neither an exit nor a page change.
TEST(Destruction, DestroyingAWindowWithTheFocusInAFieldFiresNoHandler) {
    int events = 0;
    {
        Window window;
        ASSERT_TRUE(user::ShowActive(window.form));
        window.Focus(*window.a);
        for (TEdit* edit : {window.a, window.b, window.onSecond}) {
            edit->OnExit = [&](TObject*) { ++events; };
        }
        window.pages->OnChange = [&](TObject*) { ++events; };
    }
    EXPECT_EQ(events, 0);
}

TEST(TabStop, AFieldWithoutATabStopTakesAClickButNotTabAndKeepsItsReadOnlyText) {
    Window window;
    // b is read-only and has no tab stop, so Tab from the tabs skips it and lands on a, while a
    // click still focuses it.
    window.b->SetTabStop(false);
    window.b->SetReadOnly(true);
    window.b->SetText(u"fixed");
    ASSERT_TRUE(user::ShowActive(window.form));
    window.Focus(*window.pages);
    user::Press(user::Key::Tab);
    EXPECT_EQ(user::Focused(), window.a);
    user::Click(*window.b);
    EXPECT_EQ(user::Focused(), window.b);
    user::Type(u"typed");
    // Backspace and Delete are tried as well as typing, since each could change the text.
    user::Press(user::Key::Backspace);
    user::Press(user::Key::Delete);
    EXPECT_EQ(window.b->Text(), String(u"fixed"));
}

struct ThrownCase {
    const char* name;
    std::function<void()> thrower;
    std::string message;
};

// PrintTo lets gtest show a case by its name instead of the raw bytes of the struct.
void PrintTo(const ThrownCase& thrown, std::ostream* out) {
    *out << thrown.name;
}

class HandlerError : public testing::TestWithParam<ThrownCase> {};

// Each click throws from the handler; the second click shows that the event loop carried on after
// the first error box.
TEST_P(HandlerError, IsShownInTheErrorBoxAndTheProgramGoesOn) {
    Window window;
    ErrorBoxRecorder errors;
    int clicks = 0;
    window.button->OnClick = [&](TObject*) {
        ++clicks;
        GetParam().thrower();
    };
    ASSERT_TRUE(user::ShowActive(window.form));
    user::Click(*window.button);
    user::Click(*window.button);
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(errors.shown.size(), 2u);
    // The box carries the application's title, and that title must not be empty.
    EXPECT_EQ(errors.shown[0].caption, Application->Title());
    EXPECT_FALSE(Application->Title().IsEmpty());
    EXPECT_EQ(errors.shown[0].text, String::FromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Thrown, HandlerError,
    testing::Values(
        ThrownCase{"Exception", [] { throw Exception("Die Datei ist schreibgeschützt"); },
                   "Die Datei ist schreibgeschützt"},
        ThrownCase{"StandardException", [] { throw std::runtime_error("bad thing"); }, "bad thing"},
        ThrownCase{"AnyOtherObject", [] { throw 42; }, ""}),
    [](const testing::TestParamInfo<ThrownCase>& info) { return std::string(info.param.name); });

TEST_F(EventSemantics, AnErrorInOnExitStillMovesTheFocus) {
    ErrorBoxRecorder errors;
    // The exit handler throws, yet Tab still moves the focus to a, and exactly one box is shown.
    window.b->OnExit = [](TObject*) { throw Exception("exit failed"); };
    window.Focus(*window.b);
    user::Press(user::Key::Tab);
    EXPECT_EQ(user::Focused(), window.a);
    ASSERT_EQ(errors.shown.size(), 1u);
    EXPECT_EQ(errors.shown[0].text, String(u"exit failed"));
}

TEST_F(EventSemantics, CloseIsStoppedByAnErrorOrByCaNone) {
    ErrorBoxRecorder errors;
    // A throwing OnClose keeps the form open and shows the error in a box.
    window.form.OnClose = [](TObject*, TCloseAction&) { throw Exception("save failed"); };
    window.form.Close();
    EXPECT_TRUE(window.form.Visible());
    EXPECT_EQ(errors.shown.size(), 1u);
    // caNone stops the close without any error box.
    window.form.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
    window.form.Close();
    EXPECT_TRUE(window.form.Visible());
    // preset starts as caNone so the test can see the action Close passes in, which is caHide, and
    // leaving that action unchanged hides the form.
    TCloseAction preset = TCloseAction::caNone;
    window.form.OnClose = [&](TObject*, TCloseAction& action) { preset = action; };
    window.form.Close();
    EXPECT_FALSE(window.form.Visible());
    EXPECT_EQ(preset, TCloseAction::caHide);
    // Only the throwing handler showed an error.
    EXPECT_EQ(errors.shown.size(), 1u);
}

} // namespace
