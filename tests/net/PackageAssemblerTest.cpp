/*
 * Feeds byte streams to PackageAssembler in differently cut pieces and checks that the same
 * packages come out in the same order, then checks the cap on body length. SampleStream builds the
 * stream and records each package as hex; FeedInPieces collects what the assembler hands to its
 * sink in the same form, so the two lists compare directly.
 */
#include <gtest/gtest.h>

#include "net/Hex.h"
#include "net/PackageAssembler.h"

namespace tolvaro::pomelo {
namespace {

using testing::FromHex;
using testing::ToHex;

// A stream of every kind of package, including empty bodies and a body longer than one receive
// buffer.
Bytes SampleStream(std::vector<std::string>& expected) {
    std::vector<Bytes> packages = {
        PackageProtocol::encode(PackageType::PKG_HANDSHAKE, FromHex("7b7d")),
        PackageProtocol::encode(PackageType::PKG_HEARTBEAT),
        PackageProtocol::encode(PackageType::PKG_DATA, FromHex("04ac027b22636f6465223a307d")),
        PackageProtocol::encode(PackageType::PKG_HANDSHAKE_ACK),
        PackageProtocol::encode(PackageType::PKG_DATA, Bytes(1500, 0x41)),
        PackageProtocol::encode(PackageType::PKG_KICK, FromHex("7b7d")),
    };
    Bytes stream;
    for (const auto& p : packages) {
        expected.push_back(ToHex(p));
        stream.insert(stream.end(), p.begin(), p.end());
    }
    return stream;
}

std::vector<std::string> FeedInPieces(PackageAssembler& assembler, const Bytes& stream,
                                      const std::vector<size_t>& cuts) {
    std::vector<std::string> out;
    auto sink = [&](Bytes&& p) { out.push_back(ToHex(p)); };
    size_t start = 0;
    // Cuts are ascending offsets from the start of the stream, not piece lengths. Two equal cuts
    // produce an empty piece, which feed must accept; the rest goes in after the loop.
    for (size_t cut : cuts) {
        EXPECT_TRUE(assembler.feed(std::span(stream).subspan(start, cut - start), sink));
        start = cut;
    }
    EXPECT_TRUE(assembler.feed(std::span(stream).subspan(start), sink));
    return out;
}

TEST(PackageAssembler, WholeStreamInOneReceive) {
    std::vector<std::string> expected;
    Bytes stream = SampleStream(expected);
    PackageAssembler assembler;
    EXPECT_EQ(FeedInPieces(assembler, stream, {}), expected);
}

TEST(PackageAssembler, SplitAtEveryPosition) {
    std::vector<std::string> expected;
    Bytes stream = SampleStream(expected);
    for (size_t cut = 1; cut < stream.size(); ++cut) {
        PackageAssembler assembler;
        ASSERT_EQ(FeedInPieces(assembler, stream, {cut}), expected) << "cut at " << cut;
        // Once the whole stream is in, the assembler must not be waiting for more body bytes.
        EXPECT_FALSE(assembler.inBody());
    }
}

TEST(PackageAssembler, SplitAtEveryPairOfPositionsInTheFirstPackages) {
    std::vector<std::string> expected;
    Bytes stream = SampleStream(expected);
    // The first three packages hold both header splits and empty bodies.
    for (size_t a = 1; a < 30; ++a) {
        // Starting b at a includes the empty middle piece. With four-byte headers the first three
        // packages take 6 + 4 + 17 = 27 bytes, so cuts up to 29 also fall inside the fourth
        // header.
        for (size_t b = a; b < 30; ++b) {
            PackageAssembler assembler;
            ASSERT_EQ(FeedInPieces(assembler, stream, {a, b}), expected) << a << "," << b;
        }
    }
}

TEST(PackageAssembler, OneByteAtATime) {
    std::vector<std::string> expected;
    Bytes stream = SampleStream(expected);
    std::vector<size_t> cuts;
    for (size_t i = 1; i < stream.size(); ++i)
        cuts.push_back(i);
    PackageAssembler assembler;
    EXPECT_EQ(FeedInPieces(assembler, stream, cuts), expected);
}

TEST(PackageAssembler, BodyAboveTheCapFailsBeforeAllocating) {
    PackageAssembler assembler(1024);
    int packages = 0;
    auto sink = [&](Bytes&&) { ++packages; };
    // A header is one type byte and a three-byte length, high byte first: 000400 is 1024, exactly
    // the cap. Its body never arrives, so only the empty package before it is counted.
    EXPECT_TRUE(assembler.feed(FromHex("03000000 04000400"), sink));
    EXPECT_EQ(packages, 1) << "a body of exactly the cap is fine";
    EXPECT_FALSE(assembler.failed());

    PackageAssembler strict(1024);
    // Length 000401 is 1025, one above the cap, and is refused from the header. The sink shares
    // its counter with the first assembler, hence 2 below.
    EXPECT_FALSE(strict.feed(FromHex("03000000 04000401 00"), sink));
    EXPECT_TRUE(strict.failed());
    EXPECT_NE(strict.error().find("1025"), std::string::npos) << strict.error();
    EXPECT_EQ(packages, 2) << "the package before the bad header still counts";
    EXPECT_FALSE(strict.feed(FromHex("03000000"), sink)) << "a failed stream stays failed";
    EXPECT_EQ(packages, 2);
}

TEST(PackageAssembler, DefaultCapIsAFewMiB) {
    PackageAssembler assembler;
    auto sink = [](Bytes&&) {};
    // The length ffffff is 16777215, the largest that three bytes can hold.
    EXPECT_FALSE(assembler.feed(FromHex("04ffffff"), sink));
}

}  // namespace
}  // namespace tolvaro::pomelo
