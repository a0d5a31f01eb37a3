/*
 * Keeps the page's html lang attribute in step with the window's language by wrapping the language
 * box's change handler, then sets the attribute once at the start.
 */
#include "web/PageLanguage.h"

#include "text/TextCatalogue.h"
#include "ui/Unit1.h"

#include <emscripten/val.h>

namespace {

void ShowTheWindowsLanguage() {
    // Only the catalogue's German column gives "de"; any other column gives "en".
    const bool german = tessarel::CatalogueColumn(LanguageIndex) == tessarel::kGermanColumn;
    emscripten::val::global("document")["documentElement"].set(
        "lang", emscripten::val(german ? "de" : "en"));
}

} // namespace

// The language box is the one way the window's language changes.
void FollowTheWindowsLanguage() {
    if (!Form1) {
        return;
    }
    // The earlier handler runs first, so the window's language has changed before the page reads
    // it.
    const TNotifyEvent chosen = Form1->ComboBox1->OnChange;
    Form1->ComboBox1->OnChange = [chosen](TObject* sender) {
        if (chosen) {
            chosen(sender);
        }
        ShowTheWindowsLanguage();
    };
    ShowTheWindowsLanguage();
}
