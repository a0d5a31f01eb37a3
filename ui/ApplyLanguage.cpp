#include "ui/ApplyLanguage.h"

#include "platform/ControlCaption.h"
#include "text/TextCatalogue.h"
#include "text/Windows1252.h"
#include "ui/Unit1.h"

namespace {

using namespace tessarel;

constexpr std::size_t kCaptionCount = 39;

String UiText(std::string_view windows1252) {
    return String(DecodeWindows1252(windows1252));
}

} // namespace

void ApplyLanguage() {
    // A hand-edited language index outside 0 and 1 shows the English column.
    const int column = CatalogueColumn(LanguageIndex);
    const auto catalogue = TextCatalogue();
    for (const CatalogueEntry& entry : catalogue.first(kCaptionCount)) {
        SetControlCaption(FindControl(*Form1, entry.control), UiText(entry.Text(column)));
    }
    Form1->ComboBox1->SetItems({UiText(catalogue[kCaptionCount].Text(column)),
                                UiText(catalogue[kCaptionCount + 1].Text(column))});
    Form1->ComboBox1->SetItemIndex(LanguageIndex);
    Form1->Memo1->SetText(UiText(Disclaimer(LanguageIndex)));
}
