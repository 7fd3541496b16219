// The pieces of a text box's word wrap: trailing white space, split points, and the
// drawing of one wrapped line.
#include "framework/core/Guard.h"
#include "framework/core/Thread.h"
#include "view/TView.h"
#include "view/TextBox.h"
#include "view/ViewGlobals.h"

namespace ViewConst {

namespace {

bool IsTrailingWhitespace(uint32_t c) {
    return c == ' ' || c == 9 || c == 10 || c == 13;
}

bool IsBreakMark(uint32_t c) {
    return c == '_' || c == '.' || c == '~' || c == ':';
}

uint32_t CharAt(const fw::Text& text, int64_t position) {
    return text.Mid(position, 1).Asc();
}

TView& DrawingView() {
    if (!gView) throw fw::NilObjectException();
    return *gView;
}

} // namespace

void DropTrailingWhitespace(fw::Text& text) {
    int64_t length = text.Length();
    int64_t keep = length;
    while (keep > 0 && IsTrailingWhitespace(CharAt(text, keep))) {
        keep -= 1;
        fw::YieldToNextThread();
    }
    if (keep < length) text = text.Left(keep);
}

bool UpperCaseToLowerCaseTransition(const fw::Text& text, int64_t position) {
    if (position <= 1 || position > text.Length()) return false;
    uint32_t current = CharAt(text, position);
    uint32_t before = CharAt(text, position - 1);
    return current >= 'A' && current <= 'Z' && before >= 'a' && before <= 'z';
}

fw::Text StringParts(fw::Text& line) {
    int64_t n = line.Length() - 1;
    fw::Text last = line.Mid(n + 1, 1);
    fw::Text head = line.Left(n);
    if (n <= 1) {
        line = head;
        return last;
    }
    int64_t p = n;
    for (; p >= 2; --p) {
        uint32_t c = CharAt(head, p);
        if (c == ' ' || IsBreakMark(c) || UpperCaseToLowerCaseTransition(head, p)) break;
        fw::YieldToNextThread();
    }
    if (p < 2) p = 1;
    uint32_t at = CharAt(head, p);
    if (p == 1 && at == ' ') {
        line = line.Mid(2);
        return fw::Text();
    }
    if (at == ' ') {
        fw::Text carried = head.Mid(p + 1) + last;
        line = head.Left(p - 1);
        return carried;
    }
    if (IsBreakMark(at)) {
        fw::Text carried = head.Mid(p + 1) + last;
        line = head.Left(p);
        return carried;
    }
    if (UpperCaseToLowerCaseTransition(head, p)) {
        fw::Text carried = head.Mid(p) + last;
        line = head.Left(p - 1);
        return carried;
    }
    line = head;
    return last;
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
