// The re-scanning replacement shared by ReplaceStrWithStr and RemoveCharacterStr.
#include "kit/internal/RescanReplacer.h"

#include "kit/internal/CharScan.h"

namespace kitinternal {

RescanReplacer::RescanReplacer(const fw::Text& pattern, int64_t resumeBack, Replacement replacement)
    : matcher_(pattern), resumeBack_(resumeBack < 0 ? 0 : resumeBack), replacement_(std::move(replacement)) {}

bool RescanReplacer::Run(std::string_view text, fw::Encoding enc, std::string& out) {
    if (matcher_.Empty()) return false;
    ByteMatch match;
    if (!FindFolded(matcher_, text, enc, 0, match)) return false;
    enc_ = enc;
    std::string result;
    result.reserve(text.size());
    out_ = &result;
    next_ = 0;
    do {
        result.append(text, next_, match.start - next_);
        next_ = match.end;
        ResolveAfterReplacement(text, replacement_(text.substr(match.start, match.end - match.start)));
    } while (FindFolded(matcher_, text, enc, next_, match));
    result.append(text.substr(next_));
    out = std::move(result);
    out_ = nullptr;
    return true;
}

// Puts the replacement in place, then searches the characters from the resume point up to
// the unsearched text. A match there starts inside that window and may run on into the
// unsearched text; each one is replaced in turn until the window holds no match.
void RescanReplacer::ResolveAfterReplacement(std::string_view text, std::string_view rep) {
    std::string& out = *out_;
    std::string pending; // unsearched characters in front of text[next_..]
    for (;;) {
        out.append(rep);
        if (resumeBack_ == 0 && pending.empty()) return;
        const size_t window = StartOfLastChars(out, resumeBack_, enc_);
        pending.insert(0, out, window);
        out.resize(window);
        const int64_t pendingChars = CountChars(pending, enc_);
        const size_t lookEnd = OffsetAfterChars(text, next_, static_cast<int64_t>(matcher_.Size()) - 1, enc_);
        std::string scan = pending;
        scan.append(text, next_, lookEnd - next_);
        ByteMatch m;
        if (!FindFolded(matcher_, scan, enc_, 0, m, true) || m.charIndex >= pendingChars) {
            out += pending;
            return;
        }
        out.append(scan, 0, m.start);
        held_ = std::string(replacement_(std::string_view(scan).substr(m.start, m.end - m.start)));
        rep = held_;
        if (m.end <= pending.size()) {
            pending.erase(0, m.end);
        } else {
            next_ += m.end - pending.size();
            pending.clear();
        }
    }
}

} // namespace kitinternal
