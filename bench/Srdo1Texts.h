#pragma once

// The SRDO 1 page's default field texts: the pass the benchmarks time, natively and in
// the browser.
#include <array>
#include <string_view>

namespace tessarel {

constexpr std::array<std::u16string_view, 5> kSrdo1Texts{u"0x01", u"0x19", u"0x14", u"0x101",
                                                         u"0x102"};

} // namespace tessarel
