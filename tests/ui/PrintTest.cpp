// The print button through a real CUPS queue: the private print server of
// tests/print/cups_fixture.py, which runs this test. The printed PDF is
// rasterised at the window's 96 dots per inch to find where the print is and
// how large; its picture, read back, is compared with the window.
#include "platform/qt/Native.h"
#include "platform/qt/Printers.h"
#include "tests/support/ErrorBoxRecorder.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/ModalDialogAnswer.h"
#include "tests/support/qt/QtTestMain.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cups/cups.h>

namespace {

constexpr int kScreenDpi = 96;
constexpr int kWhite = 250; // paper, against the window's grey

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QString Fixture(const QStringList& arguments) {
    return Run(TESSAREL_PYTHON,
               QStringList{qEnvironmentVariable("TESSAREL_PRINT_FIXTURE")} + arguments);
}

int Jobs() {
    return Fixture({"jobs"}).toInt();
}

QString Queue() {
    return qEnvironmentVariable("TESSAREL_PRINT_QUEUE");
}

// The newest of count PDFs, once the queue has finished them.
QString PrintedPdf(int count) {
    return Fixture({"wait", "--count", QString::number(count)}).split('\n').last();
}

// Clicks the print button and answers the set-up dialog.
void PrintWithDialog(ModalDialogAnswer::Answer answer, std::function<void(QDialog&)> seen = {}) {
    ModalDialogAnswer dialog(answer, std::move(seen));
    user::Click(*Form1->BitBtn1);
    QVERIFY(dialog.Answered());
}

QComboBox* PrinterList(QDialog& dialog) {
    return dialog.findChild<QComboBox*>("printers");
}

// Picks the entry of a list that starts with text by keys, as a person does
// with the list focused but closed.
void PickByKeys(QComboBox& list, const QString& text) {
    QTest::keyClick(&list, Qt::Key_Home);
    for (int i = 0; i < list.count() && !list.currentText().startsWith(text); ++i) {
        QTest::keyClick(&list, Qt::Key_Down);
    }
    QVERIFY2(list.currentText().startsWith(text), qPrintable(text));
}

// The newest job the print server was given, as the server keeps it.
struct Job {
    QString printer;
    QString title;
};

Job NewestJob() {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    Job newest;
    for (int i = 0, newestId = -1; i < count; ++i) {
        if (jobs[i].id > newestId) {
            newestId = jobs[i].id;
            newest = {QString::fromUtf8(jobs[i].dest), QString::fromUtf8(jobs[i].title)};
        }
    }
    cupsFreeJobs(count, jobs);
    return newest;
}

QString PdfInfo(const QString& pdf, const QString& key) {
    const QRegularExpression line("^" + key + ": +(.*)$", QRegularExpression::MultilineOption);
    return line.match(Run("pdfinfo", {pdf})).captured(1);
}

// The bounding box of everything that is not paper.
QRect Marked(const QImage& page) {
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const uchar* line = page.constScanLine(y);
        for (int x = 0; x < page.width(); ++x) {
            if (line[x] < kWhite) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    return sum / (a.width() * a.height());
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            dark += qGray(image.pixel(x, y)) < 128;
        }
    }
    return dark;
}

