#pragma once
// The kit's text utilities: search, replacement and removal, white space, reversal,
// delimited field lists, comparison and conversion. Positions count characters of the
// text's encoding from 1 (0: not found); searches ignore letter case unless named exact.
#include "framework/core/Text.h"

#include <cstdint>

namespace ViewConst {

// Search.
int64_t Pos(const fw::Text& find, const fw::Text& text);
// From `start` on; byteWise: byte positions and an exact comparison.
int64_t PosAfter(const fw::Text& find, const fw::Text& text, int64_t start, bool byteWise);
// Occurrences, overlapping ones included.
int64_t CountStrInStr(const fw::Text& find, const fw::Text& text);

// Replacement and removal.
// Replaces from left to right; after each replacement the search resumes at the
// replacement's last (length of find - 1) characters, so a match may begin inside it.
fw::Text ReplaceStrWithStr(const fw::Text& text, const fw::Text& find, const fw::Text& replacement);
// Byte-wise in the text's MacRoman form; the result carries no encoding.
fw::Text ReplaceCh1WithCh2(const fw::Text& text, const fw::Text& ch1, const fw::Text& ch2);
// The one character at position replaced by the replacement (any length).
fw::Text ReplaceCharInStr(const fw::Text& text, int64_t position, const fw::Text& replacement);
// Removes every byte equal to the low eight bits of the character's code.
void RemoveCharacter(fw::Text& text, const fw::Text& character);
// Removes the character wherever it occurs, ignoring case.
fw::Text RemoveCharacterStr(const fw::Text& text, const fw::Text& character);

// White space (blank, tab, carriage return, line feed) and line ends.
bool IsWhitespace(const fw::Text& text);
fw::Text StripLeadingTrailingWhitespace(const fw::Text& text);
fw::Text StripLeadingTrailingWhitespaceAllCRLF(const fw::Text& text, bool keepEncoding);
fw::Text LineEndingEncoding(const fw::Text& text);

// Reversal.
fw::Text ReverseString(const fw::Text& text);
fw::Text ReverseStringLowercase(const fw::Text& text);

// Delimited field lists, fields numbered from 1; the empty text is a list of no fields.
int64_t FindField(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value);
int64_t FindFieldCaseSensitive(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value);
fw::Text DeleteNthField(const fw::Text& list, const fw::Text& delimiter, int64_t n);
fw::Text AddNthField(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value);
fw::Text SetNthField(const fw::Text& list, const fw::Text& delimiter, int64_t n, const fw::Text& value);

// Comparison and conversion.
bool NonCaseMatch(const fw::Text& a, const fw::Text& b);
bool StrSame(const fw::Text& a, const fw::Text& b);
int64_t Ord(bool value);
// The leading number read as a double, truncated toward zero (saturating at the limits).
int64_t MyStrToInt64(const fw::Text& text);

} // namespace ViewConst
