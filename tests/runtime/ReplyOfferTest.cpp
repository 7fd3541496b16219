// Which handler gets the reply file its carrier offers: the one of the request the carrier hands
// to the dispatcher, once, and only when its reply goes out as the handler makes it.
#include "runtime/ReplyOffer.h"
#include "runtime/Commands.h"
#include "tests/kit/LogCapture.h"
#include "tests/runtime/CipherTestKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// "offered" when the handler got the offer, else "none"; TWICE also asks a second time.
fw::Text Look(const Commands::RequestFields&) {
    return fw::Text(ReplyOffer::Take() ? "offered" : "none");
}

fw::Text LookTwice(const Commands::RequestFields&) {
    ReplyOffer::Take();
    return Look(Commands::RequestFields(fw::Text("LOOK")));
}

// A request dispatched while the handler runs, as the debug command window may.
fw::Text Nested(const Commands::RequestFields&) {
    const fw::Text inner = Commands::DoValidation(fw::Text("LOOK"), {{"LOOK", {}, Look}});
    return inner + fw::Text("/") + Look(Commands::RequestFields(fw::Text("LOOK")));
}

const std::vector<Keywords::Keyword> kTable = {
    {"LOOK", {}, Look}, {"TWICE", {}, LookTwice}, {"NESTED", {}, Nested}};

fw::Text Dispatch(const char* request, bool offered) {
    std::optional<ReplyOffer> offer;
    if (offered) offer.emplace(fw::Text("/nowhere/reply"), fw::ReplaceOptions{});
    return Commands::DoValidation(fw::Text(request), kTable);
}

TEST(ReplyOffer, GoesOnceToTheHandlerOfThePlainRequestItWasMadeFor) {
    EXPECT_EQ(Dispatch("LOOK", true), fw::Text("offered"));
    EXPECT_EQ(Dispatch("LOOK", false), fw::Text("none"));
    EXPECT_EQ(Dispatch("TWICE", true), fw::Text("none")) << "taken once";
    EXPECT_EQ(Dispatch("NESTED", true), fw::Text("none/offered"))
        << "a request dispatched meanwhile never gets it";
    // An offer made for a request is gone with it: the next request has none.
    Dispatch("NESTED", true);
    EXPECT_EQ(Dispatch("LOOK", false), fw::Text("none"));
}

TEST(ReplyOffer, IsWithheldWhenTheReplyIsEncipheredOrLogged) {
    const fw::Text codes = cipher_test::MakeCodes();
    {
        std::optional<ReplyOffer> offer(std::in_place, fw::Text("/nowhere/reply"), fw::ReplaceOptions{});
        const fw::Text reply = Commands::DoValidation(cipher_test::KeyCarrying("LOOK", codes), kTable);
        EXPECT_EQ(cipher_test::Decipher(reply, codes), fw::Text("none"));
    }
    kittest::LogCapture log; // the debug log on
    EXPECT_EQ(Dispatch("LOOK", true), fw::Text("none"));
}

} // namespace
