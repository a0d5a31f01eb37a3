// The language box and what applying a language changes, with real key presses.
#include "encoding/Windows1252.h"
#include "platform/ControlCaption.h"
#include "platform/qt/Native.h"
#include "tests/support/UserInput.h"
#include "tests/support/qt/QtTestMain.h"
#include "text/TextCatalogue.h"
#include "ui/ApplyLanguage.h"
#include "ui/Unit1.h"

#include <QTest>
#include <map>

namespace {

// Chooses the other language the way a person does with the keyboard: the focus
// into the box, then an arrow key.
void ChooseWithKeyboard(user::Key arrow) {
    // Focus first, so that the arrow reaches the closed list and moves its selection by one item,
    // as a person's choice would.
    Form1->ComboBox1->SetFocus();
    user::Press(arrow);
}

std::vector<String> Items(std::initializer_list<const char16_t*> items) {
    return {items.begin(), items.end()};
}

// The final piece of a language's disclaimer, decoded from Windows-1252; a memo that ends with it
// was filled up to the last piece and not cut short.
String LastPieceOfDisclaimer(std::int32_t languageIndex) {
    return String(tessarel::DecodeWindows1252(tessarel::DisclaimerPieces(languageIndex).back()));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Shown and exposed first, because the key presses need a visible window; page 4 is set so
    // that later cases can check that applying a language keeps it.
    void initTestCase() {
        Application->CreateForm(Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(&NativeWidget(*Form1)));
        Form1->PageControl1->SetTabIndex(4);
    }

    // Only inequality with the layout texts is checked: whatever language was applied at creation,
    // none of these controls may still show the text it was laid out with.
    void noCatalogueControlShowsItsLayoutText() {
        QVERIFY(Form1->Button1->Caption() != String(u"Calculate crc"));
        QVERIFY(Form1->TabSheet3->Caption() != String(u" Safety position-61FF/01 "));
        QVERIFY(Form1->Label37->Caption() !=
                String(u"Safety Knfiguratonsparameter Position - 6100"));
        QVERIFY(Form1->Memo1->Text() != String(u"Memo1"));
        QCOMPARE(Form1->ComboBox1->Items().size(), 2u);
    }

    // Each caption of the catalogue names a control of the window that has a caption,
    // and no control takes two: one would show the other's text.
    void everyCatalogueCaptionHasAControlOfItsOwn() {
        std::map<std::string_view, int> captioned;
        for (const tessarel::CatalogueEntry& entry : tessarel::TextCatalogue()) {
            if (entry.control == "ComboBox1") {
                continue; // the list's items
            }
            ++captioned[entry.control];
            // Throws for a missing control or one without a caption.
            SetControlCaption(FindControl(*Form1, entry.control), u"probe");
        }
        // A control named by two entries fails here, with its name as the message.
        for (const auto& [control, times] : captioned) {
            QVERIFY2(times == 1, control.data());
        }
        // The probes left every catalogued caption reading probe; applying the language puts the
        // catalogue's texts back before the next case.
        ApplyLanguage();
    }

    void choosingGermanAppliesGermanAndNothingElse() {
        Form1->Edit3->SetText(u"0x120"); // a refused text stays: no pass runs
        // Results taken before the choice, to show that the choice leaves them as they are.
        const String hex = Form1->Label32->Caption();
        const String decimal = Form1->Label34->Caption();
        // Box and index start at English, item 1, so one Up selects German, item 0.
        Form1->ComboBox1->SetItemIndex(1);
        LanguageIndex = 1;

        ChooseWithKeyboard(user::Key::Up);

        QCOMPARE(LanguageIndex, 0);
        // The items are translated too: in German the languages are named in German.
        QCOMPARE(Form1->ComboBox1->Items(), Items({u"Deutsch", u"Englisch"}));
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 0);
        QCOMPARE(Form1->Button1->Caption(), String(u"Berechne CRC"));
        QCOMPARE(Form1->BitBtn1->Caption(), String(u"  Drucken"));
        QCOMPARE(Form1->GroupBox2->Caption(), String(u" DEZ "));
        QCOMPARE(Form1->TabSheet5->Caption(), String(u" Einstellungen / Info "));
        QCOMPARE(Form1->Label8->Caption(), String(u"SRD01 Kommunikationsparameter - 1301"));
        QCOMPARE(Form1->Label38->Caption(), String(u"Safety Geschw\u00EDndigkeit Quellenauswahl"));
        const std::u16string memo = Form1->Memo1->Text().U16();
        QVERIFY(memo.starts_with(u"Zelk \u00FCbernimmt keinerlei Gew\u00E4hr"));
        // The start and the end of the memo together show that the whole German disclaimer is
        // there.
        QVERIFY(memo.ends_with(LastPieceOfDisclaimer(0).U16()));

        // Untouched: fields, results, page, title and the texts outside the catalogue.
        QCOMPARE(Form1->Edit3->Text(), String(u"0x120"));
        QCOMPARE(Form1->Label32->Caption(), hex);
        QCOMPARE(Form1->Label34->Caption(), decimal);
        QCOMPARE(Form1->PageControl1->TabIndex(), 4);
        QCOMPARE(Form1->Caption(), String(u"       Tessarel        V 1.00"));
        QCOMPARE(Form1->GroupBox1->Caption(), String(u" HEX "));
        QCOMPARE(Form1->TabSheet1->Caption(), String(u" SRD01 - 13FF/01 "));
        QCOMPARE(Form1->Label6->Caption(), String(u"COB-ID1"));
        Form1->Edit3->SetText(u"0x101");
    }

