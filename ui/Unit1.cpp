#include "ui/Unit1.h"

#include "settings/SettingsPath.h"
#include "settings/TIniFile.h"
#include "settings/TMemIniFile.h"
#include "ui/ApplyLanguage.h"
#include "ui/CalculateCrc.h"
#include "ui/LayoutReader.h"
#include "ui/WindowSettings.h"

TForm1* Form1 = nullptr;
std::int32_t LanguageIndex = 0;

TForm1::TForm1(TApplication* Owner) : TForm(Owner, "TForm1") {
    ReadLayout(*this);
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // The settings object lives for these reads only.
    {
        const TIniFile settings(tessarel::SettingsFilePath());
        for (const WindowSetting& setting : kWindowSettings) {
            setting.Apply(*this,
                          settings.ReadInteger(setting.Section, setting.Key, setting.Default));
        }
    }
    ComboBox1->SetItemIndex(LanguageIndex);
    ApplyLanguage();
    PageControl1->SetTabIndex(0);
    CalculateCrc();
}

// The values go into the file in one step. A write that fails throws, which keeps the
// window open (see TForm::OnClose).
void TForm1::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
    TMemIniFile settings(tessarel::SettingsFilePath());
    for (const WindowSetting& setting : kWindowSettings) {
        settings.WriteInteger(setting.Section, setting.Key, setting.Value(*this));
    }
    settings.UpdateFile();
}

void TForm1::ComboBox1Change(TObject* /*Sender*/) {
    LanguageIndex = ComboBox1->ItemIndex();
    ApplyLanguage();
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    CalculateCrc();
}

void TForm1::PageControl1Change(TObject* /*Sender*/) {
    CalculateCrc();
}

void TForm1::EditExit(TObject* /*Sender*/) {
    CalculateCrc();
}

void TForm1::BitBtn1Click(TObject* /*Sender*/) {
    if (PrinterSetupDialog1->Execute()) {
        Print();
    }
}
