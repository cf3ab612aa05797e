#include "platform/TextDecoding.h"

#include <gtest/gtest.h>

#include <string>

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

// The reader decodes a block at a time: wherever the blocks end, the text is the same.
TEST(TextDecoder, GivesTheSameTextWhereverTheBlocksEnd) {
    for (const auto& c : kCases) {
        const std::string_view bytes = c.bytes;
        const auto mark = FindByteOrderMark(bytes);
        const TextEncoding encoding = mark                 ? mark->encoding
                                      : IsValidUtf8(bytes) ? TextEncoding::Utf8
                                                           : TextEncoding::Windows1252;
        const std::string_view body = bytes.substr(mark ? mark->length : 0);
        for (std::size_t block = 1; block <= body.size(); ++block) {
            TextDecoder decoder(encoding);
            std::string text;
            for (std::size_t at = 0; at < body.size(); at += block)
                decoder.Decode(body.substr(at, block), text);
            decoder.Finish(text);
            EXPECT_EQ(text, c.text) << c.what << ", blocks of " << block;
        }
        for (std::size_t cut = 0; cut <= body.size(); ++cut) {
            TextDecoder decoder(encoding);
            std::string text;
            decoder.Decode(body.substr(0, cut), text);
            decoder.Decode(body.substr(cut), text);
            decoder.Finish(text);
            EXPECT_EQ(text, c.text) << c.what << ", cut after " << cut;
        }
    }
}

}  // namespace
}  // namespace quiremont