    // Starts from the German left by the previous case, since QtTest runs the slots in the order
    // they are declared; Down moves from item 0 back to item 1.
    void choosingEnglishAgain() {
        ChooseWithKeyboard(user::Key::Down);

        QCOMPARE(LanguageIndex, 1);
        QCOMPARE(Form1->ComboBox1->Items(), Items({u"German", u"English"}));
        QCOMPARE(Form1->ComboBox1->ItemIndex(), 1);
        QCOMPARE(Form1->Button1->Caption(), String(u"Calculate CRC"));
        QCOMPARE(Form1->BitBtn1->Caption(), String(u"     Print"));
        QCOMPARE(Form1->GroupBox2->Caption(), String(u" DEC "));
        QCOMPARE(Form1->Label8->Caption(), String(u"SRDO1 Communication parameters - 1301"));
        QCOMPARE(Form1->Label42->Caption(), String(u"Configuration signatur (CRC) - 61FF, sub 2"));
        QVERIFY(Form1->Memo1->Text().U16().starts_with(u"Zelk assumes no responsibility"));
        QVERIFY(Form1->Memo1->Text().U16().ends_with(LastPieceOfDisclaimer(1).U16()));
    }

    // Notes typed into the memo are lost, because applying a language writes the disclaimer over
    // the memo's whole text.
    void textTypedIntoTheMemoIsReplacedWhenTheLanguageIsApplied() {
        Form1->Memo1->SetFocus();
        user::Type(u"my own notes");
        QVERIFY(Form1->Memo1->Text().U16().find(u"my own notes") != std::u16string::npos);

        ChooseWithKeyboard(user::Key::Up);

        // Exactly the German disclaimer, so nothing of the typed notes survives.
        QCOMPARE(Form1->Memo1->Text(),
                 String(tessarel::DecodeWindows1252(tessarel::Disclaimer(0))));
        // Back to English, as the window was when this case began.
        ChooseWithKeyboard(user::Key::Down);
    }

    // Indexes past either end of the catalogue: one past the last, below zero, and far out of
    // range. Each keeps LanguageIndex as set, clears the box's selection and shows the English
    // texts.
    void anIndexOutsideTheCatalogueShowsEnglishAndSelectsNothing() {
        for (const std::int32_t index : {2, -1, 1000000}) {
            LanguageIndex = index;
            ApplyLanguage();
            QCOMPARE(LanguageIndex, index);
            QCOMPARE(Form1->ComboBox1->ItemIndex(), -1);
            QCOMPARE(Form1->ComboBox1->Items(), Items({u"German", u"English"}));
            QCOMPARE(Form1->Button1->Caption(), String(u"Calculate CRC"));
            QVERIFY(Form1->Memo1->Text().U16().ends_with(LastPieceOfDisclaimer(1).U16()));
        }
        // From no selection the user can still choose a language.
        ChooseWithKeyboard(user::Key::Down);
        // Down from no selection lands on item 0, so German is applied.
        QCOMPARE(LanguageIndex, 0);
        QCOMPARE(Form1->Button1->Caption(), String(u"Berechne CRC"));
    }
};

TESSAREL_QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
