#pragma once

#include "signature/FieldRules.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace tessarel {

// The pass and the record are written out for each page apart, with the page's rules
// as constants of the code: offsets, widths and accepted values are then known as it
// is compiled, and nothing of the table is looked up or looped over as it runs.

// onPage(std::integral_constant<int, page>) for one of the pages, otherwise() for any
// other index.
template <class OnPage, class Otherwise>
constexpr decltype(auto) VisitPage(int page, OnPage onPage, Otherwise otherwise) {
    static_assert(kPageCount == 4, "every page has its case");
    switch (page) {
    case Srdo1Page:
        return onPage(std::integral_constant<int, Srdo1Page>{});
    case Srdo2Page:
        return onPage(std::integral_constant<int, Srdo2Page>{});
    case PositionPage:
        return onPage(std::integral_constant<int, PositionPage>{});
    case SpeedPage:
        return onPage(std::integral_constant<int, SpeedPage>{});
    default:
        return otherwise();
    }
}

// each(std::integral_constant<std::size_t, i>) for i from 0 to Count - 1, in order.
template <std::size_t Count, class Each> constexpr void ForEachIndex(Each each) {
    [&]<std::size_t... Index>(std::index_sequence<Index...>) {
        (each(std::integral_constant<std::size_t, Index>{}), ...);
    }
    (std::make_index_sequence<Count>{});
}

template <int Page> inline constexpr const PageRules& kPageRules = kPages[Page];
template <int Page> inline constexpr std::size_t kFieldCount = kPages[Page].fields.size();

} // namespace tessarel
