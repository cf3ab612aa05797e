#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quiremont {
namespace {

const std::string replacement = "\xEF\xBF\xBD";

struct DecodingCase {
    const char* what;
    std::string bytes;
    std::string text;
};

const DecodingCase kCases[] = {
    // Each case on its own lines, its bytes in one piece.
    // clang-format off
    {"a stray byte after a UTF-8 mark",
     "\xEF\xBB\xBF" "a\xFF" "b", "a" + replacement + "b"},
    {"an overlong form after a UTF-8 mark",
     "\xEF\xBB\xBF\xC0\xAF", replacement + replacement},
    {"a sequence cut by the end after a UTF-8 mark",
     "\xEF\xBB\xBF" "a\xE2\x82", "a" + replacement + replacement},
    {"a lone high surrogate in UTF-16 LE",
     std::string("\xFF\xFE\x00\xD8" "a\x00", 6), replacement + "a"},
    {"a lone low surrogate in UTF-16 LE",
     std::string("\xFF\xFE\x00\xDC" "a\x00", 6), replacement + "a"},
    {"a surrogate pair in UTF-16 BE",
     std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\xF0\x9F\x98\x80"},
    // Half a character would turn a last value such as "0.01" into no number at all.
    {"an odd last byte of UTF-16 is left out",
     std::string("\xFF\xFE" "a\x00" "b", 5), "a"},
    // Without a mark, text that is not UTF-8 is Windows-1252, holes and all.
    {"the code page's five holes",
     "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
    {"the code page's last high byte, 0x9F, is U+0178",
     "\x9F", "\xC5\xB8"},
    {"an overlong form without a mark",
     "\xC0\xAF", "\xC3\x80\xC2\xAF"},
    {"an encoded surrogate without a mark",
     "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
    // Characters of every length, which a block's end may cut.
    {"UTF-8 of one to four bytes after a mark",
     "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80" "b"},
    {"a four-byte sequence cut short, then more, after a mark",
     "\xEF\xBB\xBF\xF0\x9F\x98" "a", replacement + replacement + replacement + "a"},
    {"a surrogate pair and a lone high surrogate at the end in UTF-16 LE",
     std::string("\xFF\xFE\x3D\xD8\x00\xDE" "a\x00\x3D\xD8", 10), "\xF0\x9F\x98\x80" "a" + replacement},
    {"a lone high surrogate and an odd last byte in UTF-16 LE",
     std::string("\xFF\xFE" "a\x00\x3D\xD8" "z", 7), "a" + replacement},
    {"a lone high surrogate and an odd last byte in UTF-16 BE",
     std::string("\xFE\xFF\x00" "a\xD8\x3D" "z", 7), "a" + replacement},
    // The top of the code-point range: U+10FFFF is the last; F4 90 would be beyond it,
    // and F5 would lead only sequences beyond it. Below, F0 80 to F0 8F are overlong.
    {"U+10FFFF, the last code point, without a mark",
     "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"one past U+10FFFF without a mark",
     "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
    {"U+10FFFF after a UTF-8 mark",
     "\xEF\xBB\xBF\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    {"one past U+10FFFF after a UTF-8 mark",
     "\xEF\xBB\xBF\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
    {"the lead byte F5 without a mark",
     "\xF5\x80\x80\x80", "\xC3\xB5\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
    {"the lead byte F5 after a UTF-8 mark",
     "\xEF\xBB\xBF\xF5\x80\x80\x80", replacement + replacement + replacement + replacement},
    {"U+10000, the first four-byte code point, without a mark",
     "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
    {"an overlong four-byte form without a mark",
     "\xF0\x8F\xBF\xBF", "\xC3\xB0\xC2\x8F\xC2\xBF\xC2\xBF"},
    {"U+10FFFF cut by the end without a mark",
     "\xF4\x8F\xBF", "\xC3\xB4\xC2\x8F\xC2\xBF"},
    // clang-format on
};

// Every text that comes out is valid UTF-8, whatever went in.
TEST(DecodeTextFile, WhatCannotBeDecodedBecomesTheReplacementCharacter) {
    for (const auto& c : kCases) {
        const std::string text = DecodeTextFile(c.bytes);
        EXPECT_EQ(text, c.text) << c.what;
        EXPECT_TRUE(IsValidUtf8(text)) << c.what;
    }
}

// What the decoders write for a code point: itself up to U+10FFFF, U+FFFD for what no
// UTF-8 may carry (the surrogates, anything beyond).
TEST(AppendUtf8, WritesEveryCodePointUpToTheLastAndTheReplacementForOthers) {
    const struct {
        char32_t codePoint;
        std::string utf8;
    } cases[] = {
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xD800, replacement},
        {0xDFFF, replacement},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x110000, replacement},
        {0xFFFFFFFF, replacement},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, c.utf8) << std::hex << static_cast<std::uint32_t>(c.codePoint);
    }
}

// Each block in memory of its own, as the reader's buffer is filled afresh for each:
// what lies before a block is none of the decoder's.
class Blocks {
public:
    explicit Blocks(TextDecoder& decoder) : decoder_(decoder) {}
    void Decode(std::string_view block, std::string& text) {
        const auto copy = std::make_unique<char[]>(block.size());
        std::copy(block.begin(), block.end(), copy.get());
        decoder_.Decode(std::string_view(copy.get(), block.size()), text);
    }

private:
    TextDecoder& decoder_;
};

// The reader decodes a block at a time: wherever the blocks end, the text is the same.
// Without a mark it first decodes the file as UTF-8 to learn whether it is, and then
// reads it as Windows-1252 when anything was not valid.
TEST(TextDecoder, GivesTheSameTextWhereverTheBlocksEnd) {
    for (const auto& c : kCases) {
        const std::string_view bytes = c.bytes;
        const auto mark = FindByteOrderMark(bytes);
        const bool windows1252 = !mark && c.text != c.bytes;
        const TextEncoding encoding = mark          ? mark->encoding
                                      : windows1252 ? TextEncoding::Windows1252
                                                    : TextEncoding::Utf8;
        const std::string_view body = bytes.substr(mark ? mark->length : 0);
        const auto decode = [&](TextEncoding as, const std::vector<std::size_t>& ends) {
            TextDecoder decoder(as);
            Blocks blocks(decoder);
            std::string text;
            std::size_t at = 0;
            for (const std::size_t end : ends) {
                blocks.Decode(body.substr(at, end - at), text);
                at = end;
            }
            decoder.Finish(text);
            if (!mark) {
                TextDecoder check(TextEncoding::Utf8);
                Blocks checked(check);
                std::string scratch;
                at = 0;
                for (const std::size_t end : ends) {
                    checked.Decode(body.substr(at, end - at), scratch);
                    at = end;
                }
                check.Finish(scratch);
                EXPECT_EQ(check.Replaced(), windows1252) << c.what << ", the check as UTF-8";
            }
            return text;
        };
        for (std::size_t block = 1; block <= body.size(); ++block) {
            std::vector<std::size_t> ends;
            for (std::size_t at = block; at < body.size() + block; at += block)
                ends.push_back(std::min(at, body.size()));
            EXPECT_EQ(decode(encoding, ends), c.text) << c.what << ", blocks of " << block;
        }
        for (std::size_t cut = 0; cut <= body.size(); ++cut) {
            EXPECT_EQ(decode(encoding, {cut, body.size()}), c.text)
                << c.what << ", cut after " << cut;
        }
    }
}

}  // namespace
}  // namespace quiremont
