/*
 * Keeps every language-dependent window text in one compile-time table, each entry packing a
 * German and an English text into two zero-filled slots of the entry's own width, plus the
 * disclaimer as per-language pieces. Entry checks at compile time that both texts fit with a NUL
 * to spare, and Text later cuts a slot at that NUL. The table is split at a fixed count into
 * captions and the language box's two items, a split that a static_assert checks. CatalogueColumn
 * turns any language index into a column, and the disclaimer functions choose through it, so
 * captions and disclaimer always agree.
 */
#include "text/TextCatalogue.h"

#include <algorithm>
#include <stdexcept>

namespace tessarel {
namespace {

// Being consteval, a throw here stops the build instead of failing at run time. Each text must be
// strictly shorter than width so its slot keeps at least one zero byte: for width 30, "Calculate
// CRC" fills bytes 30 to 42 and bytes 43 to 59 stay zero.
consteval CatalogueEntry Entry(std::string_view control, std::size_t width, std::string_view german,
                               std::string_view english) {
    // Width may not pass kWidestSlot because the English slot ends at 2 * width and bytes holds 2
    // * kWidestSlot; Label41 needs 60 because its 53-byte German text does not fit in 50.
    if (width > kWidestSlot || german.size() >= width || english.size() >= width) {
        throw std::logic_error("a catalogue text does not fit its slot");
    }
    // The empty braces zero the whole byte array, which gives every slot its padding and
    // terminating NUL.
    CatalogueEntry entry{control, width, {}};
    std::copy(german.begin(), german.end(), entry.bytes.begin());
    std::copy(english.begin(), english.end(),
              entry.bytes.begin() + static_cast<std::ptrdiff_t>(width));
    return entry;
}

// Windows-1252; "\xED" is the í of "Geschwíndigkeit".
constexpr std::array kCatalogue{
    Entry("TabSheet3", 50, " Safety Position - 61FF/01 ", " Safety position - 61FF/01 "),
    Entry("TabSheet4", 50, " Safety Geschw. - 61FF/02 ", " Safety speed - 61FF/02 "),
    Entry("TabSheet5", 50, " Einstellungen / Info ", " Options / Info "),
    Entry("Button1", 30, "Berechne CRC", "Calculate CRC"),
    Entry("GroupBox2", 30, " DEZ ", " DEC "),
    Entry("BitBtn1", 30, "  Drucken", "     Print"),
    Entry("Label8", 50, "SRD01 Kommunikationsparameter - 1301",
          "SRDO1 Communication parameters - 1301"),
    Entry("Label9", 50, "SRD01 Mapping Parameter - 1381", "SRDO1 Mapping parameters - 1381"),
    Entry("Label4", 50, "Informationsrichtung", "Information direction"),
    Entry("Label5", 50, "Refresh Zeit", "Refresh time"),
    Entry("Label10", 50, "Mapping 1. Objekt", "Mapping 1. object"),
    Entry("Label11", 50, "Mapping 2. Objekt", "Mapping 2. object"),
    Entry("Label12", 50, "Mapping 3. Objekt", "Mapping 3. object"),
    Entry("Label13", 50, "Mapping 4. Objekt", "Mapping 4. object"),
    Entry("Label14", 50, "Mapping 5. Objekt", "Mapping 5. object"),
    Entry("Label15", 50, "Mapping 6. Objekt", "Mapping 6. object"),
    Entry("Label16", 50, "Mapping 7. Objekt", "Mapping 7. object"),
    Entry("Label17", 50, "Mapping 8. Objekt", "Mapping 8. object"),
    Entry("Label31", 50, "SRD02 Kommunikationsparameter - 1302",
          "SRDO2 Communication parameters - 1302"),
    Entry("Label25", 50, "SRD02 Mapping Parameter - 1382", "SRDO2 Mapping parameters - 1382"),
    Entry("Label30", 50, "Informationsrichtung", "Information direction"),
    Entry("Label29", 50, "Refresh Zeit", "Refresh time"),
    Entry("Label26", 50, "Mapping 1. Objekt", "Mapping 1. object"),
    Entry("Label18", 50, "Mapping 2. Objekt", "Mapping 2. object"),
    Entry("Label24", 50, "Mapping 3. Objekt", "Mapping 3. object"),
    Entry("Label23", 50, "Mapping 4. Objekt", "Mapping 4. object"),
    Entry("Label37", 50, "Safety Konfigurationsparameter Position - 6100",
          "Safety configuration parameters position - 6100"),
    Entry("Label36", 50, "Safety Drehrichtung", "Safety rotation direction"),
    Entry("Label35", 50, "Safety Kalibrierwert", "Safety preset value"),
    Entry("Label21", 50, "Konfiguration Signatur (CRC) - 61FF, sub 1",
          "Configuration signatur (CRC) - 61FF, sub 1"),
    Entry("Label41", 60, "Safety Konfigurationsparameter Geschwindigkeit - 6101",
          "Safety configuration parameters speed - 6101"),
    Entry("Label40", 50, "Safety Drehrichtung", "Safety rotation direction"),
    Entry("Label39", 50, "Safety Kalibrierwert", "Safety preset value"),
    Entry("Label38", 50, "Safety Geschw\xEDndigkeit Quellenauswahl",
          "Safety speed source selector"),
    Entry("Label22", 50, "Safety Integrationszeit Geschwindigkeit",
          "Safety integration time speed"),
    Entry("Label43", 50, "Safety Multiplikator", "Safety multiplier"),
    Entry("Label44", 50, "Safety Divisor", "Safety divisor"),
    Entry("Label42", 50, "Konfiguration Signatur (CRC) - 61FF, sub 2",
          "Configuration signatur (CRC) - 61FF, sub 2"),
    Entry("Label33", 30, "Sprache", "Language"),
    Entry("ComboBox1", 30, "Deutsch", "German"),
    Entry("ComboBox1", 30, "Englisch", "English"),
};

// Of the 41 entries, the last two are the language box's items and the other 39 are captions.
constexpr std::size_t kLanguageBoxItemCount = 2;
constexpr std::size_t kCaptionCount = kCatalogue.size() - kLanguageBoxItemCount;

// The language box's items stand last, and only there.
consteval bool ItemsOnlyAtTheEnd() {
    // Fails when a ComboBox1 entry stands before the last two places or a caption stands among
    // them; CatalogueCaptions and LanguageBoxItems split by position alone.
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
        if ((kCatalogue[i].control == "ComboBox1") != (i >= kCaptionCount)) {
            return false;
        }
    }
    return true;
}
static_assert(ItemsOnlyAtTheEnd());

// A literal is split after a hex escape when the next letter is itself a hex digit, because the
// escape would otherwise swallow it. Each piece carries its own trailing space, since Join adds no
// separator.
constexpr std::array<std::string_view, 11> kGermanDisclaimer{
    "Zelk \xFC"
    "bernimmt keinerlei Gew\xE4hr f\xFCr die Aktualit\xE4t, ",
    "Korrektheit, Vollst\xE4ndigkeit oder Qualit\xE4t ",
    "der bereitgestellten Information oder Software. ",
    "Haftungsanspr\xFC"
    "che gegen Zelk, welche sich ",
    "auf Sch\xE4"
    "den materieller oder ideeller Art beziehen, ",
    "die durch die Nutzung oder Nichtnutzung ",
    "der dargebotenen Information oder Software bzw. ",
    "durch die Nutzung fehlerhafter oder unvollst\xE4ndiger ",
    "Information/Software verursacht wurden, ",
    "sind grunds\xE4tzlich ausgeschlossen! Die Nutzung ",
    "der Dienste sowie Software ist freiwillig!",
};

// More initializers than the declared size fail to compile; fewer would leave empty pieces, which
// join as nothing.
constexpr std::array<std::string_view, 9> kEnglishDisclaimer{
    "Zelk assumes no responsibility for the topicality, ",
    "correctness, completeness or quality ",
    "of the information or software products. ",
    "Liability claims against Zelk, which refer ",
    "to material or immaterial nature caused ",
    "by use or disuse of information or software ",
    "or through the use of incorrect or incomplete ",
    "information/software is excluded! The ",
    "use of services and software is optional!",
};

// The disclaimer has always been assembled in a buffer of this size.
constexpr std::size_t kDisclaimerBuffer = 1000;

// Sums the pieces' lengths so the static_asserts below keep each joined disclaimer under the size
// Join reserves.
template <std::size_t N>
constexpr std::size_t JoinedSize(const std::array<std::string_view, N>& pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    return size;
}
static_assert(JoinedSize(kGermanDisclaimer) < kDisclaimerBuffer);
static_assert(JoinedSize(kEnglishDisclaimer) < kDisclaimerBuffer);

// With the total below the reserved capacity, none of the appends reallocates.
std::string Join(std::span<const std::string_view> pieces) {
    std::string joined;
    joined.reserve(kDisclaimerBuffer);
    for (const std::string_view piece : pieces) {
        joined += piece;
    }
    return joined;
}

} // namespace

