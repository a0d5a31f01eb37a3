#include "ui/Unit1.h"

#include "ui/ApplyLanguage.h"
#include "ui/LayoutReader.h"

TForm1* Form1 = nullptr;
std::int32_t LanguageIndex = 0;

TForm1::TForm1(TApplication* Owner) : TForm(Owner) {
    ReadLayout(*this);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    ComboBox1->SetItemIndex(LanguageIndex);
    ApplyLanguage();
    PageControl1->SetTabIndex(0);
}

void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {}

void TForm1::ComboBox1Change(TObject* /*Sender*/) {
    LanguageIndex = ComboBox1->ItemIndex();
    ApplyLanguage();
}

void TForm1::Button1Click(TObject* /*Sender*/) {}

void TForm1::PageControl1Change(TObject* /*Sender*/) {}

void TForm1::EditExit(TObject* /*Sender*/) {}

void TForm1::BitBtn1Click(TObject* /*Sender*/) {}
