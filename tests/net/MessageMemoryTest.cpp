/*
 * Sends compressed pushes through MessageProtocol::decode and checks what becomes of the JSON tree
 * each handler is shown. Push and Items build the input; a handler gets its message during the
 * decode call, with the tree lying in memory that later messages use again. The tests therefore
 * look at that memory from several sides: copies that leave the handler, one decode inside
 * another, handlers that throw, bodies that do not parse, and the MessageMemory guards used
 * directly.
 */
#include "net/MessageMemory.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/MessageProtocol.h"
#include "net/PackageProtocol.h"

namespace tolvaro::pomelo {
namespace {

// Gives "onPush" the code 1, the same number Push writes as routeCode, so the compressed route can
// be turned back into its name.
boost::json::object Dict() {
    return boost::json::object{{"onPush", 1}};
}

// A compressed push of `text` on "onPush".
Bytes Push(const std::string& text) {
    MessageProtocol::Frame frame;
    frame.type = MessageType::MSG_PUSH;
    frame.compressRoute = true;
    frame.routeCode = 1;
    // The payload is only a view of `text`, so `text` has to live until encodeFrame returns. A
    // temporary such as Push(Items(3, "small")) does, since it lasts to the end of the full
    // expression.
    frame.payload = std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return MessageProtocol::encodeFrame(frame);
}

// Guids count from 0, so the last one carries count - 1: Items(300, "first") ends with
// "first-guid-number-299".
std::string Items(int count, const std::string& tag) {
    boost::json::array items;
    for (int i = 0; i < count; ++i)
        items.push_back(boost::json::object{{"guid", tag + "-guid-number-" + std::to_string(i)},
                                            {"itemCount", i}});
    return boost::json::serialize(boost::json::object{{"tag", tag}, {"items", items}});
}

// Handlers may keep what they copy out of a message, in every way a copy can be made; the
// copies must outlive the message and the arena's reuse by the messages after it (the
// sanitizer build sees any copy left pointing into the arena).
TEST(MessageMemory, CopiesHandlersKeepOutliveTheMessage) {
    MessageProtocol protocol(Dict(), {}, {});
    std::optional<boost::json::object> kept;
    std::vector<boost::json::value> values;
    boost::json::value assigned;
    std::string error;
    auto keep = [&](const Message& message) {
        // Without this the test could pass for the wrong reason: copies of a tree that never lay
        // in the arena would outlive it anyway.
        EXPECT_EQ(message.data.storage().get(), MessageMemory::Storage().get())
            << "the tree lies in the message memory";
        const auto& object = message.data.as_object();
        // Three kinds of copy: a whole object into an optional, a subtree into a new vector
        // element, and a subtree assigned over a value that already exists.
        kept = object;
        values.push_back(object.at("items"));
        assigned = object.at("items").as_array().back();
    };
    ASSERT_TRUE(protocol.decode(Push(Items(300, "first")), error, keep)) << error;
    // Later messages reuse the arena, one of them far larger than what it keeps.
    for (const auto& text : {Items(20000, "huge"), Items(3, "small"), Items(300, "again")})
        ASSERT_TRUE(protocol.decode(Push(text), error, [](const Message&) {})) << error;

    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("tag"), "first");
    EXPECT_EQ(kept->at("items").as_array().size(), 300u);
    EXPECT_EQ(values.front().as_array().at(299).at("guid"), "first-guid-number-299");
    EXPECT_EQ(assigned.at("guid"), "first-guid-number-299");
    // Growing the copy makes it allocate again after its message has ended, and gives the 301
    // elements checked below.
    kept->at("items").as_array().emplace_back("grown after the message was gone");
    auto copyOfCopy = *kept;
    kept.reset();
    values.clear();
    EXPECT_EQ(copyOfCopy.at("items").as_array().size(), 301u);
}

// The inner message is decoded while the outer handler is still running, and its 5000 items far
// outweigh the outer 50. Reusing the memory too early would overwrite the outer tree, so its tag
// and last guid (index 49) are read after the inner call returns.
TEST(MessageMemory, AMessageHandledInsideAnotherLeavesTheOuterIntact) {
    MessageProtocol protocol(Dict(), {}, {});
    std::string error;
    std::vector<std::string> seen;
    ASSERT_TRUE(protocol.decode(Push(Items(50, "outer")), error, [&](const Message& outer) {
        ASSERT_TRUE(protocol.decode(Push(Items(5000, "inner")), error, [&](const Message& m) {
            seen.push_back(std::string(m.data.at("tag").as_string()));
        }));
        seen.push_back(std::string(outer.data.at("tag").as_string()));
        seen.push_back(
            std::string(outer.data.at("items").as_array().at(49).at("guid").as_string()));
    }));
    EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer", "outer-guid-number-49"}));
}

TEST(MessageMemory, FailingHandlersAndMalformedBodiesLeaveItReady) {
    MessageProtocol protocol(Dict(), {}, {});
    std::string error;
    // The handler's exception passes through decode to the caller.
    EXPECT_THROW(protocol.decode(Push(Items(100, "throws")), error,
                                 [](const Message&) { throw std::runtime_error("handler"); }),
                 std::runtime_error);
    bool called = false;
    EXPECT_FALSE(protocol.decode(Push(R"({"items":[1,2,{"a":)"), error,
                                 [&](const Message&) { called = true; }));
    EXPECT_FALSE(called);
    EXPECT_NE(error.find("is not JSON"), std::string::npos) << error;

    // An ordinary message after both failures shows that neither the exception nor the half-read
    // body left anything behind.
    std::string tag;
    ASSERT_TRUE(protocol.decode(Push(Items(100, "after")), error, [&](const Message& m) {
        tag = std::string(m.data.at("tag").as_string());
    }));
    EXPECT_EQ(tag, "after");
}

// The parser the thread keeps parses every body as boost::json::parse does, whatever came
// before it: bodies past the reuse limit, malformed ones and ones nested too deep.
TEST(MessageMemory, ReusedParsingMatchesAOneOffParse) {
    MessageProtocol protocol(Dict(), {}, {});
    // Forty nested arrays exceed Boost.JSON's default depth limit of 32, so both parses must
    // refuse them.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // The order matters: good bodies follow the oversized and the broken ones, so anything left
    // over in the kept parser would spoil them.
    const std::string texts[] = {
        Items(3, "small"),     Items(6000, "past-the-limit"), R"({"a":[1,2,)",      deep,
        R"({"a":1} trailing)", Items(2, "after-errors"),      R"("just a string")",
    };
    for (const std::string& text : texts) {
        boost::system::error_code ec;
        const boost::json::value expected = boost::json::parse(text, ec);
        std::string error;
        std::optional<boost::json::value> seen;
        const bool decoded = protocol.decode(Push(text), error, [&](const Message& m) {
            // Copied into default storage, because the comparison runs after decode has returned.
            seen = boost::json::value(m.data, boost::json::storage_ptr());
        });
        EXPECT_EQ(decoded, !ec) << text.substr(0, 40) << ": " << error;
        if (!ec) {
            ASSERT_TRUE(seen) << text.substr(0, 40);
            EXPECT_EQ(*seen, expected) << text.substr(0, 40);
        }
    }
}

TEST(MessageMemory, LettingGoLeavesTheTreeNullAndFreesTreesOfOtherMemory) {
    boost::json::value onHeap = boost::json::parse(Items(50, "heap"));
    MessageMemory::LetGo(onHeap);
    EXPECT_TRUE(onHeap.is_null());

    // Declared before `inArena`, so it is destroyed after it and covers the tree's whole life,
    // while Parse covers just the parsing.
    MessageMemory::Hold hold;
    std::optional<boost::json::value> inArena;
    {
        MessageMemory::Parse parse;
        inArena.emplace(boost::json::parse(Items(50, "arena"), MessageMemory::Storage()));
    }
    ASSERT_EQ(inArena->storage().get(), MessageMemory::Storage().get());
    MessageMemory::LetGo(*inArena);
    EXPECT_TRUE(inArena->is_null());
}

}  // namespace
}  // namespace tolvaro::pomelo