// The column picks the slot's offset: column 1 of a width-30 entry starts at byte 30. column must
// be 0 or 1, as CatalogueColumn returns. find stops at the first zero byte, which Entry guarantees
// in every slot, so the view is the text without its padding.
std::string_view CatalogueEntry::Text(int column) const {
    const std::string_view slot(bytes.data() + static_cast<std::size_t>(column) * width, width);
    return slot.substr(0, slot.find('\0'));
}

std::span<const CatalogueEntry> TextCatalogue() {
    return kCatalogue;
}

std::span<const CatalogueEntry> CatalogueCaptions() {
    return std::span(kCatalogue).first(kCaptionCount);
}

std::span<const CatalogueEntry, 2> LanguageBoxItems() {
    return std::span(kCatalogue).last<kLanguageBoxItemCount>();
}

// Only 0 selects German; 1 and any other value, such as -1 or 7, select English.
int CatalogueColumn(std::int32_t languageIndex) {
    return languageIndex == 0 ? kGermanColumn : kEnglishColumn;
}

// Chooses through CatalogueColumn rather than testing the index itself, so an out-of-range index
// gives the English disclaimer just as it gives English captions.
std::span<const std::string_view> DisclaimerPieces(std::int32_t languageIndex) {
    if (CatalogueColumn(languageIndex) == kGermanColumn) {
        return kGermanDisclaimer;
    }
    return kEnglishDisclaimer;
}

std::string Disclaimer(std::int32_t languageIndex) {
    return Join(DisclaimerPieces(languageIndex));
}

} // namespace tessarel
