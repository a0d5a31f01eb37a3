#pragma once

#include "dcf/DcfCheck.h"

#include <string>
#include <string_view>

namespace tessarel::dcf {

// The text with each computed signature written as ParameterValue=0x.... into its
// sub-index section, the key or the whole section added where missing; every other
// byte stays as it was. Signatures of absent objects, and stored ones that match, are
// not written. Throws
// std::logic_error when the check has findings or a signature that was not computed:
// a configuration with findings must not be signed.
std::string SignDcf(std::string_view text, const DcfCheck& check);

} // namespace tessarel::dcf
