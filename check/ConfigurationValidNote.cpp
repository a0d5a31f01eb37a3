/*
 * Adds notes, never findings, about the configuration valid object. A missing object is noted only
 * when an SRDO block of the encoder is present. A value other than kConfigurationValid, or one
 * that does not read, is noted with the signing text as its reason.
 */
#include "check/ObjectSource.h"
#include "encoding/AsciiText.h"
#include "signature/SrdoRules.h"

#include <algorithm>

namespace tessarel::check {

void NoteConfigurationValid(ObjectSource& source, ConfigurationCheck& check,
                            std::string_view signing) {
    using Problem = Finding::Problem;
    Reading valid = source.ReadOtherService({kConfigurationValidObject, std::nullopt},
                                            "configuration valid", HexText(kConfigurationValid));
    if (valid.finding.problem == Problem::NoSection && !valid.read) {
        const bool holdsSrdo = std::any_of(
            check.signatures.begin(), check.signatures.end(), [](const SignatureCheck& signature) {
                return IsSrdoPage(signature.block->page) && !signature.absent && !signature.foreign;
            });
        if (holdsSrdo) {
            valid.finding.problem = Problem::ConfigurationValidAbsent;
            // The object is absent, so the note has no line to point to.
            valid.finding.line = std::nullopt;
            check.notes.push_back(std::move(valid.finding));
        }
        return;
    }
    if (!valid.read || valid.Value() != kConfigurationValid) {
        valid.finding.problem = Problem::ConfigurationNotValid;
        valid.finding.why = std::string(signing);
        check.notes.push_back(std::move(valid.finding));
    }
}

} // namespace tessarel::check
