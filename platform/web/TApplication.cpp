#include "platform/TApplication.h"

#include "platform/web/Native.h"

using emscripten::val;

struct TApplication::Impl {
    String title;
};

TApplication::ImplPointer TApplication::StartBackend(int& /*argc*/, char** /*argv*/) {
    return ImplPointer(new Impl, [](Impl* made) { delete made; });
}

// The page's events come from the browser once main has returned to it (see
// web/PageMain.cpp).
void TApplication::RunEventLoop() {}

// The browser delivers the page's events between the calls into the program.
void TApplication::ProcessMessages() {}

void TApplication::Terminate() {}

String TApplication::Title() const {
    return impl_->title;
}

void TApplication::SetTitle(const String& title) {
    impl_->title = title;
}

// A modal dialog of the page's own (Page.js): it takes the focus and gives it back
// when closed.
void TApplication::ShowErrorBox(const ErrorBox& box) {
    val::module_property("showErrorBox")(JsText(box.caption), JsText(box.text));
}
