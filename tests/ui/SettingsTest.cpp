// Where the window opens and what closing it leaves in the settings file, with real
// frames under a window manager and closes sent through the X server.
#include "platform/qt/Native.h"
#include "settings/IniFileUpdate.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporarySettingsFolder.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/DeleteWindowMessage.h"
#include "tests/support/qt/QtTestMain.h"
#include "ui/Unit1.h"

#include <QElapsedTimer>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kWaitMs = 20000;

using tessarel::testing::ReadBytes;
using tessarel::testing::WriteBytes;

// Builds the exact error text the tests expect for a settings file at path that cannot be written;
// the recorded box text is compared with it byte for byte, so its wording must match what the
// program shows.
String WriteError(const std::string& path) {
    return String::FromUtf8("In " + path + " kann nicht geschrieben werden");
}

// Returns false if the native widget is not mapped and exposed within kWaitMs, so the caller's
// QVERIFY fails instead of reading the geometry of a window that is not on screen yet.
bool Show() {
    Form1->Show();
    return QTest::qWaitForWindowExposed(&NativeWidget(*Form1), kWaitMs);
}

// Top-left corner of the frame, window manager decoration included, in screen coordinates; the
// tests compare it with the Left and Top values of the settings file.
QPoint FramePlace() {
    return NativeWidget(*Form1).frameGeometry().topLeft();
}

// Closes Form1 as the window manager's close button does and waits until the close
// is done with: the window gone, or the error box shown once more.
bool CloseLikeThePerson(const ErrorBoxRecorder& errors) {
    // The count is taken before sending, so a refused close is recognised by one more recorded box
    // rather than by any box at all; this matters when a test closes several times in a row.
    const std::size_t shownBefore = errors.shown.size();
    SendDeleteWindow(*Form1);
    // Either outcome ends the wait and the caller then checks which one it was; false only after
    // kWaitMs with neither.
    return QTest::qWaitFor([&] { return !Form1->Visible() || errors.shown.size() > shownBefore; },
                           kWaitMs);
}

