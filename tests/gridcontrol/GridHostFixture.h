#pragma once
// A grid host window built but not shown: the grid control with its engine, scroll bars
// and editors, sized 3 by 5 with 80 by 20 pixel cells.
#include "kit/KitGlobals.h"
#include "tests/gridhost/GridHostWindow.h"

#include <gtest/gtest.h>

#include <memory>

class GridHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalsZu::ZuAppInit(); // the kit's line break, as every program sets it at start
        host = std::make_shared<GridHostWindow>();
        host->SetVisible(false);
        host->Build();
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
