#pragma once
// A grid host window built but not shown: the grid control with its engine, scroll bars
// and editors, sized 3 by 5 with 80 by 20 pixel cells.
#include "kit/KitGlobals.h"
#include "tests/gridhost/GridHostWindow.h"

#include <gtest/gtest.h>

#include <memory>

class GridHostTest : public ::testing::Test {
  protected:
    void SetUp() override { NewHost(); }
    // A new hidden host window with its grid, replacing the one before (tables of cases
    // start each case on a fresh grid).
    void NewHost() {
        GlobalsZu::ZuAppInit(); // the kit's line break, as every program sets it at start
        host = std::make_shared<GridHostWindow>();
        host->SetVisible(false);
        host->Build();
    }
    // A fresh grid of nine rows whose column 2 holds edit fields, valued by `value(row)`.
    template <typename Value> ZuGrid& FreshNineEditRows(Value value) {
        NewHost();
        ZuGrid& z = Control();
        z.SetRowCount(9);
        z.SetDefaultColumnType(2, 1);
        z.SetDefaults(1, 1);
        for (int64_t r = 1; r <= 9; ++r)
            z.SetCellValue(2, r, value(r));
        return z;
    }
    ZuGrid& Control() { return host->Grid(); }
    TGrid& Grid() { return *host->Grid().fGrid; }
    bool Saw(const std::string& event) const {
        for (const auto& e : host->events)
            if (e == event) return true;
        return false;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : host->events)
            n += e == event;
        return n;
    }

    std::shared_ptr<GridHostWindow> host;
};
