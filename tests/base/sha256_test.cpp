// SHA-256 against the FIPS 180-4 examples and the padding boundaries, fed
// at once and in pieces of every size.
#include "base/Sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hashes the whole message in one call and returns lower-case hex.
std::string Hex(std::string_view message) { return CSha256::ToHex(CSha256::Of(message)); }

TEST(Sha256, StandardExamples)
{
    EXPECT_EQ(Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
                  "nopqrstu"),
              "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1");
    // A million bytes takes many blocks, checking the running state over a long input.
    EXPECT_EQ(Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, PaddingBoundaries)
{
    // Padding adds one 0x80 byte and an 8-byte length after the message. 55 bytes plus 9 fill one
    // 64-byte block exactly, while 56 forces a second block. 63 to 65 straddle the block edge, 119
    // and 120 repeat the 55/56 split one block later, and 128 is exactly two blocks.
    const struct {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},  // the length still fits
        {56, "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},  // one more block
        {57, "f13b2d724659eb3bf47f2dd6af1accc87b81f09f59f2b75e5c0bed6589dfe8c6"},
        {63, "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {64, "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {65, "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
        {119, "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        {120, "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
        {128, "6836cf13bac400e9105071cd6af47084dfacad4e5e302c94bfed24e013afb73e"},
    };
    // Streaming the length identifies a failing case.
    for (const auto& c : cases) EXPECT_EQ(Hex(std::string(c.length, 'a')), c.digest) << c.length;
}

TEST(Sha256, PiecesGiveTheSameDigest)
{
    // 768 bytes with each byte value three times, so zero bytes and bytes above 0x7F pass through
    // char unchanged.
    std::string message;
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 256; ++b) message.push_back(static_cast<char>(b));
    const std::string expected = "f3a25aa93aa2fbba28d79260535bbd6a5eb0fc1c24a8b0f04e12b484c1dfe363";
    // The one-call digest is checked first, so a failure below points at Update splitting.
    ASSERT_EQ(Hex(message), expected);
    // Piece sizes 1 to 130 cover pieces smaller than, equal to and larger than a block, and ones
    // crossing two block edges.
    for (std::size_t piece = 1; piece <= 130; ++piece) {
        CSha256 h;
        // substr clamps the last piece, so when piece does not divide 768 the final Update is
        // shorter.
        for (std::size_t at = 0; at < message.size(); at += piece) h.Update(std::string_view(message).substr(at, piece));
        EXPECT_EQ(CSha256::ToHex(h.Final()), expected) << piece;
    }
}

}  // namespace
