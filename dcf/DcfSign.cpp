#include "dcf/DcfSign.h"

#include "ini/IniText.h"
#include "signature/SignatureText.h"

#include <stdexcept>

namespace tessarel::dcf {

std::string SignDcf(std::string_view text, const DcfCheck& check) {
    if (!check.findings.empty()) {
        throw std::logic_error("SignDcf: the configuration has findings");
    }
    std::string signedText(text);
    for (const SignatureCheck& signature : check.signatures) {
        if (signature.absent) {
            continue;
        }
        if (!signature.computed) {
            throw std::logic_error("SignDcf: a signature was not computed");
        }
        if (signature.Matches()) {
            continue; // a stored value that is right stays as it was written
        }
        const ObjectAddress& address = signature.block->signature;
        std::string section;
        if (signature.stored.section) {
            section = *signature.stored.section;
        } else {
            // Keys that a sub-index section of an unsigned 16-bit value always has.
            section = UsualSectionName(address);
            signedText =
                SetIniValue(signedText, section, "ParameterName", signature.block->description);
            signedText = SetIniValue(signedText, section, "ObjectType", "0x7");
            signedText = SetIniValue(signedText, section, "DataType", "0x0006");
            signedText = SetIniValue(signedText, section, "AccessType", "rw");
        }
        signedText = SetIniValue(signedText, section, "ParameterValue",
                                 FormatSignature(*signature.computed).hex);
    }
    return signedText;
}

} // namespace tessarel::dcf
