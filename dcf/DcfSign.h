#pragma once

#include "check/ConfigurationCheck.h"

#include <string>
#include <string_view>

namespace tessarel::dcf {

// The text with each computed signature written into its sub-index as ParameterValue, or
// in the compact form under its sub-index in [xxxxValue] where the file writes the
// object so and has no section of that sub-index; every other byte stays as it was,
// except what keeps the object whole: a missing object section, sub-index 0, SubNumber
// or CompactSubObj and the object's entry in [OptionalObjects]. A missing object is
// added whole after the objects below it, in sub-index sections (which every reader
// reads) and with the blank lines the file uses. Signatures of absent objects, and
// stored ones that match, are not written. Throws std::logic_error when the check has
// findings or a signature that was not computed: a configuration with findings must not
// be signed.
std::string SignDcf(std::string_view text, const check::ConfigurationCheck& check);

} // namespace tessarel::dcf
