#pragma once
// The texts of the message boxes a recording presenter saw; each must have had one button,
// "OK" (checked as the texts are taken).
#include "kit/RecordingModalPresenter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

inline std::vector<std::string> ShownMessages(const RecordingModalPresenter& presenter) {
    std::vector<std::string> texts;
    for (const auto& shown : presenter.shown) {
        EXPECT_EQ(shown.buttons, std::vector<fw::Text>{"OK"});
        texts.push_back(shown.message.Bytes());
    }
    return texts;
}
