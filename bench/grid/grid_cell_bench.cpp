// Cells drawn in proportion to what they show: one frame (Draw and paint) of a grid whose
// cell holds 140 KB of short lines ("a\tb\nc\r\n" 20,000 times), against the same frame with
// a plain 140 KB text of words; and a check-box list of 20,000 choices against one of 1,000.
// Each round gives the texts a new front, so no measured width is reused, and the two sides
// are taken in turns.
#include "bench/common/PairedRuns.h"
#include "bench/grid/HiddenGrid.h"

#include <string>

namespace {

std::string Repeated(const std::string& piece, size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

std::string Choices(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? ",choice " : "choice ") + std::to_string(i);
    return text;
}

void BenchLongCell(int rounds) {
    HiddenGrid grid(5, 20, 200);
    const std::string lines = Repeated("a\tb\nc\r\n", 20000), words = Repeated("word ab", 20000);
    auto frameWith = [&](const std::string& text, int round) {
        grid.grid->SetCellValue(2, 2, fw::Text("r" + std::to_string(round) + " " + text));
        return pairedruns::Seconds([&] { grid.Frame(); });
    };
    pairedruns::Pair pair;
    for (int round = 0; round < rounds; ++round)
        pair.AddInTurn(
            round, [&] { return frameWith(lines, round); }, [&] { return frameWith(words, round); });
    pairedruns::Print("cell   140 KB of 60,000 short lines, one frame", "140 KB of words", pair, 2.0);
}

void BenchChoices(int rounds) {
    HiddenGrid grid(5, 20, 200);
    grid.grid->SetCellType(2, 2, 4);
    const std::string many = Choices(20000), few = Choices(1000);
    auto frameWith = [&](const std::string& choices, int round) {
        grid.grid->SetCellChoices(2, 2, fw::Text("r" + std::to_string(round) + "," + choices));
        grid.grid->SetCellValue(2, 2, fw::Text("choice 1,choice 3"));
        return pairedruns::Seconds([&] { grid.Frame(); });
    };
    pairedruns::Pair pair;
    for (int round = 0; round < rounds; ++round)
        pair.AddInTurn(
            round, [&] { return frameWith(many, round); }, [&] { return frameWith(few, round); });
    pairedruns::Print("cell   check-box list of 20,000 choices, one frame", "1,000 choices", pair, 4.0);
}

} // namespace

void RunCellBench(int rounds) {
    BenchLongCell(rounds);
    BenchChoices(rounds);
}
