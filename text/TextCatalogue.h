#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

inline constexpr int kGermanColumn = 0;
inline constexpr int kEnglishColumn = 1;
inline constexpr std::size_t kWidestSlot = 60;

// One language-dependent text of the window in both languages: two zero-filled
// Windows-1252 slots of the same width, German first, English right behind it.
struct CatalogueEntry {
    std::string_view control;
    std::size_t width;
    std::array<char, 2 * kWidestSlot> bytes; // both slots ("slots" is a Qt keyword)

    // The zero-terminated text of the slot of column 0 or 1.
    std::string_view Text(int column) const;
};

// Every entry in the order they are applied: the captions, then the two items of the
// language box.
std::span<const CatalogueEntry> TextCatalogue();
// The captions alone, one per control.
std::span<const CatalogueEntry> CatalogueCaptions();
// The language box's two items, German first.
std::span<const CatalogueEntry, 2> LanguageBoxItems();

// The catalogue column for a language index: 0 German, every other value English,
// so that a hand-edited settings value never reads outside the catalogue.
int CatalogueColumn(std::int32_t languageIndex);

// The disclaimer of the column that languageIndex selects, joined from its pieces.
std::string Disclaimer(std::int32_t languageIndex);
// Those pieces, in order.
std::span<const std::string_view> DisclaimerPieces(std::int32_t languageIndex);

} // namespace tessarel
