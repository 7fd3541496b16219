// Delimited field lists: fields numbered from 1, the empty text a list of no fields.
#include "kit/KitText.h"

#include <vector>

namespace ViewConst {
namespace {

constexpr int64_t kMaxAddedFields = 1 << 20;

// An empty delimiter splits nothing: the list is then one field.
std::vector<fw::Text> Fields(const fw::Text& list, const fw::Text& delimiter) {
    if (list.IsEmpty()) return {};
    if (delimiter.IsEmpty()) return {list};
    return list.Split(delimiter);
}

} // namespace

int64_t FindField(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value) {
    const std::vector<fw::Text> fields = Fields(list, delimiter);
    for (size_t i = 0; i < fields.size(); ++i)
        if (NonCaseMatch(fields[i], value)) return static_cast<int64_t>(i) + 1;
    return 0;
}

int64_t FindFieldCaseSensitive(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value) {
    if (list.IsEmpty()) return 0;
    if (StrSame(list, value)) return 1;
    const std::vector<fw::Text> fields = Fields(list, delimiter);
    for (size_t i = 0; i < fields.size(); ++i)
        if (StrSame(fields[i], value)) return static_cast<int64_t>(i) + 1;
    return 0;
}

fw::Text DeleteNthField(const fw::Text& list, const fw::Text& delimiter, int64_t n) {
    std::vector<fw::Text> fields = Fields(list, delimiter);
    if (n < 1 || n > static_cast<int64_t>(fields.size())) return list;
    fields.erase(fields.begin() + (n - 1));
    return fw::Text::Join(fields, delimiter);
}

fw::Text AddNthField(const fw::Text& list, const fw::Text& delimiter, const fw::Text& value) {
    if (list.IsEmpty()) return value;
    return list + delimiter + value;
}

fw::Text SetNthField(const fw::Text& list, const fw::Text& delimiter, int64_t n, const fw::Text& value) {
    if (n < 1) return list;
    std::vector<fw::Text> fields = Fields(list, delimiter);
    // A field number more than a million fields past the end of the list is refused (the
    // list stays as it is) rather than building a text of that many delimiters.
    if (n > static_cast<int64_t>(fields.size()) + kMaxAddedFields) return list;
    if (static_cast<int64_t>(fields.size()) < n) fields.resize(static_cast<size_t>(n));
    fields[static_cast<size_t>(n - 1)] = value;
    return fw::Text::Join(fields, delimiter);
}

} // namespace ViewConst
