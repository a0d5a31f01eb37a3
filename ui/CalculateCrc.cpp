#include "ui/CalculateCrc.h"

#include "platform/ControlCaption.h"
#include "signature/CalculationPass.h"
#include "ui/Unit1.h"

#include <QStringView>
#include <array>
#include <string>

namespace {

QString Ascii(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The rules name their fields as the layout names the controls, so the rules
// alone say which edits a page has and in what order.
TEdit& FieldOf(const tessarel::FieldRule& rule) {
    QWidget& control = FindControl(*Form1, Ascii(rule.field));
    auto* field = dynamic_cast<TEdit*>(&control);
    if (!field) {
        throw Exception("not a field: " + std::string(rule.field));
    }
    return *field;
}

} // namespace

void CalculateCrc() {
    const int page = Form1->PageControl1->TabIndex();
    const std::span<const tessarel::FieldRule> rules = tessarel::FieldsOfPage(page);

    std::array<TEdit*, tessarel::kMaxFieldsPerPage> fields{};
    // The texts stay alive for the views the pass reads.
    std::array<QString, tessarel::kMaxFieldsPerPage> texts;
    std::array<std::u16string_view, tessarel::kMaxFieldsPerPage> views;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        fields[i] = &FieldOf(rules[i]);
        texts[i] = fields[i]->Text();
        views[i] = std::u16string_view(QStringView(texts[i]).utf16(),
                                       static_cast<std::size_t>(texts[i].size()));
    }

    const tessarel::PassResult result =
        tessarel::CalculateSignature(page, std::span(views).first(rules.size()));

    for (std::size_t i = 0; i < result.Fields().size(); ++i) {
        if (result.Fields()[i].refused) {
            fields[i]->SetText(Ascii(rules[i].resetText));
        }
    }
    Form1->Label32->SetCaption(Ascii(result.texts.hex));
    Form1->Label34->SetCaption(Ascii(result.texts.decimal));
}
