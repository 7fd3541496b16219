#pragma once
// The channel cipher's fixed material: the plain code list (the characters that can be
// enciphered) and the cut table of the key descrambling. Both are program settings
// ("CipherPlainCodes" and "CipherCutTable" in "TernvaleRT.conf") with built-in defaults,
// so that a vendor can match the runtime to the programs that make its keys.
#include "framework/core/Settings.h"
#include "framework/core/Text.h"
#include <cstdint>
#include <vector>

namespace CipherTables {

// Built-in values. Plain codes: comma-separated code points or ranges "a-b" (tab, line
// feed, carriage return and printable ASCII without "|"). Cut table: comma-separated
// whole numbers, applied from the last to the first.
inline constexpr const char* kDefaultPlainCodes = "9,10,13,32-123,125,126";
inline constexpr const char* kDefaultCutTable = "5,11,3,8,2,13,7";

// Code points of a plain-code setting, in order; entries that are not numbers, "|",
// NUL, surrogates and values beyond Unicode are skipped.
std::vector<uint32_t> ParsePlainCodes(const fw::Text& setting);
// Cut lengths of a cut-table setting, in order; entries below 1 or not numbers are skipped.
std::vector<int64_t> ParseCutTable(const fw::Text& setting);

// The tables as the given settings hold them (the program's settings by default).
std::vector<uint32_t> PlainCodePoints(const fw::Settings& settings = fw::Settings::Program());
std::vector<int64_t> CutTable(const fw::Settings& settings = fw::Settings::Program());

} // namespace CipherTables
