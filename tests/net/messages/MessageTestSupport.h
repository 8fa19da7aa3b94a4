#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/Json.h"
#include "net/messages/Protocol.h"

namespace tolvaro::testing {

inline json::value Doc(std::string_view text) {
    auto v = json::Parse(text, "MessageTest");
    EXPECT_TRUE(v) << text;
    return v ? *v : json::value();
}

template <class T>
T ParseAs(std::string_view text) {
    T reply;
    reply.Parse(Doc(text));
    return reply;
}

// One request against its route and its body as the server must receive it, key order
// included; every call builds a fresh body.
struct GoldenRequest {
    const QKC2S& request;
    const char* route;
    const char* body;
};

inline void ExpectGolden(const GoldenRequest& c) {
    EXPECT_EQ(c.request.Route(), c.route);
    EXPECT_EQ(json::Serialize(c.request.ToJson()), c.body) << c.route;
    EXPECT_EQ(json::Serialize(c.request.ToJson()), c.body) << c.route;
}

}  // namespace tolvaro::testing
