#pragma once

#include "check/ConfigurationCheck.h"
#include "cli/answers/JsonWriter.h"

#include <functional>
#include <string>
#include <string_view>

namespace tessarel::cli {

// "0x1301 sub 5 (COB-ID 1): 0x120 is not accepted: odd values from 0x101 to 0x17F"
std::string FindingMessage(const check::Finding& finding, const check::ConfigurationCheck& check);

// "encoder.dcf:71: 0x1301 sub 5 (COB-ID 1): ...", the line left out where there is none;
// a note says so after the line.
std::string FindingLine(std::string_view file, const check::Finding& finding,
                        const check::ConfigurationCheck& check);

// "0x1301, 0x1302, 0x1381, 0x1382, 0x6100, 0x6101": the objects the signatures are
// computed over, in ascending order.
std::string EncoderObjectList();

// "srdo1 (0x13FF sub 1)"
std::string SignatureName(const check::SignatureCheck& signature);

// One line per signature (stored, computed, whether they match), then the findings,
// each after file (a file's name, or "node 5"); holder says whose the objects are in
// an absent one's line: "the file", "the device".
void AppendCheckReport(std::string& out, std::string_view file, std::string_view holder,
                       const check::ConfigurationCheck& check);

// The same as one JSON object on one line; head writes the keys that say what was read.
void AppendCheckJson(std::string& out, const std::function<void(JsonWriter&)>& head,
                     const check::ConfigurationCheck& check);

} // namespace tessarel::cli
