/*
 * Writes the selected language's texts into Form1, decoding each Windows-1252 catalogue text
 * before a control receives it: captions found by control name, the language box's items and
 * selection, and the disclaimer.
 */
#include "ui/ApplyLanguage.h"

#include "encoding/Windows1252.h"
#include "platform/ControlCaption.h"
#include "text/TextCatalogue.h"
#include "ui/Unit1.h"

namespace {

using namespace tessarel;

String UiText(std::string_view windows1252) {
    return String(DecodeWindows1252(windows1252));
}

} // namespace

void ApplyLanguage() {
    // A hand-edited language index outside 0 and 1 shows the English column.
    const int column = CatalogueColumn(LanguageIndex);
    for (const CatalogueEntry& entry : CatalogueCaptions()) {
        SetControlCaption(FindControl(*Form1, entry.control), UiText(entry.Text(column)));
    }
    const auto items = LanguageBoxItems();
    // The items are replaced before the index is set, so that index refers to the new list.
    Form1->ComboBox1->SetItems({UiText(items[0].Text(column)), UiText(items[1].Text(column))});
    Form1->ComboBox1->SetItemIndex(LanguageIndex);
    Form1->Memo1->SetText(UiText(Disclaimer(LanguageIndex)));
}
