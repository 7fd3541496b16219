// A text drawn in a box on the drawing view: one line, or word-wrapped.
#include "view/TextBox.h"
#include "framework/core/Guard.h"
#include "framework/core/Thread.h"
#include "view/TView.h"
#include "view/TextFit.h"
#include "view/ViewGlobals.h"
#include "view/ViewRect.h"

namespace ViewConst {

namespace {

// The y of a single line: centred lines sit lower in their box once the text is tall.
int64_t SingleLineY(int64_t top, int64_t vCenter, int64_t height, bool centerVertically) {
    if (!centerVertically) return top + 5;
    return vCenter - height / 2 + (height < 20 ? 2 : 8);
}

int64_t SingleLineX(int64_t left, int64_t right, int64_t hCenter, int64_t width, int64_t justify) {
    if (justify == 1) return hCenter - width / 2;
    if (justify == -1) return right - width;
    return left;
}

} // namespace

void TextBox(fw::Text text, int64_t top, int64_t left, int64_t bottom, int64_t right, int64_t justify,
             bool centerVertically) {
    DropTrailingWhitespace(text);
    if (text.IsEmpty()) return;
    if (!gView) throw fw::NilObjectException();
    TView& view = *gView;
    int64_t height = view.StringHeight(text);
    int64_t boxWidth = ViewRect::Extent(left, right);
    // A text wider than the box is wrapped, so its whole width is never needed.
    int64_t width = ViewText::WidthUpTo(view, text, boxWidth);
    int64_t hCenter = ViewRect::Middle(left, right);
    int64_t vCenter = ViewRect::Middle(top, bottom);
    if (boxWidth < width || text.InStr("|") > 0) {
        int64_t y = top + 5;
        TextBoxSplitIntoLines(text, justify, top, left, bottom, right, height, width, left, y, hCenter,
                              vCenter, boxWidth);
        return;
    }
    int64_t y = SingleLineY(top, vCenter, height, centerVertically);
    int64_t x = SingleLineX(left, right, hCenter, width, justify);
    view.TextOut(x, y, text);
    if (view.fTextStrikeThrough) view.Line(x, y + height / 2 - 3, x + width, y + height / 2 - 3);
    fDrawnTextLeft = x;
    fDrawnTextBottom = y;
    fDrawnTextWidth = width;
    fDrawnTextHeight = height;
}

void TextBoxSplitIntoLines(const fw::Text& text, int64_t justify, int64_t top, int64_t left, int64_t bottom,
                           int64_t right, int64_t lineHeight, int64_t& width, int64_t startX, int64_t& y,
                           int64_t hCenter, int64_t vCenter, int64_t boxWidth) {
    if (!gView) throw fw::NilObjectException();
    TView& view = *gView;
    const TextChars chars(text);
    int64_t x = startX;
    // The current line is the text from lineStart to at: what a split carried over, and the
    // characters added since.
    size_t lineStart = 0, at = 0;
    auto draw = [&](fw::Text line) {
        TextBoxDrawIt(line, x, y, justify, top, left, bottom, right, hCenter, lineHeight);
    };
    size_t bar = chars.Find('|', 0);
    while (at < chars.End()) {
        if (bar < at) bar = chars.Find('|', at);
        const auto tooWide = ViewText::FirstTooWide(view, chars, lineStart, at, bar, boxWidth, width);
        if (tooWide) {
            // The character that made the line too wide splits it; the part after the split
            // point starts the next line.
            at = *tooWide;
            fw::Text line = chars.Slice(lineStart, at);
            const fw::Text carried = StringParts(line);
            draw(line);
            lineStart = at - carried.Bytes().size();
        } else if (bar < chars.End()) {
            // "|" is a forced line break and is never drawn.
            draw(chars.Slice(lineStart, bar));
            lineStart = at = chars.Next(bar);
        } else {
            at = bar;
        }
        fw::YieldToNextThread();
    }
    if (lineStart < at) draw(chars.Slice(lineStart, at));
}

} // namespace ViewConst
