#include "cli/answers/TextBuffer.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>

namespace tessarel::cli {
namespace {

// Writes through room, appends to the string and clears, in a random order, against a
// plain string: the text is always what was written, whichever way.
TEST(TextBuffer, HoldsWhatWasWrittenThroughRoomAndAsAString) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> step(0, 9);
    std::uniform_int_distribution<std::size_t> length(0, 300);
    TextBuffer text;
    std::string model;
    for (int i = 0; i < 20000; ++i) {
        const std::string piece(length(random), static_cast<char>('a' + i % 26));
        const int kind = step(random);
        if (kind < 5) {
            char* at = text.Room(piece.size() + 7);
            std::memcpy(at, piece.data(), piece.size());
            text.Ended(at + piece.size());
        } else if (kind < 8) {
            text.String() += piece;
        } else if (kind < 9) {
            text.Append('\n');
            model += '\n';
            ASSERT_EQ(std::string_view(text.Data(), text.Size()), model);
            continue;
        } else {
            text.Clear();
            model.clear();
            ASSERT_EQ(text.Size(), 0U);
            continue;
        }
        model += piece;
        ASSERT_EQ(std::string_view(text.Data(), text.Size()), model);
    }
    EXPECT_EQ(text.String(), model);
}

} // namespace
} // namespace tessarel::cli
