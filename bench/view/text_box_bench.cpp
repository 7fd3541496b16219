// Text boxes of 100,000 characters laid out on the drawing view (real fonts), against the
// same box laid out with 100,000 characters of ordinary words, taken in turns:
//   word      one word of 100,000 letters (no break point)
//   blanks    three letters followed by 99,997 blanks
//   bar       99,998 letters, then "|b"
// Each case is laid out in a box 200 pixels wide and in one 100,000,000 pixels wide, both
// tall enough for every line, so each side records every line it lays out. Every layout's
// text begins with three letters of its own, so no layout finds its long texts measured by
// an earlier one (the view keeps the widths it measured).
#include "bench/common/PairedRuns.h"
#include "framework/core/shapes/Group2D.h"
#include "view/TView.h"
#include "view/TextBox.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string OrdinaryWords(size_t length) {
    static const char* const kWords[] = {"the", "grid", "draws", "every", "cell", "of",
                                         "a",   "long", "table", "with",  "its",  "texts"};
    std::string text;
    for (size_t i = 0; text.size() < length; ++i) {
        text += kWords[(i * 7) % 12];
        text += ' ';
    }
    text.resize(length);
    text.back() = 'x';
    return text;
}

// Three letters that no earlier layout began with, in place of the text's first three.
fw::Text Fresh(std::string text) {
    static int layouts = 0;
    const int n = layouts++;
    text[0] = static_cast<char>('a' + n % 26);
    text[1] = static_cast<char>('a' + n / 26 % 26);
    text[2] = static_cast<char>('a' + n / 676 % 26);
    return fw::Text(std::move(text));
}

double LayOut(TView& view, const std::string& text, int64_t boxWidth) {
    view.fObjects = std::make_shared<fw::Group2D>();
    const fw::Text fresh = Fresh(text);
    return pairedruns::Seconds([&] { ViewConst::TextBox(fresh, 0, 0, 100000000, boxWidth, -2, true); });
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    // A shorter length shows how the time grows (the first figures were taken at several).
    const size_t length = argc > 2 ? std::max<size_t>(10, std::strtoul(argv[2], nullptr, 10)) : 100000;
    TView view;
    view.IView(nullptr, nullptr, nullptr, 400, 400);
    view.fTextFont = "System";
    view.fTextSize = 12;
    const std::string words = OrdinaryWords(length);
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"word   one word of letters", std::string(length, 'w')},
        {"blanks three letters, then blanks", "xxx" + std::string(length - 3, ' ')},
        {"bar    letters, then |b", std::string(length - 2, 'w') + "|b"},
    };
    LayOut(view, words, 200); // the fonts are loaded before the first timed round
    for (const int64_t boxWidth : {int64_t{200}, int64_t{100000000}})
        for (const auto& c : cases) {
            pairedruns::Pair pair;
            for (int round = 0; round < rounds; ++round)
                pair.AddInTurn(
                    round, [&] { return LayOut(view, c.text, boxWidth); },
                    [&] { return LayOut(view, words, boxWidth); });
            pairedruns::Print("textbox " + std::to_string(length) + " characters, box " +
                                  std::to_string(boxWidth) + " wide: " + c.name,
                              "as many of words", pair, 2.0);
        }
    return 0;
}
