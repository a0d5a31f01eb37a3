/*
 * Sums up a finished check. Clean needs no findings and a match for every signature that is not
 * absent; NoEncoder looks for the NoEncoderObject finding.
 */
#include "check/ConfigurationCheck.h"

#include <algorithm>

namespace tessarel::check {

bool ConfigurationCheck::Clean() const {
    return findings.empty() &&
           std::all_of(signatures.begin(), signatures.end(), [](const SignatureCheck& signature) {
               return signature.absent || signature.Matches();
           });
}

bool ConfigurationCheck::NoEncoder() const {
    return std::any_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.problem == Finding::Problem::NoEncoderObject;
    });
}

} // namespace tessarel::check