// Another program's lock on the settings folder, held by a child process until Release
// or for holdMs, whichever comes first, so that a close that waited for ever would still
// end the test.
class FolderHeldByAnotherProcess {
public:
    // ready carries one byte from child to parent, 1 if the child got the exclusive lock and 0 if
    // not; release_ is never written, and closing its write end makes the child's poll see end of
    // file.
    FolderHeldByAnotherProcess(const std::string& folder, int holdMs) {
        int ready[2];
        // Without both pipes no child is forked and held_ stays false, so the test fails on Held()
        // instead of running without a lock.
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) {
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);
            // LOCK_EX without LOCK_NB blocks until any other holder of the folder's lock lets go.
            const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            const char locked = descriptor >= 0 && ::flock(descriptor, LOCK_EX) == 0 ? 1 : 0;
            // The result is not needed: a failed write shows in the parent as a failed read, so
            // held_ stays false.
            [[maybe_unused]] const ssize_t told = ::write(ready[1], &locked, 1);
            // Waits until the parent closes its end of release_ or holdMs pass; _exit then closes
            // the last descriptor and with it drops the lock, without running destructors
            // inherited from the parent.
            pollfd released{release_[0], POLLIN, 0};
            ::poll(&released, 1, holdMs);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        // Blocks until the child has tried the lock, so the folder is really held when the
        // constructor returns; a failed fork leaves child_ at -1 and held_ false.
        char locked = 0;
        held_ = child_ > 0 && ::read(ready[0], &locked, 1) == 1 && locked == 1;
        ::close(ready[0]);
    }
    // A test that fails early through QVERIFY still wakes and reaps the child here.
    ~FolderHeldByAnotherProcess() { Release(); }
    FolderHeldByAnotherProcess(const FolderHeldByAnotherProcess&) = delete;
    FolderHeldByAnotherProcess& operator=(const FolderHeldByAnotherProcess&) = delete;

    bool Held() const { return held_; }

    // waitpid makes the lock gone by the time Release returns, and child_ = -1 turns a second
    // call, as from the destructor after an explicit Release, into a no-op.
    void Release() {
        if (child_ > 0) {
            ::close(release_[1]);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

private:
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // The first form made stays the main form, whose close would end the program;
    // every window under test is made after it.
    void initTestCase() {
        TForm* mainForm = nullptr;
        Application->CreateForm(mainForm);
    }

    // Tests that end with a refused close leave the window visible; hiding it lets the next test's
    // Show start from a hidden window.
    void cleanup() {
        if (Form1) {
            Form1->Hide();
        }
    }

    // Without a file the defaults are Top 100, Left 100 and language index 1, and the file is made
    // by the close, not by the start.
    void firstStartWithoutFileOpensAt100And100InEnglish() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QCOMPARE(LanguageIndex, 1);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 1);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(100, 100), kWaitMs);
        QVERIFY(!std::filesystem::exists(folder.SettingsFile()));

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        // Written with CRLF line ends, section Form before App and Top before Left.
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=100\r\nLeft=100\r\n[App]\r\nSprache=1\r\n"));
        QCOMPARE(errors.shown.size(), 0u);
    }

    // Columns are the file's bytes and the top, left and language index expected after start; an
    // empty or non-numeric Top falls back to 100 while Left keeps its value.
    void startTakesTheFilesValues_data() {
        QTest::addColumn<std::string>("file");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("language");
        QTest::newRow("all three")
            << std::string("[Form]\r\nTop=250\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 250 << 320
            << 0;
        QTest::newRow("empty top")
            << std::string("[Form]\r\nTop=\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 100 << 320
            << 0;
        QTest::newRow("letters for top")
            << std::string("[Form]\r\nTop=abc\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 100 << 320
            << 0;
        QTest::newRow("language only") << std::string("[App]\r\nSprache=0\r\n") << 100 << 100 << 0;
        // The row has no App section, so the language falls back to index 1 while the negative
        // place is kept.
        QTest::newRow("above and left of the desktop")
            << std::string("[Form]\r\nTop=-20000\r\nLeft=-300\r\n") << -20000 << -300 << 1;
    }

    // Positions are applied as read, also off the screen: what the window manager then
    // does with them is its own business.
    void startTakesTheFilesValues() {
        QFETCH(std::string, file);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, language);
        TemporarySettingsFolder folder;
        WriteBytes(folder.SettingsFile(), file);
        Application->CreateForm(Form1);
        QCOMPARE(Form1->Top(), top);
        QCOMPARE(Form1->Left(), left);
        QCOMPARE(LanguageIndex, language);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), language);
        // A window with a negative coordinate is not shown, so for that row only the values read
        // are checked.
        if (top >= 0 && left >= 0) {
            QVERIFY(Show());
            QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(left, top), kWaitMs);
        }
        // Starting leaves the file byte for byte as written, even for rows whose values were
        // unusable.
        QCOMPARE(ReadBytes(folder.SettingsFile()), file);
    }

    void closeStoresThePlaceAndTheLanguageChosen() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QVERIFY(Show());
        // One move, as the window manager makes one: after two in a row the window
        // manager's late answer to the first can win on a loaded machine.
        NativeWidget(*Form1).move(260, 170);
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(260, 170), kWaitMs);
        // Index 4 is the page holding ComboBox1, as the tab cycle test's rows show; it is selected
        // before the box is given the focus.
        Form1->PageControl1->SetTabIndex(4);
        Form1->ComboBox1->SetFocus();
        // The key goes to the focused control: only once the window is active is that
        // the language box.
        QTRY_VERIFY_WITH_TIMEOUT(Form1->ComboBox1->Focused(), kWaitMs);
        // Up from the default index 1 selects 0, and LanguageIndex follows at once, before any
        // close.
        user::Press(user::Key::Up);
        QCOMPARE(LanguageIndex, 0);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=170\r\nLeft=260\r\n[App]\r\nSprache=0\r\n"));
    }

    void closeKeepsEverythingElseInTheFile() {
        // A comment line, a foreign section, an empty line, an extra key Width, Left before Top
        // and a trailing section must all survive the close in their order.
        const std::string file("; von Hand\r\n[Other]\r\nKey=Value\r\n\r\n[Form]\r\nLeft=200\r\n"
                               "Width=9\r\nTop=150\r\n[App]\r\nSprache=0\r\n[Tail]\r\nx=1\r\n");
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteBytes(folder.SettingsFile(), file);
        Application->CreateForm(Form1);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(200, 150), kWaitMs);
        // Set through SetTop with no wait on the window manager; the close must still write 155.
        Form1->SetTop(155);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        // A copy of the file with the 7 characters of Top=150 swapped for Top=155; every other
        // byte stays.
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string(file).replace(file.find("Top=150"), 7, "Top=155"));
    }

    // Only a hand-edited file holds such a value; it goes back as it came.
    void languageOutsideTheCatalogueIsWrittenBackUnchanged() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteBytes(folder.SettingsFile(),
                   "[Form]\r\nTop=120\r\nLeft=140\r\n[App]\r\nSprache=7\r\n");
        Application->CreateForm(Form1);
        QCOMPARE(LanguageIndex, 7);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(140, 120), kWaitMs);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=120\r\nLeft=140\r\n[App]\r\nSprache=7\r\n"));
    }

    void minimisedWindowStoresItsRestoredPlace() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QVERIFY(Show());
        NativeWidget(*Form1).move(300, 200);
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(300, 200), kWaitMs);
        // Minimised after the move: the close must store the place from before minimising.
        NativeWidget(*Form1).showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(NativeWidget(*Form1).isMinimized(), kWaitMs);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=200\r\nLeft=300\r\n[App]\r\nSprache=1\r\n"));
    }

    void readOnlyFileIsUsedAndRefusesEveryCloseUntilWritable() {
        const std::string file("[Form]\r\nTop=150\r\nLeft=210\r\n[App]\r\nSprache=0\r\n");
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteBytes(folder.SettingsFile(), file);
        ::chmod(folder.SettingsFile().c_str(), 0444);
        Application->CreateForm(Form1);
        QCOMPARE(Form1->Top(), 150);
        QCOMPARE(Form1->Left(), 210);
        QCOMPARE(LanguageIndex, 0);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(210, 150), kWaitMs);

        // Each refused close shows exactly one more box, captioned with the application title, and
        // leaves the window up and the file untouched.
        for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
            QVERIFY(CloseLikeThePerson(errors));
            QCOMPARE(errors.shown.size(), attempt);
            QCOMPARE(errors.shown.back().caption, Application->Title());
            QCOMPARE(errors.shown.back().text, WriteError(folder.SettingsFile()));
            QVERIFY(Form1->Visible());
            QCOMPARE(ReadBytes(folder.SettingsFile()), file);
        }

        ::chmod(folder.SettingsFile().c_str(), 0600);
        // 160 differs from the file's 150, so the comparison below proves a write really happened.
        Form1->SetTop(160);
        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        QCOMPARE(errors.shown.size(), 2u);
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=160\r\nLeft=210\r\n[App]\r\nSprache=0\r\n"));
    }

    void missingFolderRefusesTheCloseAndIsNotCreated() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        const std::string missing = folder.Path() + "/missing";
        ::setenv("XDG_CONFIG_HOME", missing.c_str(), 1);
        Application->CreateForm(Form1);
        // With no readable file the defaults hold.
        QCOMPARE(Form1->Top(), 100);
        QCOMPARE(Form1->Left(), 100);
        QCOMPARE(LanguageIndex, 1);
        QVERIFY(Show());

        QVERIFY(CloseLikeThePerson(errors));
        QCOMPARE(errors.shown.size(), 1u);
        QCOMPARE(errors.shown[0].text, WriteError(missing + "/Durnask_CAN.ini"));
        QVERIFY(Form1->Visible());
        // The refused close creates neither the folder nor anything in it.
        QVERIFY(!std::filesystem::exists(missing));
    }

    // The settings folder is shared with many programs, one of which may hold a lock on
    // it for as long as it likes: the close gives up after a while, and the window stays.
    void folderLockedByAnotherProgramRefusesTheCloseAfterABoundedWait() {
        using std::chrono::milliseconds;
        // The close must end within kSettingsFolderWait plus one second, while the child holds the
        // lock for the wait plus five seconds, so a close that waited for the lock to go would be
        // too slow.
        constexpr milliseconds kSlack{1000};
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(100, 100), kWaitMs);
        // Taken after the window is shown, so only the close meets the lock.
        FolderHeldByAnotherProcess held(
            folder.Path(), static_cast<int>((tessarel::kSettingsFolderWait + 5 * kSlack).count()));
        QVERIFY(held.Held());

        QElapsedTimer closing;
        closing.start();
        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(closing.elapsed() < (tessarel::kSettingsFolderWait + kSlack).count());
        QCOMPARE(errors.shown.size(), 1u);
        QCOMPARE(errors.shown[0].text, WriteError(folder.SettingsFile()));
        QVERIFY(Form1->Visible());
        // Nothing is written on a refused close: the file did not exist and still does not.
        QVERIFY(!std::filesystem::exists(folder.SettingsFile()));

        // With the child reaped the lock is gone, so the next close writes the defaults without
        // another box.
        held.Release();
        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->Visible());
        QCOMPARE(errors.shown.size(), 1u);
        QCOMPARE(ReadBytes(folder.SettingsFile()),
                 std::string("[Form]\r\nTop=100\r\nLeft=100\r\n[App]\r\nSprache=1\r\n"));
    }
};

TESSAREL_QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
