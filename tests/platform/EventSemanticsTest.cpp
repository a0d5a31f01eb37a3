// The platform's event semantics, driven by real key and mouse events on Qt's
// offscreen platform.
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TPageControl.h"
#include "platform/TabOrder.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/QtTestMain.h"

#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <stdexcept>

namespace {

// Logs the focus arriving at the controls it watches.
class FocusInLog : public QObject {
public:
    explicit FocusInLog(QStringList& log) : log_(log) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            log_ << "focus " + watched->objectName();
        }
        return false;
    }

private:
    QStringList& log_;
};

// A window with a page control of two pages (two edits and one edit), a
// button, and a drop-down list; every event is logged.
struct Window {
    TForm form{Application};
    TPageControl* pages = new TPageControl(&form);
    TTabSheet* first = new TTabSheet(pages);
    TTabSheet* second = new TTabSheet(pages);
    TEdit* a = new TEdit(first);
    TEdit* b = new TEdit(first);
    TEdit* onSecond = new TEdit(second);
    TButton* button = new TButton(&form);
    TComboBox* list = new TComboBox(&form);
    QStringList log;
    FocusInLog focusLog{log};

    Window() {
        form.SetClientSize(400, 300);
        pages->setGeometry(0, 0, 400, 200);
        first->SetCaption("First");
        second->SetCaption("Second");
        a->move(10, 10);
        b->move(10, 40);
        onSecond->move(10, 10);
        button->setGeometry(10, 220, 80, 30);
        list->setGeometry(100, 220, 100, 22);
        list->SetItems({"Deutsch", "Englisch"});
        // b comes before a in the tab order although it stands below it.
        SetTabOrder(*pages, 0);
        SetTabOrder(*button, 1);
        SetTabOrder(*list, 2);
        SetTabOrder(*b, 0);
        SetTabOrder(*a, 1);
        SetTabOrder(*onSecond, 0);
        LinkTabChain(form);
        for (QWidget* control :
             std::initializer_list<QWidget*>{pages->PageButtons(), a, b, onSecond, button, list}) {
            control->installEventFilter(&focusLog);
        }
        auto logged = [this](const char* what) {
            return [this, what](TObject* sender) { log << what + (" " + sender->objectName()); };
        };
        pages->setObjectName("pages");
        pages->PageButtons()->setObjectName("pageButtons");
        a->setObjectName("a");
        b->setObjectName("b");
        onSecond->setObjectName("onSecond");
        button->setObjectName("button");
        list->setObjectName("list");
        for (TEdit* edit : {a, b, onSecond}) {
            edit->OnExit = logged("exit");
        }
        button->OnClick = logged("click");
        list->OnChange = logged("change");
        pages->OnChange = [this](TObject*) {
            log << QString("selected %1 visible %2")
                       .arg(pages->TabIndex())
                       .arg(pages->widget(pages->TabIndex())->isVisible());
        };
    }

    bool Show() {
        form.show();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }

    void Focus(QWidget* control) {
        control->setFocus(Qt::OtherFocusReason);
        log.clear();
    }
};

} // namespace

class EventSemanticsTest : public QObject {
    Q_OBJECT

private slots:
    void editExitFiresWhenTabMovesTheFocus() {
        Window window;
        QVERIFY(window.Show());
        window.Focus(window.b);
        QTest::keyClick(window.b, Qt::Key_Tab);
        QCOMPARE(window.log, QStringList({"exit b", "focus a"}));
        window.log.clear();
        QTest::keyClick(window.a, Qt::Key_Backtab);
        QCOMPARE(window.log, QStringList({"exit a", "focus b"}));
    }

    void editExitFiresBeforeTheClickedControlsOwnEvent() {
        Window window;
        QVERIFY(window.Show());
        window.Focus(window.a);
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCOMPARE(window.log, QStringList({"exit a", "focus button", "click button"}));
        window.Focus(window.a);
        QTest::mouseClick(window.b, Qt::LeftButton);
        QCOMPARE(window.log, QStringList({"exit a", "focus b"}));
    }

