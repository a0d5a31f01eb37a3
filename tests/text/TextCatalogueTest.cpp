/*
 * Checks the fixed-width text catalogue: a sample of entries against their control names and
 * decoded texts, and the byte layout of every slot. It also checks the split into one caption per
 * control plus the language box's items. It further checks that only German texts go beyond ASCII,
 * that each disclaimer is its pieces joined end to end, and how a language index picks a column.
 */
#include "text/TextCatalogue.h"

#include "encoding/Windows1252.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace tessarel {
namespace {

const CatalogueEntry& EntryNo(std::size_t number) {
    // Entry numbers count from 1, so entry 1 is index 0.
    return TextCatalogue()[number - 1];
}

struct SpotCheck {
    std::size_t number;
    std::string_view control;
    int column;
    std::u16string_view shown;
};

class CatalogueSpotCheck : public testing::TestWithParam<SpotCheck> {};

TEST_P(CatalogueSpotCheck, ShowsTheTextCharacterForCharacter) {
    const SpotCheck& c = GetParam();
    EXPECT_EQ(EntryNo(c.number).control, c.control);
    // Texts are stored as Windows-1252 bytes and decoded before comparing, so accented letters
    // compare as characters.
    EXPECT_EQ(DecodeWindows1252(EntryNo(c.number).Text(c.column)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    BlanksLettersAndDigits, CatalogueSpotCheck,
    testing::Values(
        SpotCheck{1, "TabSheet3", 0, u" Safety Position - 61FF/01 "},
        SpotCheck{3, "TabSheet5", 1, u" Options / Info "},
        SpotCheck{4, "Button1", 1, u"Calculate CRC"}, SpotCheck{5, "GroupBox2", 0, u" DEZ "},
        SpotCheck{5, "GroupBox2", 1, u" DEC "}, SpotCheck{6, "BitBtn1", 0, u"  Drucken"},
        SpotCheck{6, "BitBtn1", 1, u"     Print"},
        SpotCheck{7, "Label8", 0, u"SRD01 Kommunikationsparameter - 1301"},
        SpotCheck{7, "Label8", 1, u"SRDO1 Communication parameters - 1301"},
        SpotCheck{20, "Label25", 0, u"SRD02 Mapping Parameter - 1382"},
        SpotCheck{20, "Label25", 1, u"SRDO2 Mapping parameters - 1382"},
        SpotCheck{30, "Label21", 1, u"Configuration signatur (CRC) - 61FF, sub 1"},
        SpotCheck{31, "Label41", 0, u"Safety Konfigurationsparameter Geschwindigkeit - 6101"},
        SpotCheck{34, "Label38", 0, u"Safety Geschw\u00EDndigkeit Quellenauswahl"},
        SpotCheck{38, "Label42", 1, u"Configuration signatur (CRC) - 61FF, sub 2"},
        SpotCheck{40, "ComboBox1", 0, u"Deutsch"}, SpotCheck{41, "ComboBox1", 1, u"English"}));

TEST(TextCatalogue, EverySlotHoldsItsTextZeroTerminatedAndZeroFilled) {
    for (const CatalogueEntry& entry : TextCatalogue()) {
        SCOPED_TRACE(std::string(entry.control));
        // Every entry's slot is 30, 50 or 60 bytes wide.
        EXPECT_TRUE(entry.width == 30 || entry.width == 50 || entry.width == 60);
        for (const int column : {kGermanColumn, kEnglishColumn}) {
            const std::string_view text = entry.Text(column);
            EXPECT_FALSE(text.empty());
            // Each text is strictly shorter than its slot, so at least one zero byte ends it.
            EXPECT_LT(text.size(), entry.width);
            // Slots sit side by side, column times width into the bytes; for example, column 1 of
            // a 50-wide entry starts at byte 50.
            const auto slot =
                entry.bytes.begin() + static_cast<std::ptrdiff_t>(column * entry.width);
            // Every byte from the end of the text to the end of the slot is zero.
            EXPECT_TRUE(std::all_of(slot + static_cast<std::ptrdiff_t>(text.size()),
                                    slot + static_cast<std::ptrdiff_t>(entry.width),
                                    [](char c) { return c == '\0'; }));
        }
    }
}

TEST(TextCatalogue, EachCaptionBelongsToItsOwnControlAndTheLanguageBoxTakesTheRest) {
    std::set<std::string_view> controls;
    for (const CatalogueEntry& caption : CatalogueCaptions()) {
        // insert reports false for a control already seen, so a second caption for one control
        // fails here.
        EXPECT_TRUE(controls.insert(caption.control).second) << caption.control;
    }
    EXPECT_EQ(controls.count("ComboBox1"), 0u);
    // Captions and language box items together make up the whole catalogue, with no entry left out
    // of both.
    EXPECT_EQ(CatalogueCaptions().size() + LanguageBoxItems().size(), TextCatalogue().size());
    for (const CatalogueEntry& item : LanguageBoxItems()) {
        EXPECT_EQ(item.control, "ComboBox1");
    }
}

TEST(TextCatalogue, OnlyTheGermanTextsLeaveAscii) {
    for (const CatalogueEntry& entry : TextCatalogue()) {
        const std::string_view english = entry.Text(kEnglishColumn);
        EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) {
            // The cast to unsigned char makes bytes from 0x80 up compare as large even where char
            // is signed.
            return static_cast<unsigned char>(c) < 0x80;
        })) << entry.control;
    }
}

TEST(Disclaimer, EachTextEndsWhereItsLastPieceEndsWithAnExclamationMark) {
    const std::string german = Disclaimer(0);
    const std::string english = Disclaimer(1);
    for (const std::int32_t language : {0, 1}) {
        std::size_t joined = 0;
        for (const std::string_view piece : DisclaimerPieces(language)) {
            joined += piece.size();
        }
        // The length equals the pieces' total, so the pieces are joined with nothing between them.
        EXPECT_EQ(Disclaimer(language).size(), joined);
        EXPECT_TRUE(Disclaimer(language).ends_with(DisclaimerPieces(language).back()));
    }
    EXPECT_EQ(german.back(), '!');
    EXPECT_EQ(english.back(), '!');
    EXPECT_TRUE(
        DecodeWindows1252(german).starts_with(u"Zelk \u00FCbernimmt keinerlei Gew\u00E4hr"));
    EXPECT_TRUE(english.starts_with("Zelk assumes no responsibility for the topicality, "));
    EXPECT_EQ(german.find('\n'), std::string::npos);
    EXPECT_EQ(german.find("  "), std::string::npos); // pieces join without doubled blanks
    EXPECT_EQ(english.find("  "), std::string::npos);
}

TEST(LanguageIndex, AnyValueButZeroSelectsEnglish) {
    // Zero is the only value that picks German; every other value picks English, including
    // negatives and the most negative value.
    EXPECT_EQ(CatalogueColumn(0), kGermanColumn);
    EXPECT_EQ(CatalogueColumn(1), kEnglishColumn);
    EXPECT_EQ(CatalogueColumn(2), kEnglishColumn);
    EXPECT_EQ(CatalogueColumn(-1), kEnglishColumn);
    EXPECT_EQ(CatalogueColumn(INT32_MIN), kEnglishColumn);
    EXPECT_EQ(Disclaimer(7), Disclaimer(1));
}

} // namespace
} // namespace tessarel
