#pragma once
// The channel keywords: one row per keyword with the field counts it accepts and its
// handler. Counts include the keyword itself.
#include "runtime/CommandsRequest.h"
#include <vector>

namespace Keywords {

inline constexpr const char* kInvalidParameterCount = "InvalidParameterCount";

// One exact count, one of two counts, or any count (first == 0).
struct FieldRule {
    int64_t first = 0;
    int64_t second = 0;
    static constexpr FieldRule Any() { return {}; }
    static constexpr FieldRule Exactly(int64_t n) { return {n, n}; }
    static constexpr FieldRule OneOf(int64_t a, int64_t b) { return {a, b}; }
    bool Accepts(int64_t count) const { return first == 0 || count == first || count == second; }
};

using Handler = fw::Text (*)(const Commands::RequestFields&);

struct Keyword {
    const char* name;
    FieldRule fields;
    Handler handler;
    // The keyword matches any first field that begins with it, not only the whole field.
    bool matchesPrefix = false;
};

const std::vector<Keyword>& Table();
// The row whose keyword equals the text as a whole (or begins it, for a prefix keyword),
// ignoring letter case; null for none.
const Keyword* Find(const fw::Text& keyword, const std::vector<Keyword>& table = Table());
// Runs the keyword's handler from the table (the channel's own by default) when the field
// count fits; "InvalidParameterCount" when it does not, and for a keyword that matches none.
fw::Text Dispatch(const Commands::RequestFields& request, const std::vector<Keyword>& table = Table());

} // namespace Keywords