    void editExitDoesNotFireWhenAPopupOpens() {
        Window window;
        QVERIFY(window.Show());
        window.Focus(window.a);
        QMenu menu;
        menu.addAction("item");
        menu.popup(window.form.mapToGlobal(QPoint(50, 50)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.close();
        QTRY_COMPARE(QApplication::focusWidget(), window.a);
        QCOMPARE(window.log.filter("exit"), QStringList());
    }

    void pageChangeFiresOnAClickOnceTheNewPageIsVisible() {
        Window window;
        QVERIFY(window.Show());
        window.Focus(window.a);
        QTabBar* buttons = window.pages->tabBar();
        QTest::mouseClick(buttons, Qt::LeftButton, {}, buttons->tabRect(1).center());
        QCOMPARE(window.log.first(), QString("exit a"));
        QVERIFY(window.log.contains("selected 1 visible 1"));
        QCOMPARE(window.log.filter("selected").size(), 1);
    }

    void pageChangeFiresOnTheKeyboardButNotFromCode() {
        Window window;
        QVERIFY(window.Show());
        window.pages->SetTabIndex(1);
        window.pages->SetTabIndex(0);
        QCOMPARE(window.log.filter("selected"), QStringList());
        window.Focus(window.pages->PageButtons());
        QTest::keyClick(window.pages->PageButtons(), Qt::Key_Right);
        QCOMPARE(window.log, QStringList({"selected 1 visible 1"}));
    }

    void addingPagesFiresNoPageChange() {
        TForm form(Application);
        TPageControl pages(&form);
        int changes = 0;
        pages.OnChange = [&](TObject*) { ++changes; };
        new TTabSheet(&pages);
        new TTabSheet(&pages);
        QCOMPARE(pages.TabIndex(), 0);
        QCOMPARE(changes, 0);
    }

    void listChangeFiresOnTheUsersSelectionOnly() {
        Window window;
        QVERIFY(window.Show());
        window.list->SetItemIndex(1);
        window.list->SetItemIndex(0);
        QCOMPARE(window.log.filter("change"), QStringList());
        window.Focus(window.list);
        QTest::keyClick(window.list, Qt::Key_Down);
        QCOMPARE(window.log, QStringList({"change list"}));
        QCOMPARE(window.list->ItemIndex(), 1);
    }

    void tabVisitsTheVisiblePageInTabOrderThenTheWindow() {
        Window window;
        QVERIFY(window.Show());
        window.Focus(window.pages->PageButtons());
        const QList<QWidget*> expected{window.b, window.a, window.button, window.list,
                                       window.pages->PageButtons()};
        for (QWidget* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void fieldWithoutTabStopTakesAClickButNotTab() {
        Window window;
        window.b->SetTabStop(false);
        window.b->SetReadOnly(true);
        window.b->SetText("fixed");
        QVERIFY(window.Show());
        window.Focus(window.pages->PageButtons());
        QTest::keyClick(window.pages->PageButtons(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.a);
        QTest::mouseClick(window.b, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.b);
        QTest::keyClicks(window.b, "typed");
        QTest::keyClick(window.b, Qt::Key_Backspace);
        QTest::keyClick(window.b, Qt::Key_Delete);
        QCOMPARE(window.b->Text(), QString("fixed"));
    }

    void handlerErrorIsShownAndTheProgramGoesOn_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("Exception") << 0 << "Die Datei ist schreibgeschützt";
        QTest::newRow("standard exception") << 1 << "bad thing";
        QTest::newRow("any other object") << 2 << "";
    }

    void handlerErrorIsShownAndTheProgramGoesOn() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Window window;
        ErrorBoxRecorder errors;
        int clicks = 0;
        window.button->OnClick = [&](TObject*) {
            ++clicks;
            if (kind == 0) {
                throw Exception(text.toStdString());
            }
            if (kind == 1) {
                throw std::runtime_error(text.toStdString());
            }
            throw 42;
        };
        QVERIFY(window.Show());
        QTest::mouseClick(window.button, Qt::LeftButton);
        QTest::mouseClick(window.button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(errors.shown.size(), 2u);
        QCOMPARE(errors.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(errors.shown[0].caption, Application->Title());
        QVERIFY(!Application->Title().isEmpty());
        QCOMPARE(errors.shown[0].text, text);
    }

    void errorInOnExitStillMovesTheFocus() {
        Window window;
        ErrorBoxRecorder errors;
        window.b->OnExit = [](TObject*) { throw Exception("exit failed"); };
        QVERIFY(window.Show());
        window.Focus(window.b);
        QTest::keyClick(window.b, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.a);
        QCOMPARE(errors.shown.size(), 1u);
        QCOMPARE(errors.shown[0].text, QString("exit failed"));
    }

    void closeIsStoppedByAnErrorOrByCaNone() {
        Window window;
        ErrorBoxRecorder errors;
        QVERIFY(window.Show());
        window.form.OnClose = [](TObject*, TCloseAction&) { throw Exception("save failed"); };
        window.form.close();
        QVERIFY(window.form.isVisible());
        QCOMPARE(errors.shown.size(), 1u);
        window.form.OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caNone; };
        window.form.close();
        QVERIFY(window.form.isVisible());
        TCloseAction preset = TCloseAction::caNone;
        window.form.OnClose = [&](TObject*, TCloseAction& action) { preset = action; };
        window.form.close();
        QVERIFY(!window.form.isVisible());
        QVERIFY(preset == TCloseAction::caHide);
        QCOMPARE(errors.shown.size(), 1u);
    }
};

TESSAREL_QTEST_MAIN(EventSemanticsTest)
#include "EventSemanticsTest.moc"
