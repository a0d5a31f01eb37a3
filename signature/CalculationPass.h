#pragma once

#include "signature/FieldRules.h"
#include "signature/SignatureRecord.h"
#include "signature/SignatureText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

struct PassResult : SignedRecord {
    // One outcome per field of the page, in the order of FieldsOfPage(page); a
    // refused field's text is to be replaced by its rule's reset text.
    std::array<FieldOutcome, kMaxFieldsPerPage> fields{};
    std::size_t fieldCount = 0;
    SignatureTexts texts;

    std::span<const FieldOutcome> Fields() const { return std::span(fields).first(fieldCount); }
};

// One calculation pass over the texts of one page's fields (as many as
// FieldsOfPage(page) has, in its order; none for an index that is not a page,
// which signs an empty record). Throws std::invalid_argument when the count does
// not match.
PassResult CalculateSignature(int page, std::span<const std::u16string_view> texts);
PassResult CalculateSignature(int page, std::span<const std::u16string> texts);
// The same over texts in UTF-8, read as they stand: every byte of a multi-byte
// sequence, and every malformed byte, is as foreign to a number as the character it
// stands for, so the values are those of the texts decoded into UTF-16.
PassResult CalculateSignature(int page, std::span<const std::string_view> texts);

} // namespace tessarel
