// The language box and what applying a language changes, with real key presses.
#include "tests/support/QtTestMain.h"
#include "text/TextCatalogue.h"
#include "ui/ApplyLanguage.h"
#include "ui/Unit1.h"

#include <QTest>

namespace {

// Chooses the other language the way a person does with the keyboard: the focus
// into the box, then an arrow key.
void ChooseWithKeyboard(Qt::Key arrow) {
    Form1->ComboBox1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Form1->ComboBox1, arrow);
}

QStringList Items() {
    QStringList items;
    for (int i = 0; i < Form1->ComboBox1->count(); ++i) {
        items << Form1->ComboBox1->itemText(i);
    }
    return items;
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Application->CreateForm(Form1);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->PageControl1->SetTabIndex(4);
    }

    void noCatalogueControlShowsItsLayoutText() {
        QVERIFY(Form1->Button1->Caption() != "Calculate crc");
        QVERIFY(Form1->TabSheet3->Caption() != " Safety position-61FF/01 ");
        QVERIFY(Form1->Label37->Caption() != "Safety Knfiguratonsparameter Position - 6100");
        QVERIFY(Form1->Memo1->toPlainText() != "Memo1");
        QCOMPARE(Form1->ComboBox1->count(), 2);
    }

    void choosingGermanAppliesGermanAndNothingElse() {
        Form1->Edit3->SetText("0x120"); // a refused text stays: no pass runs
        const QString hex = Form1->Label32->text();
        const QString decimal = Form1->Label34->text();
        Form1->ComboBox1->SetItemIndex(1);
        LanguageIndex = 1;

        ChooseWithKeyboard(Qt::Key_Up);

        QCOMPARE(LanguageIndex, 0);
        QCOMPARE(Items(), (QStringList{"Deutsch", "Englisch"}));
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 0);
        QCOMPARE(Form1->Button1->Caption(), QString("Berechne CRC"));
        QCOMPARE(Form1->BitBtn1->Caption(), QString("  Drucken"));
        QCOMPARE(Form1->GroupBox2->Caption(), QString(" DEZ "));
        QCOMPARE(Form1->TabSheet5->Caption(), QString(" Einstellungen / Info "));
        QCOMPARE(Form1->Label8->Caption(), QString("SRD01 Kommunikationsparameter - 1301"));
        QCOMPARE(Form1->Label38->Caption(),
                 QString::fromUtf8("Safety Geschw\u00EDndigkeit Quellenauswahl"));
        const QString memo = Form1->Memo1->toPlainText();
        QCOMPARE(memo.size(), 506);
        QVERIFY(memo.startsWith(QString::fromUtf8("Zelk \u00FCbernimmt keinerlei Gew\u00E4hr")));
        QVERIFY(memo.endsWith("ist freiwillig!"));

        // Untouched: fields, results, page, title and the texts outside the catalogue.
        QCOMPARE(Form1->Edit3->text(), QString("0x120"));
        QCOMPARE(Form1->Label32->text(), hex);
        QCOMPARE(Form1->Label34->text(), decimal);
        QCOMPARE(Form1->PageControl1->TabIndex(), 4);
        QCOMPARE(Form1->Caption(), QString("       Tessarel        V 1.00"));
        QCOMPARE(Form1->GroupBox1->Caption(), QString(" HEX "));
        QCOMPARE(Form1->TabSheet1->Caption(), QString(" SRD01 - 13FF/01 "));
        QCOMPARE(Form1->Label6->Caption(), QString("COB-ID1"));
        Form1->Edit3->SetText("0x101");
    }

    void choosingEnglishAgain() {
        ChooseWithKeyboard(Qt::Key_Down);

        QCOMPARE(LanguageIndex, 1);
        QCOMPARE(Items(), (QStringList{"German", "English"}));
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 1);
        QCOMPARE(Form1->Button1->Caption(), QString("Calculate CRC"));
        QCOMPARE(Form1->BitBtn1->Caption(), QString("     Print"));
        QCOMPARE(Form1->GroupBox2->Caption(), QString(" DEC "));
        QCOMPARE(Form1->Label8->Caption(), QString("SRDO1 Communication parameters - 1301"));
        QCOMPARE(Form1->Label42->Caption(), QString("Configuration signatur (CRC) - 61FF, sub 2"));
        QCOMPARE(Form1->Memo1->toPlainText().size(), 381);
    }

    void textTypedIntoTheMemoIsReplacedWhenTheLanguageIsApplied() {
        Form1->Memo1->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(Form1->Memo1, "my own notes");
        QVERIFY(Form1->Memo1->toPlainText().contains("my own notes"));

        ChooseWithKeyboard(Qt::Key_Up);

        QVERIFY(!Form1->Memo1->toPlainText().contains("my own notes"));
        QCOMPARE(Form1->Memo1->toPlainText().size(), 506);
        ChooseWithKeyboard(Qt::Key_Down);
    }

    void anIndexOutsideTheCatalogueShowsEnglishAndSelectsNothing() {
        for (const std::int32_t index : {2, -1, 1000000}) {
            LanguageIndex = index;
            ApplyLanguage();
            QCOMPARE(LanguageIndex, index);
            QCOMPARE(Form1->ComboBox1->ItemIndex(), -1);
            QCOMPARE(Items(), (QStringList{"German", "English"}));
            QCOMPARE(Form1->Button1->Caption(), QString("Calculate CRC"));
            QCOMPARE(Form1->Memo1->toPlainText().size(), 381);
        }
        // From no selection the user can still choose a language.
        ChooseWithKeyboard(Qt::Key_Down);
        QCOMPARE(LanguageIndex, 0);
        QCOMPARE(Form1->Button1->Caption(), QString("Berechne CRC"));
    }
};

TESSAREL_QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