QRect InWindow(const TControl& control) {
    const QWidget& widget = NativeWidget(control);
    return QRect(widget.mapTo(&NativeWidget(*Form1), QPoint(0, 0)), widget.size());
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    int printed_ = 0; // PDFs the queue has made so far

private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("TESSAREL_PRINT_FIXTURE")) {
            QSKIP("runs inside tests/print/cups_fixture.py run");
        }
        Application->CreateForm(Form1);
        QVERIFY(user::ShowActive(*Form1));
    }

    // Each case starts with the fixture's queue and its paper as the printer.
    void cleanup() {
        Printer().setPrinterName(Queue());
        Printer().setPageSize(QPageSize(QPageSize::A4));
        Printer().setPageOrientation(QPageLayout::Portrait);
    }

    void printIsOnePageWithTheWindowAtThePrintableCorner() {
        // Still in a field: the pass on leaving it corrects it before the print.
        Form1->Edit3->SetFocus();
        Form1->Edit3->SetText(u"0x120");
        ErrorBoxRecorder errors;
        PrintWithDialog(ModalDialogAnswer::Confirm);
        QCOMPARE(errors.shown.size(), 0u);
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        CheckPrintIsTheWindow(PrintedPdf(++printed_), {"Edit3", "Label32", "Label34"});
    }

    // What is printed is the page shown, with its own controls and results.
    void printShowsThePageShown_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("settings and info page")
            << 4 << "---" << QStringList{"ComboBox1", "Memo1", "Label1", "Label32", "Label34"};
        QTest::newRow("safety speed page")
            << 3 << "0xFDAA" << QStringList{"Edit28", "Label44", "Label32", "Label34"};
    }

    void printShowsThePageShown() {
        QFETCH(int, page);
        QFETCH(QString, hex);
        QFETCH(QStringList, shown);
        user::ClickPageButton(*Form1->PageControl1, page);
        QCOMPARE(Form1->PageControl1->TabIndex(), page);
        QCOMPARE(ToQString(Form1->Label32->Caption()), hex);
        ErrorBoxRecorder errors;
        PrintWithDialog(ModalDialogAnswer::Confirm);
        QCOMPARE(errors.shown.size(), 0u);
        CheckPrintIsTheWindow(PrintedPdf(++printed_), shown);
        user::ClickPageButton(*Form1->PageControl1, 0);
    }

    void cancelPrintsNothing_data() {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("Cancel clicked") << false;
        QTest::newRow("Escape pressed") << true;
    }

    void cancelPrintsNothing() {
        QFETCH(bool, byKeys);
        const int jobs = Jobs();
        ErrorBoxRecorder errors;
        if (byKeys) {
            PrintWithDialog(ModalDialogAnswer::ByKeys,
                            [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        } else {
            PrintWithDialog(ModalDialogAnswer::Cancel);
        }
        QCOMPARE(Jobs(), jobs);
        QCOMPARE(errors.shown.size(), 0u);
        QCOMPARE(Printer().printerName(), Queue());
    }

    void theConfirmedPrinterStaysAndIsOfferedAgain() {
        QCOMPARE(Run("lpadmin", {"-p", "Second", "-E", "-v", "file:/dev/null", "-m", "raw"}),
                 QString());
        PrintWithDialog(ModalDialogAnswer::Cancel,
                        [](QDialog& dialog) { PrinterList(dialog)->setCurrentText("Second"); });
        QCOMPARE(Printer().printerName(), Queue());

        PrintWithDialog(ModalDialogAnswer::Confirm,
                        [](QDialog& dialog) { PrinterList(dialog)->setCurrentText("Second"); });
        QCOMPARE(Printer().printerName(), QString("Second"));
        QString offered;
        PrintWithDialog(ModalDialogAnswer::Confirm, [&](QDialog& dialog) {
            offered = PrinterList(dialog)->currentText();
            PrinterList(dialog)->setCurrentText(Queue());
        });
        QCOMPARE(offered, QString("Second"));
        QCOMPARE(Printer().printerName(), Queue());
        QVERIFY(!PrintedPdf(++printed_).isEmpty());
    }

    // The set-up chooses the printer, its paper and the orientation, and nothing
    // else; chosen by keys, the print goes there as one job of one page, without
    // a title.
    void theSetUpChoosesPrinterPaperAndOrientationOnly() {
        Fixture({"queue", "add", "Chosen"});
        const int jobs = Jobs();
        ErrorBoxRecorder errors;
        PrintWithDialog(ModalDialogAnswer::ByKeys, [](QDialog& dialog) {
            // Nothing for copies, a page range, their order or further options.
            QVERIFY(dialog.findChildren<QSpinBox*>().isEmpty());
            QVERIFY(dialog.findChildren<QLineEdit*>().isEmpty());
            QVERIFY(dialog.findChildren<QCheckBox*>().isEmpty());
            QVERIFY(dialog.findChildren<QTabWidget*>().isEmpty());
            QCOMPARE(dialog.findChildren<QComboBox*>().size(), 2);
            QCOMPARE(dialog.findChildren<QRadioButton*>().size(), 2);

            QComboBox* printers = PrinterList(dialog);
            QCOMPARE(QApplication::focusWidget(), printers);
            QCOMPARE(printers->currentText(), Queue());
            PickByKeys(*printers, "Chosen");
            QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier); // the paper list
            auto* papers = qobject_cast<QComboBox*>(QApplication::focusWidget());
            QVERIFY(papers && papers != printers);
            PickByKeys(*papers, "US Letter");
            QTest::keyClick(&dialog, Qt::Key_Q, Qt::AltModifier);
            auto* landscape = qobject_cast<QRadioButton*>(QApplication::focusWidget());
            QVERIFY(landscape);
            QTRY_VERIFY(landscape->isChecked()); // a mnemonic clicks a moment later
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(errors.shown.size(), 0u);
        QCOMPARE(Printer().printerName(), QString("Chosen"));
        QCOMPARE(Printer().pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(Printer().pageLayout().pageSize().id(), QPageSize::Letter);

        const QString pdf = PrintedPdf(++printed_);
        QCOMPARE(Jobs(), jobs + 1);
        const Job job = NewestJob();
        QCOMPARE(job.printer, QString("Chosen"));
        QCOMPARE(job.title, QString());
        QCOMPARE(PdfInfo(pdf, "Pages"), QString("1"));
        QVERIFY2(PdfInfo(pdf, "Page size").endsWith("(letter)"),
                 qPrintable(PdfInfo(pdf, "Page size")));
        // Across the paper: the window's width runs down the page.
        const QString stem = folder_.filePath("landscape");
        Run("pdftoppm", {"-r", QString::number(kScreenDpi), "-gray", "-singlefile", pdf, stem});
        const QSize marked = Marked(QImage(stem + ".pgm")).size();
        QVERIFY2(std::abs(marked.width() - 441) <= 1 && std::abs(marked.height() - 720) <= 1,
                 qPrintable(QString("%1 x %2").arg(marked.width()).arg(marked.height())));
    }

    // The set-up offers no printer and paper, and a confirmed print is the error
    // box; the window goes on. Runs in a print server without any queue.
    void withoutAPrinterThePrintIsTheErrorBox() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty()) {
            QSKIP("needs a print server without printers");
        }
        ErrorBoxRecorder errors;
        PrintWithDialog(ModalDialogAnswer::Confirm, [](QDialog& dialog) {
            QCOMPARE(PrinterList(dialog)->count(), 0);
            QCOMPARE(dialog.findChild<QComboBox*>("papers")->count(), 0);
        });
        QCOMPARE(errors.shown.size(), 1u);
        const QString shown = ToQString(errors.shown[0].text);
        QVERIFY2(shown.contains("kein Drucker"), qPrintable(shown));
        QCOMPARE(Jobs(), 0);
        QVERIFY(Form1->Visible());
    }

    void aQueueThatCannotPrintGivesTheErrorBoxAndTheWindowGoesOn_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("whileOpen");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        QTest::newRow("disabled") << "disable"
                                  << ""
                                  << "enable"
                                  << "angehalten";
        QTest::newRow("rejecting") << "reject"
                                   << ""
                                   << "accept"
                                   << "abgelehnt";
        QTest::newRow("missing after the dialog opened") << ""
                                                         << "remove"
                                                         << ""
                                                         << "nicht vorhanden";
    }

    void aQueueThatCannotPrintGivesTheErrorBoxAndTheWindowGoesOn() {
        QFETCH(QString, before);
        QFETCH(QString, whileOpen);
        QFETCH(QString, after);
        QFETCH(QString, message);
        if (!before.isEmpty()) {
            Fixture({"queue", before});
        }
        const int jobs = Jobs();
        ErrorBoxRecorder errors;
        PrintWithDialog(ModalDialogAnswer::Confirm, [&](QDialog&) {
            if (!whileOpen.isEmpty()) {
                Fixture({"queue", whileOpen});
            }
        });
        QCOMPARE(errors.shown.size(), 1u);
        const QString shown = ToQString(errors.shown[0].text);
        QVERIFY2(shown.contains(message), qPrintable(shown));
        if (whileOpen.isEmpty()) { // a removed queue takes its list of jobs along
            QCOMPARE(Jobs(), jobs);
        }
        // The window goes on as it was.
        QVERIFY(Form1->Visible());
        Form1->Edit3->SetText(u"0x120");
        user::Click(*Form1->Button1);
        QCOMPARE(Form1->Edit3->Text(), String(u"0x101"));
        if (!after.isEmpty()) {
            Fixture({"queue", after});
        }
    }

private:
    // The PDF holds one page with the window's client area at the printable
    // corner, at the window's size, and its picture is the window as on screen
    // now; each control named in shown is in it, drawn as on screen.
    void CheckPrintIsTheWindow(const QString& pdf, const QStringList& shown) {
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(PdfInfo(pdf, "Pages"), QString("1"));

        const QString stem = folder_.filePath("page");
        Run("pdftoppm", {"-r", QString::number(kScreenDpi), "-gray", "-singlefile", pdf, stem});
        const QImage page(stem + ".pgm");
        QVERIFY(!page.isNull());
        const QPointF corner =
            Printer().pageLayout().paintRect(QPageLayout::Inch).topLeft() * kScreenDpi;
        const QRect marked = Marked(page);
        // 720 × 441 dots at 96 per inch: 7.5 × 4.59375 inches.
        QVERIFY2(std::abs(marked.left() - corner.x()) <= 1 &&
                     std::abs(marked.top() - corner.y()) <= 1 &&
                     std::abs(marked.width() - 720) <= 1 && std::abs(marked.height() - 441) <= 1,
                 qPrintable(QString("printed at %1,%2 size %3 x %4, printable corner %5,%6")
                                .arg(marked.left())
                                .arg(marked.top())
                                .arg(marked.width())
                                .arg(marked.height())
                                .arg(corner.x())
                                .arg(corner.y())));

        // The picture in the PDF, read back, is the window as it is on screen.
        Run("pdfimages", {"-png", pdf, stem});
        const QImage print(stem + "-000.png");
        const QImage screen = NativeWidget(*Form1).grab().toImage();
        QCOMPARE(print.size(), screen.size());
        // Grey levels, which the print path may shift by one or two.
        const auto differs = [&](const QRect& area) {
            return MeanDifference(print.copy(area), screen.copy(area));
        };
        QVERIFY2(differs(print.rect()) < 2, "the print is not the window as on screen");
        for (const QString& name : shown) {
            const auto* control =
                dynamic_cast<const TControl*>(Form1->FindComponent(name.toStdString()));
            QVERIFY2(control && control->Visible(), qPrintable(name));
            const QRect area = InWindow(*control);
            QVERIFY2(DarkPixels(print.copy(area)) > 20, qPrintable(name));
            QVERIFY2(differs(area) < 4, qPrintable(name));
        }
    }
};

TESSAREL_QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
