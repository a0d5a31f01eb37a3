/*
 * Collects the visible page's field texts in rule order, hands them to the signature pass, then
 * resets each refused field and shows the result; a test can swap the pass through
 * SetCalculationPass.
 */
#include "ui/CalculateCrc.h"

#include "ui/Unit1.h"
#include "ui/Unit1Layout.h"

#include <array>

namespace {

CalculationPass replacementPass = nullptr;

tessarel::PassResult RunPass(int page, std::span<const std::u16string> texts) {
    return replacementPass ? replacementPass(page, texts)
                           : tessarel::CalculateSignature(page, texts);
}

} // namespace

void SetCalculationPass(CalculationPass pass) {
    replacementPass = pass;
}

void CalculateCrc() {
    const int page = Form1->PageControl1->TabIndex();
    const std::span<const tessarel::FieldRule> rules = tessarel::FieldsOfPage(page);

    // Sized for the largest page; only the first rules.size() slots are filled and passed on.
    std::array<TEdit*, tessarel::kMaxFieldsPerPage> fields{};
    std::array<std::u16string, tessarel::kMaxFieldsPerPage> texts;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        fields[i] = Form1->*EditOf(page, rules[i].parameter);
        texts[i] = fields[i]->Text().U16();
    }

    const tessarel::PassResult result =
        RunPass(page, std::span<const std::u16string>(texts).first(rules.size()));

    // Result fields line up with rules by index because the texts went in in rule order.
    for (std::size_t i = 0; i < result.Fields().size(); ++i) {
        if (result.Fields()[i].refused) {
            fields[i]->SetText(String::FromLatin1(rules[i].resetText));
        }
    }
    const bool signs = page != kInfoPageIndex;
    Form1->Label32->SetCaption(signs ? String::FromLatin1(result.texts.hex) : String(u"---"));
    Form1->Label34->SetCaption(signs ? String::FromLatin1(result.texts.decimal) : String(u"---"));
}
