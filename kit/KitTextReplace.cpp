// Replacing and removing characters and texts that are found ignoring case.
#include "kit/KitText.h"

#include "kit/internal/CharScan.h"
#include "kit/internal/RescanReplacer.h"

namespace ViewConst {
namespace {

// The tag that joining the text with the replacement gives (as fw::Text's + does).
fw::Encoding JoinedTag(const fw::Text& text, const fw::Text& with) {
    const fw::Encoding a = text.GetEncoding(), b = with.GetEncoding();
    if (a == b || with.IsEmpty()) return a;
    if (a == fw::Encoding::None) return b;
    if (b == fw::Encoding::None) return a;
    return fw::Encoding::UTF8;
}

// The text's bytes as they belong under the tag: the text's own when nothing changes,
// else a converted copy kept in `converted`.
const std::string& BytesAs(const fw::Text& text, fw::Encoding tag, std::string& converted) {
    if (text.GetEncoding() == tag || text.GetEncoding() == fw::Encoding::None) return text.Bytes();
    converted = tag == fw::Encoding::UTF8 ? text.ToUTF8() : text.ConvertEncoding(tag).Bytes();
    return converted;
}

} // namespace

fw::Text ReplaceStrWithStr(const fw::Text& text, const fw::Text& find, const fw::Text& replacement) {
    if (find.IsEmpty() || text.IsEmpty()) return text;
    const fw::Encoding tag = JoinedTag(text, replacement);
    std::string convertedText, convertedWith;
    const std::string& bytes = BytesAs(text, tag, convertedText);
    const std::string& with = BytesAs(replacement, tag, convertedWith);
    // The search resumes at position p + length(replacement) - length(find) + 1, that is
    // length(find) - 1 characters before the end of the inserted replacement.
    const int64_t findLength = kitinternal::CountChars(find.Bytes(), find.GetEncoding());
    kitinternal::RescanReplacer replacer(find, findLength - 1,
                                         [&with](std::string_view) { return std::string_view(with); });
    std::string out;
    if (!replacer.Run(bytes, tag, out)) return text;
    return fw::Text(std::move(out), tag);
}

fw::Text RemoveCharacterStr(const fw::Text& text, const fw::Text& character) {
    if (character.IsEmpty() || text.IsEmpty()) return text;
    const fw::Encoding enc = text.GetEncoding();
    // Each match loses its first character and the search starts again from the beginning;
    // a new match can only begin within length - 1 characters before the removed one.
    const int64_t length = kitinternal::CountChars(character.Bytes(), character.GetEncoding());
    kitinternal::RescanReplacer replacer(character, 2 * (length - 1), [enc](std::string_view match) {
        return match.substr(fw::codec::Decode(match, 0, enc).length);
    });
    std::string out;
    if (!replacer.Run(text.Bytes(), enc, out)) return text;
    return fw::Text(std::move(out), enc);
}

fw::Text ReplaceCharInStr(const fw::Text& text, int64_t position, const fw::Text& replacement) {
    // Only an existing character is replaced; any other position leaves the text as it is.
    if (position < 1 || position > text.Length()) return text;
    return text.Left(position - 1) + replacement + text.Mid(position + 1);
}

} // namespace ViewConst
