/*
 * Declares the main window: one pointer member per control, null until the layout reader creates
 * the control and stores it through a member pointer, and the event handlers that the layout
 * binds. It also declares the two globals that the language and calculation code read.
 */
#pragma once

#include "platform/TApplication.h"
#include "platform/TBitBtn.h"
#include "platform/TButton.h"
#include "platform/TComboBox.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TGroupBox.h"
#include "platform/TImage.h"
#include "platform/TLabel.h"
#include "platform/TMemo.h"
#include "platform/TPageControl.h"
#include "platform/TPrinterSetupDialog.h"

#include <cstdint>

// The main window. Its controls are made from the layout description
// (Unit1Layout.cpp) and owned by the window; the handlers are bound there.
class TForm1 : public TForm {
public:
    // Every member starts null; one that no layout row writes stays null.
    TPageControl* PageControl1{};
    TTabSheet* TabSheet1{};
    TTabSheet* TabSheet2{};
    TTabSheet* TabSheet3{};
    TTabSheet* TabSheet4{};
    TTabSheet* TabSheet5{};
    TLabel* Label1{};
    TLabel* Label2{};
    TLabel* Label3{};
    TMemo* Memo1{};
    TImage* Image1{};
    TLabel* Label4{};
    TLabel* Label5{};
    TLabel* Label6{};
    TLabel* Label7{};
    TEdit* Edit1{};
    TEdit* Edit2{};
    TEdit* Edit3{};
    TEdit* Edit4{};
    TLabel* Label8{};
    TEdit* Edit5{};
    TEdit* Edit6{};
    TEdit* Edit7{};
    TEdit* Edit8{};
    TEdit* Edit9{};
    TEdit* Edit10{};
    TEdit* Edit11{};
    TEdit* Edit12{};
    TLabel* Label9{};
    TLabel* Label10{};
    TLabel* Label11{};
    TLabel* Label12{};
    TLabel* Label13{};
    TLabel* Label14{};
    TLabel* Label15{};
    TLabel* Label16{};
    TLabel* Label17{};
    TLabel* Label18{};
    TEdit* Edit13{};
    TEdit* Edit14{};
    TEdit* Edit15{};
    TEdit* Edit16{};
    TLabel* Label23{};
    TLabel* Label24{};
    TLabel* Label25{};
    TLabel* Label26{};
    TEdit* Edit21{};
    TEdit* Edit22{};
    TEdit* Edit23{};
    TEdit* Edit24{};
    TLabel* Label27{};
    TLabel* Label28{};
    TLabel* Label29{};
    TLabel* Label30{};
    TLabel* Label31{};
    TButton* Button1{};
    TComboBox* ComboBox1{};
    TLabel* Label33{};
    TGroupBox* GroupBox1{};
    TGroupBox* GroupBox2{};
    TLabel* Label32{};
    TLabel* Label34{};
    TLabel* Label19{};
    TLabel* Label20{};
    TEdit* Edit17{};
    TLabel* Label35{};
    TLabel* Label36{};
    TLabel* Label37{};
    TEdit* Edit20{};
    TLabel* Label21{};
    TEdit* Edit18{};
    TEdit* Edit19{};
    TEdit* Edit25{};
    TEdit* Edit26{};
    TLabel* Label22{};
    TLabel* Label38{};
    TLabel* Label39{};
    TLabel* Label40{};
    TLabel* Label41{};
    TLabel* Label42{};
    TLabel* Label43{};
    TLabel* Label44{};
    TEdit* Edit27{};
    TEdit* Edit28{};
    TEdit* Edit29{};
    TLabel* Label45{};
    TEdit* Edit30{};
    TLabel* Label46{};
    TBitBtn* BitBtn1{};
    // Created and named by the layout reader like the controls.
    TPrinterSetupDialog* PrinterSetupDialog1{};

    // FormCreate and FormClose are bound through the form settings, the others through a row's
    // event handler.
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ComboBox1Change(TObject* Sender);
    void Button1Click(TObject* Sender);
    void PageControl1Change(TObject* Sender);
    // Shared by every parameter edit the layout builds, so leaving any of them runs a calculation
    // pass.
    void EditExit(TObject* Sender);
    void BitBtn1Click(TObject* Sender);

    // Builds every control from the layout before returning, so the members are set once
    // construction ends.
    explicit TForm1(TApplication* Owner);
};

// The one main window, set by TApplication::CreateForm before FormCreate runs.
extern TForm1* Form1;

// 0 German, 1 English: the catalogue column, the language box's item index and the
// value kept in the settings file.
extern std::int32_t LanguageIndex;
