// The pieces of a text box's word wrap: trailing white space, split points, and the
// drawing of one wrapped line.
#include "framework/core/Guard.h"
#include "view/TView.h"
#include "view/TextBox.h"
#include "view/TextChars.h"
#include "view/ViewGlobals.h"

#include <vector>

namespace ViewConst {

namespace {

bool IsBreakMark(uint32_t c) {
    return c == '_' || c == '.' || c == '~' || c == ':';
}

bool IsCaseChange(uint32_t before, uint32_t current) {
    return current >= 'A' && current <= 'Z' && before >= 'a' && before <= 'z';
}

TView& DrawingView() {
    if (!gView) throw fw::NilObjectException();
    return *gView;
}

// A line's characters numbered from 1, read once: their code points and where each starts.
struct NumberedChars {
    explicit NumberedChars(const fw::Text& text) : chars(text) {
        for (size_t at = 0; at < chars.End(); at = chars.Next(at)) {
            starts.push_back(at);
            codes.push_back(chars.At(at));
        }
        starts.push_back(chars.End());
    }
    int64_t Count() const { return static_cast<int64_t>(codes.size()); }
    uint32_t operator[](int64_t position) const { return codes[static_cast<size_t>(position - 1)]; }
    // Characters first to last, both counted.
    fw::Text Part(int64_t first, int64_t last) const {
        if (last < first) return chars.Slice(0, 0);
        return chars.Slice(starts[static_cast<size_t>(first - 1)], starts[static_cast<size_t>(last)]);
    }

    TextChars chars;
    std::vector<size_t> starts;
    std::vector<uint32_t> codes;
};

} // namespace

void DropTrailingWhitespace(fw::Text& text) {
    // Blanks, tabs, line feeds and carriage returns, found in one pass.
    text = text.RTrim();
}

bool UpperCaseToLowerCaseTransition(const fw::Text& text, int64_t position) {
    if (position <= 1 || position > text.Length()) return false;
    const fw::Text pair = text.Mid(position - 1, 2);
    return IsCaseChange(pair.Asc(), pair.Mid(2).Asc());
}

fw::Text StringParts(fw::Text& line) {
    const fw::Text whole = line;
    const NumberedChars c(whole);
    if (c.Count() == 0) return fw::Text();
    // n characters come before the last one, the one that made the line too wide.
    const int64_t n = c.Count() - 1;
    if (n <= 1) {
        line = c.Part(1, n);
        return c.Part(n + 1, n + 1);
    }
    int64_t p = n;
    while (p >= 2 && c[p] != ' ' && !IsBreakMark(c[p]) && !IsCaseChange(c[p - 1], c[p]))
        p -= 1;
    if (p < 2) p = 1;
    if (p == 1 && c[1] == ' ') {
        line = c.Part(2, n + 1);
        return fw::Text();
    }
    if (c[p] == ' ') {
        line = c.Part(1, p - 1);
        return c.Part(p + 1, n + 1);
    }
    if (IsBreakMark(c[p])) {
        line = c.Part(1, p);
        return c.Part(p + 1, n + 1);
    }
    if (p >= 2 && IsCaseChange(c[p - 1], c[p])) {
        line = c.Part(1, p - 1);
        return c.Part(p, n + 1);
    }
    line = c.Part(1, n);
    return c.Part(n + 1, n + 1);
}

void TextBoxDrawIt(fw::Text& line, int64_t& x, int64_t& y, int64_t justify, int64_t top, int64_t left,
                   int64_t bottom, int64_t right, int64_t hCenter, int64_t lineHeight) {
    TView& view = DrawingView();
    if (!line.IsEmpty() && line.Asc() == ' ') line = line.Mid(2);
    if (justify == 1)
        x = hCenter - view.StringWidth(line) / 2;
    else if (justify == -1)
        x = right - view.StringWidth(line);
    else if (justify == -2)
        x = left;
    if (y <= bottom) {
        view.TextOut(x, y, line);
        if (view.fTextStrikeThrough) {
            int64_t strikeY = y + lineHeight / 2 - 3;
            view.Line(x, strikeY, x + view.StringWidth(line), strikeY);
        }
    }
    line = fw::Text();
    y += lineHeight;
}

} // namespace ViewConst
