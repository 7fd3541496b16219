#include "view/TextFit.h"
#include "framework/core/Thread.h"
#include "view/TView.h"

namespace ViewText {

namespace {

// The first beginning of a long text that is measured, in characters; each next one is four
// times as long. A text this short is measured whole at once.
constexpr int64_t kFirstBeginning = 256;

} // namespace

std::optional<int64_t> FirstHolding(const std::function<Probe(int64_t)>& probe) {
    int64_t fails = -1, holds = 0, step = 1;
    for (;;) {
        const int64_t at = fails + step;
        const Probe found = probe(at);
        fw::YieldToNextThread();
        if (found.holds) {
            holds = at;
            break;
        }
        if (found.atEnd) return std::nullopt;
        fails = at;
        step *= 2;
    }
    while (holds - fails > 1) {
        const int64_t middle = fails + (holds - fails) / 2;
        if (probe(middle).holds)
            holds = middle;
        else
            fails = middle;
        fw::YieldToNextThread();
    }
    return holds;
}

int64_t WidthUpTo(TView& view, const fw::Text& text, int64_t limit) {
    for (int64_t chars = kFirstBeginning;; chars *= 4) {
        const fw::Text beginning = text.Left(chars);
        const int64_t width = view.StringWidth(beginning);
        if (width > limit || beginning.LenB() == text.LenB()) return width;
        fw::YieldToNextThread();
    }
}

std::optional<size_t> FirstTooWide(TView& view, const TextChars& chars, size_t lineStart, size_t from,
                                   size_t to, int64_t limit, int64_t& width) {
    if (from >= to) return std::nullopt;
    // Number n stands for the line with n + 1 characters added (or all of them, at the end).
    const auto found = FirstHolding([&](int64_t n) {
        int64_t added = 0;
        const size_t end = chars.Advance(from, n + 1, to, added);
        width = view.StringWidth(chars.Slice(lineStart, end));
        return Probe{limit < width, added < n + 1 || end == to};
    });
    if (!found) return std::nullopt;
    int64_t added = 0;
    return chars.Advance(from, *found + 1, to, added);
}

} // namespace ViewText
