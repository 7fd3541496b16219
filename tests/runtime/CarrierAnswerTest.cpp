// The road every carrier's request takes to its reply: whatever fails on it, the carrier
// still delivers a reply.
#include "runtime/CarrierAnswer.h"
#include "runtime/RuntimeLife.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct AnswerCase {
    const char* what;
    bool answerThrows;  // the reply cannot be made (memory runs out while it is built)
    int deliveryThrows; // how many deliveries fail before one goes through
    std::vector<std::string> delivered;
};

TEST(CarrierAnswer, EveryRequestGetsAReplyEvenWhenMakingOrDeliveringItFails) {
    RuntimeLife& life = RuntimeLife::Shared();
    life.SetKeepRunning(true); // the answer leaves the run going, so nothing ends here
    const AnswerCase cases[] = {
        {"a reply made and delivered", false, 0, {"reply"}},
        {"the reply cannot be made", true, 0, {"FAILED"}},
        {"the reply cannot be delivered", false, 1, {"reply", "FAILED"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> delivered;
        int failures = c.deliveryThrows;
        const auto answer = [&]() -> fw::Text {
            if (c.answerThrows) throw std::bad_alloc();
            return fw::Text("reply");
        };
        const auto deliver = [&](const fw::Text& reply) {
            delivered.push_back(reply.ToUTF8());
            if (failures-- > 0) throw std::length_error("too long");
        };
        EXPECT_NO_THROW(CarrierAnswer::Carry(answer, deliver)) << c.what;
        EXPECT_EQ(delivered, c.delivered) << c.what;
    }
    life.SetKeepRunning(false);
}

} // namespace
