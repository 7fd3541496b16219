// The time service's check code, as docs/services.md gives it for the service's side.
#include "runtime/services/TimeCheckCode.h"
#include "tests/runtime/TextPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeCheckCode, SignsTheKeyAndTheLastThreeCharactersOfTheSeconds) {
    const fw::Text secret("Brackwell");
    EXPECT_EQ(TicketModule::TimeCheckCode(secret, fw::Text("123"), fw::Text("1700000000")), fw::Text("2F2"));
    // Only the last three characters count; a shorter text is taken whole.
    EXPECT_EQ(TicketModule::TimeCheckCode(secret, fw::Text("123"), fw::Text("9000")),
              TicketModule::TimeCheckCode(secret, fw::Text("123"), fw::Text("000")));
    EXPECT_NE(TicketModule::TimeCheckCode(secret, fw::Text("123"), fw::Text("00")),
              TicketModule::TimeCheckCode(secret, fw::Text("123"), fw::Text("000")));
    EXPECT_NE(TicketModule::TimeCheckCode(fw::Text("Other"), fw::Text("123"), fw::Text("000")),
              fw::Text("2F2"));
    EXPECT_EQ(TicketModule::TimeCheckCode(secret, fw::Text("124"), fw::Text("000")).Length(), 3);
}

} // namespace
