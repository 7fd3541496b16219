// A text drawn in a box on the drawing view: one line, or word-wrapped.
#include "view/TextBox.h"
#include "framework/core/Guard.h"
#include "framework/core/Thread.h"
#include "view/TView.h"
#include "view/ViewGlobals.h"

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
    int64_t width = view.StringWidth(text);
    int64_t boxWidth = right - left;
    int64_t hCenter = (left + right) / 2;
    int64_t vCenter = (top + bottom) / 2;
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
    int64_t x = startX;
    fw::Text line;
    for (const fw::Text& character : text.Split(fw::Text())) {
        line += character;
        width = view.StringWidth(line);
        if (character == fw::Text("|")) {
            line = line.Left(line.Length() - 1);
            TextBoxDrawIt(line, x, y, justify, top, left, bottom, right, hCenter, lineHeight);
        } else if (boxWidth < width) {
            fw::Text carried = StringParts(line);
            TextBoxDrawIt(line, x, y, justify, top, left, bottom, right, hCenter, lineHeight);
            line = carried;
        }
        fw::YieldToNextThread();
    }
    if (!line.IsEmpty()) TextBoxDrawIt(line, x, y, justify, top, left, bottom, right, hCenter, lineHeight);
}

} // namespace ViewConst
