// Where the window opens and what closing it leaves in the settings file, with real
// frames under a window manager and closes sent through the X server.
#include "tests/support/DeleteWindowMessage.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/QtTestMain.h"
#include "tests/support/TemporarySettingsFolder.h"
#include "ui/Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

constexpr int kWaitMs = 20000;

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

QString WriteError(const QString& path) {
    return "In " + path + " kann nicht geschrieben werden";
}

bool Show() {
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1, kWaitMs);
}

QPoint FramePlace() {
    return Form1->frameGeometry().topLeft();
}

// Closes Form1 as the window manager's close button does and waits until the close
// is done with: the window gone, or the error box shown once more.
bool CloseLikeThePerson(const ErrorBoxRecorder& errors) {
    const std::size_t shownBefore = errors.shown.size();
    SendDeleteWindow(*Form1);
    return QTest::qWaitFor([&] { return !Form1->isVisible() || errors.shown.size() > shownBefore; },
                           kWaitMs);
}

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

    void cleanup() {
        if (Form1) {
            Form1->hide();
        }
    }

    void firstStartWithoutFileOpensAt100And100InEnglish() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QCOMPARE(LanguageIndex, 1);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 1);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(100, 100), kWaitMs);
        QVERIFY(!QFileInfo::exists(folder.SettingsFile()));

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(ReadFile(folder.SettingsFile()),
                 QByteArray("[Form]\r\nTop=100\r\nLeft=100\r\n[App]\r\nSprache=1\r\n"));
        QCOMPARE(errors.shown.size(), 0u);
    }

    void startTakesTheFilesValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("language");
        QTest::newRow("all three")
            << QByteArray("[Form]\r\nTop=250\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 250 << 320
            << 0;
        QTest::newRow("empty top")
            << QByteArray("[Form]\r\nTop=\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 100 << 320
            << 0;
        QTest::newRow("letters for top")
            << QByteArray("[Form]\r\nTop=abc\r\nLeft=320\r\n[App]\r\nSprache=0\r\n") << 100 << 320
            << 0;
        QTest::newRow("language only") << QByteArray("[App]\r\nSprache=0\r\n") << 100 << 100 << 0;
        QTest::newRow("above and left of the desktop")
            << QByteArray("[Form]\r\nTop=-20000\r\nLeft=-300\r\n") << -20000 << -300 << 1;
    }

    // Positions are applied as read, also off the screen: what the window manager then
    // does with them is its own business.
    void startTakesTheFilesValues() {
        QFETCH(QByteArray, file);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(int, language);
        TemporarySettingsFolder folder;
        WriteFile(folder.SettingsFile(), file);
        Application->CreateForm(Form1);
        QCOMPARE(Form1->Top(), top);
        QCOMPARE(Form1->Left(), left);
        QCOMPARE(LanguageIndex, language);
        QCOMPARE(Form1->ComboBox1->ItemIndex(), language);
        if (top >= 0 && left >= 0) {
            QVERIFY(Show());
            QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(left, top), kWaitMs);
        }
        QCOMPARE(ReadFile(folder.SettingsFile()), file);
    }

    void closeStoresThePlaceAndTheLanguageChosen() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QVERIFY(Show());
        // One move, as the window manager makes one: after two in a row the window
        // manager's late answer to the first can win on a loaded machine.
        Form1->move(260, 170);
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(260, 170), kWaitMs);
        Form1->PageControl1->SetTabIndex(4);
        Form1->ComboBox1->setFocus();
        QTest::keyClick(Form1->ComboBox1, Qt::Key_Up);
        QCOMPARE(LanguageIndex, 0);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(ReadFile(folder.SettingsFile()),
                 QByteArray("[Form]\r\nTop=170\r\nLeft=260\r\n[App]\r\nSprache=0\r\n"));
    }

    void closeKeepsEverythingElseInTheFile() {
        const QByteArray file("; von Hand\r\n[Other]\r\nKey=Value\r\n\r\n[Form]\r\nLeft=200\r\n"
                              "Width=9\r\nTop=150\r\n[App]\r\nSprache=0\r\n[Tail]\r\nx=1\r\n");
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteFile(folder.SettingsFile(), file);
        Application->CreateForm(Form1);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(200, 150), kWaitMs);
        Form1->SetTop(155);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(ReadFile(folder.SettingsFile()), QByteArray(file).replace("Top=150", "Top=155"));
    }

    // Only a hand-edited file holds such a value; it goes back as it came.
    void languageOutsideTheCatalogueIsWrittenBackUnchanged() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteFile(folder.SettingsFile(), "[Form]\r\nTop=120\r\nLeft=140\r\n[App]\r\nSprache=7\r\n");
        Application->CreateForm(Form1);
        QCOMPARE(LanguageIndex, 7);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(140, 120), kWaitMs);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(ReadFile(folder.SettingsFile()),
                 QByteArray("[Form]\r\nTop=120\r\nLeft=140\r\n[App]\r\nSprache=7\r\n"));
    }

    void minimisedWindowStoresItsRestoredPlace() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        Application->CreateForm(Form1);
        QVERIFY(Show());
        Form1->move(300, 200);
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(300, 200), kWaitMs);
        Form1->showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(Form1->isMinimized(), kWaitMs);

        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(ReadFile(folder.SettingsFile()),
                 QByteArray("[Form]\r\nTop=200\r\nLeft=300\r\n[App]\r\nSprache=1\r\n"));
    }

    void readOnlyFileIsUsedAndRefusesEveryCloseUntilWritable() {
        const QByteArray file("[Form]\r\nTop=150\r\nLeft=210\r\n[App]\r\nSprache=0\r\n");
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        WriteFile(folder.SettingsFile(), file);
        QFile::setPermissions(folder.SettingsFile(),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        Application->CreateForm(Form1);
        QCOMPARE(Form1->Top(), 150);
        QCOMPARE(Form1->Left(), 210);
        QCOMPARE(LanguageIndex, 0);
        QVERIFY(Show());
        QTRY_COMPARE_WITH_TIMEOUT(FramePlace(), QPoint(210, 150), kWaitMs);

        for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
            QVERIFY(CloseLikeThePerson(errors));
            QCOMPARE(errors.shown.size(), attempt);
            QCOMPARE(errors.shown.back().icon, QMessageBox::Critical);
            QCOMPARE(errors.shown.back().caption, Application->Title());
            QCOMPARE(errors.shown.back().text, WriteError(folder.SettingsFile()));
            QVERIFY(Form1->isVisible());
            QCOMPARE(ReadFile(folder.SettingsFile()), file);
        }

        QFile::setPermissions(folder.SettingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        Form1->SetTop(160);
        QVERIFY(CloseLikeThePerson(errors));
        QVERIFY(!Form1->isVisible());
        QCOMPARE(errors.shown.size(), 2u);
        QCOMPARE(ReadFile(folder.SettingsFile()),
                 QByteArray("[Form]\r\nTop=160\r\nLeft=210\r\n[App]\r\nSprache=0\r\n"));
    }

    void missingFolderRefusesTheCloseAndIsNotCreated() {
        TemporarySettingsFolder folder;
        ErrorBoxRecorder errors;
        const QString missing = QDir(folder.Path()).filePath("missing");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(missing));
        Application->CreateForm(Form1);
        QCOMPARE(Form1->Top(), 100);
        QCOMPARE(Form1->Left(), 100);
        QCOMPARE(LanguageIndex, 1);
        QVERIFY(Show());

        QVERIFY(CloseLikeThePerson(errors));
        QCOMPARE(errors.shown.size(), 1u);
        QCOMPARE(errors.shown[0].text, WriteError(QDir(missing).filePath("Durnask_CAN.ini")));
        QVERIFY(Form1->isVisible());
        QVERIFY(!QFileInfo::exists(missing));
    }
};

TESSAREL_QTEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
