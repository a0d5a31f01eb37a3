/*
 * Builds a page's signature record from its field values and signs it with a CRC-16. VisitPage
 * turns the run-time page number into a compile-time constant, so each page's rules and field
 * count are fixed; a page with no entry goes to the second lambda instead. The SRDO overloads take
 * the device's own mapping entries and write through page_record::PutRecord. The SignRecord
 * overloads fill a SignedRecord with the record, its used length and the CRC over that used part
 * only.
 */
#include "signature/SignatureRecord.h"

#include "signature/CompiledPage.h"
#include "signature/Crc16.h"
#include "signature/PageRecord.h"

#include <stdexcept>

namespace tessarel {

using page_record::RequireOneValuePerField;

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 SignatureRecord& record) {
    // The first lambda runs for a known page and gets a type whose value is the page; the second
    // runs otherwise and gives length 0, with nothing written.
    return VisitPage(
        page,
        [&](auto onPage) {
            constexpr int kPage = decltype(onPage)::value;
            // The values are checked before the span is cut with first<kFieldCount<kPage>>(),
            // which takes a fixed number of values from it.
            RequireOneValuePerField(kPageRules<kPage>, values);
            return page_record::BuildPage<kPage>(values.first<kFieldCount<kPage>>(), record);
        },
        [] { return std::size_t{0}; });
}

std::size_t BuildSignatureRecord(int page, std::span<const std::int64_t> values,
                                 std::span<const std::uint32_t> srdoMapping,
                                 SignatureRecord& record) {
    // SrdoMapping gives an empty span both for a page without fixed entries and for an index out
    // of range, so this check also keeps the kPages index below in range.
    if (SrdoMapping(page).empty()) {
        throw std::invalid_argument("BuildSignatureRecord: a mapping belongs to an SRDO page");
    }
    // 13 header bytes and 5 per entry must fit in the record's capacity.
    if (srdoMapping.size() > kMaxSrdoMappingEntries) {
        throw std::invalid_argument("BuildSignatureRecord: too many mapping entries");
    }
    return page_record::PutRecord(kPages[static_cast<std::size_t>(page)], values, srdoMapping,
                                  record);
}

SignedRecord SignRecord(int page, std::span<const std::int64_t> values) {
    SignedRecord signedRecord;
    // signedRecord starts default-made here, with length 0 and signature 0, before the overload
    // fills it.
    SignRecord(page, values, signedRecord);
    return signedRecord;
}

void SignRecord(int page, std::span<const std::int64_t> values, SignedRecord& signedRecord) {
    VisitPage(
        page,
        [&](auto onPage) {
            constexpr int kPage = decltype(onPage)::value;
            RequireOneValuePerField(kPageRules<kPage>, values);
            page_record::BuildPage<kPage>(values.first<kFieldCount<kPage>>(), signedRecord.record);
            page_record::SignBuiltPage<kPage>(signedRecord);
        },
        [&] {
            // An unknown page leaves Record() empty and the signature is the CRC of no bytes, so
            // the two still agree.
            signedRecord.recordLength = 0;
            signedRecord.signature = ComputeCrc16({});
        });
}

SignedRecord SignRecord(int page, std::span<const std::int64_t> values,
                        std::span<const std::uint32_t> srdoMapping) {
    SignedRecord signedRecord;
    // An invalid page or mapping throws here, before either field is set; the CRC then covers only
    // the first recordLength bytes, not the whole array.
    signedRecord.recordLength =
        BuildSignatureRecord(page, values, srdoMapping, signedRecord.record);
    signedRecord.signature = ComputeCrc16(signedRecord.Record());
    return signedRecord;
}

} // namespace tessarel
