// Cells drawn in proportion to what they show: one frame (Draw and paint) of a grid whose
// cell holds 140 KB of short lines ("a\tb\nc\r\n" 20,000 times), against the same frame with
// a plain 140 KB text of words; and a check-box list of 20,000 choices against one of 1,000.
// Each round gives the texts a new front, so no measured width is reused, and the two sides
// are taken in turns.
#include "bench/common/PairedRuns.h"
#include "framework/core/Picture.h"
#include "framework/core/Window.h"
#include "grid/control/ZuGrid.h"

#include <memory>
#include <string>

namespace {

struct CellGrid {
    std::shared_ptr<fw::Window> window = std::make_shared<fw::Window>();
    ZuGrid* grid = nullptr;
    fw::PicturePtr picture = fw::Picture::Make(800, 600, 32);

    CellGrid() {
        window->SetVisible(false);
        fw::Canvas::Design design;
        design.rect.width = 800;
        design.rect.height = 600;
        grid = &window->Add<ZuGrid>("Grid", design);
        window->Build();
        grid->Init(nullptr, nullptr, 5, 20, true, 200, 20, nullptr, nullptr, nullptr);
    }

    double Frame() {
        return pairedruns::Seconds([&] {
            grid->fGrid->Draw(true);
            grid->PaintNow(*picture->Graphics());
        });
    }
};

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
    CellGrid grid;
    const std::string lines = Repeated("a\tb\nc\r\n", 20000), words = Repeated("word ab", 20000);
    auto frameWith = [&](const std::string& text, int round) {
        grid.grid->SetCellValue(2, 2, fw::Text("r" + std::to_string(round) + " " + text));
        return grid.Frame();
    };
    pairedruns::Pair pair;
    for (int round = 0; round < rounds; ++round)
        pair.AddInTurn(
            round, [&] { return frameWith(lines, round); }, [&] { return frameWith(words, round); });
    pairedruns::Print("cell   140 KB of 60,000 short lines, one frame", "140 KB of words", pair, 2.0);
}

void BenchChoices(int rounds) {
    CellGrid grid;
    grid.grid->SetCellType(2, 2, 4);
    const std::string many = Choices(20000), few = Choices(1000);
    auto frameWith = [&](const std::string& choices, int round) {
        grid.grid->SetCellChoices(2, 2, fw::Text("r" + std::to_string(round) + "," + choices));
        grid.grid->SetCellValue(2, 2, fw::Text("choice 1,choice 3"));
        return grid.Frame();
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
