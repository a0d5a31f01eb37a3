#include "signature/CalculationPass.h"

#include "signature/Crc16.h"

#include <stdexcept>

namespace tessarel {

PassResult CalculateSignature(int page, std::span<const std::u16string_view> texts) {
    const std::span<const FieldRule> rules = FieldsOfPage(page);
    if (texts.size() != rules.size()) {
        throw std::invalid_argument("CalculateSignature: wrong number of field texts");
    }
    PassResult result;
    std::array<std::int64_t, kMaxFieldsPerPage> values{};
    for (std::size_t i = 0; i < rules.size(); ++i) {
        result.fields[i] = ValidateField(rules[i], ConvertFieldText(texts[i], rules[i].conversion));
        values[i] = result.fields[i].value;
    }
    result.fieldCount = rules.size();
    result.recordLength =
        BuildSignatureRecord(page, std::span(values).first(rules.size()), result.record);
    result.signature = ComputeCrc16(result.Record());
    result.texts =
        page == InfoPage ? SignatureTexts{"---", "---"} : FormatSignature(result.signature);
    return result;
}

} // namespace tessarel
