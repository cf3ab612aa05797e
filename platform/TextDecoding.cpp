#include "platform/TextDecoding.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quiremont {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::size_t AsciiPrefixLength(std::string_view text) {
    // Eight bytes at a time: most of a price list is ASCII.
    std::size_t i = 0;
    for (std::uint64_t word; i + 8 <= text.size(); i += 8) {
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080u) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of a UTF-8 sequence with this lead byte, or 0 for no lead byte.
std::size_t Utf8LengthOfLead(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Whether the second byte of a sequence fits its lead (no overlong form, no surrogate,
// nothing beyond U+10FFFF).
bool SecondFits(unsigned char lead, unsigned char second) {
    if (!IsContinuation(second)) return false;
    if (lead == 0xE0) return second >= 0xA0;
    if (lead == 0xED) return second < 0xA0;
    if (lead == 0xF0) return second >= 0x90;
    if (lead == 0xF4) return second < 0x90;
    return true;
}

// How many of text's first bytes are a valid sequence (0 when they are none), and
// whether text ends before a sequence that could still be valid is complete.
struct Sequence {
    std::size_t length;
    bool cut;
};

Sequence Utf8SequenceAt(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t length = Utf8LengthOfLead(byte(0));
    if (length <= 1) return {length, false};
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {0, true};
        if (i == 1 ? !SecondFits(byte(0), byte(1)) : !IsContinuation(byte(i))) return {0, false};
    }
    return {length, false};
}

// Appends valid UTF-8 as it is and U+FFFD for each byte that begins no valid sequence;
// returns how many bytes at the end it left, as the start of a cut sequence.
std::size_t AppendRepairedUtf8(std::string_view bytes, std::string& text, bool& replaced) {
    std::size_t run = 0;  // where the valid bytes not yet appended begin
    for (std::size_t i = 0; i < bytes.size();) {
        i += AsciiPrefixLength(bytes.substr(i));
        if (i == bytes.size()) break;
        const Sequence sequence = Utf8SequenceAt(bytes.substr(i));
        if (sequence.length > 0) {
            i += sequence.length;
            continue;
        }
        text.append(bytes.substr(run, i - run));
        if (sequence.cut) return bytes.size() - i;
        AppendUtf8(text, kReplacement);
        replaced = true;
        run = ++i;
    }
    text.append(bytes.substr(run));
    return 0;
}

// Appends the UTF-16 text of whole units; returns how many bytes at the end it left:
// an odd byte, or a high surrogate that the next unit may pair with.
std::size_t AppendUtf16(std::string_view bytes, bool bigEndian, std::string& text, bool& replaced) {
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * i]);
        const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::size_t i = 0;
    for (; i < units; ++i) {
        const char32_t first = unit(i);
        if (first >= 0xD800 && first <= 0xDBFF) {
            if (i + 1 == units) break;  // the next block may hold its pair
            const char32_t second = unit(i + 1);
            if (second >= 0xDC00 && second <= 0xDFFF) {
                AppendUtf8(text, 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00));
                ++i;
                continue;
            }
        }
        if (first >= 0xD800 && first <= 0xDFFF) replaced = true;
        AppendUtf8(text, first);  // a lone surrogate becomes U+FFFD there
    }
    return bytes.size() - 2 * i;
}

void AppendWindows1252(std::string_view bytes, std::string& text) {
    // 0x80..0x9F; the five holes of the code page map to the C1 controls, as Windows does.
    static constexpr std::array<char16_t, 32> kHigh = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    while (!bytes.empty()) {
        const std::size_t ascii = AsciiPrefixLength(bytes);
        text.append(bytes.substr(0, ascii));
        bytes.remove_prefix(ascii);
        if (bytes.empty()) break;
        const auto byte = static_cast<unsigned char>(bytes.front());
        AppendUtf8(text, byte <= 0x9F ? kHigh[byte - 0x80] : byte);
        bytes.remove_prefix(1);
    }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        text.remove_prefix(AsciiPrefixLength(text));
        if (text.empty()) break;
        const std::size_t length = Utf8SequenceAt(text).length;
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

std::optional<ByteOrderMark> FindByteOrderMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return ByteOrderMark{TextEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE")) return ByteOrderMark{TextEncoding::Utf16LittleEndian, 2};
    if (bytes.starts_with("\xFE\xFF")) return ByteOrderMark{TextEncoding::Utf16BigEndian, 2};
    return std::nullopt;
}

void TextDecoder::Decode(std::string_view bytes, std::string& text) {
    switch (encoding_) {
        case TextEncoding::Utf8:
            DecodeUtf8(bytes, text);
            break;
        case TextEncoding::Utf16LittleEndian:
        case TextEncoding::Utf16BigEndian:
            DecodeUtf16(bytes, text);
            break;
        case TextEncoding::Windows1252:
            AppendWindows1252(bytes, text);
            break;
    }
}

// The held bytes of a cut sequence and the new block's first bytes, decoded together;
// then the rest of the block.
void TextDecoder::DecodeUtf8(std::string_view bytes, std::string& text) {
    if (!held_.empty()) {
        const std::size_t held = held_.size();
        held_.append(bytes.substr(0, 4 - held));
        const Sequence sequence = Utf8SequenceAt(held_);
        if (sequence.cut) return;  // the block is too short to finish it
        if (sequence.length > 0) {
            text.append(held_, 0, sequence.length);
            bytes.remove_prefix(sequence.length - held);
        } else {
            // A lead byte and continuations: each is a byte that begins no sequence.
            for (std::size_t i = 0; i < held; ++i) AppendUtf8(text, kReplacement);
            replaced_ = true;
        }
        held_.clear();
    }
    const std::size_t left = AppendRepairedUtf8(bytes, text, replaced_);
    held_.assign(bytes.substr(bytes.size() - left));
}

void TextDecoder::DecodeUtf16(std::string_view bytes, std::string& text) {
    const bool bigEndian = encoding_ == TextEncoding::Utf16BigEndian;
    if (!held_.empty()) {
        const std::size_t held = held_.size();
        held_.append(bytes.substr(0, 4));  // enough to end a cut unit and pair a surrogate
        const std::size_t left = AppendUtf16(held_, bigEndian, text, replaced_);
        const std::size_t used = held_.size() - left;
        if (used < held) {
            held_.erase(0, used);
            return;  // the block is too short to finish it
        }
        bytes.remove_prefix(used - held);
        held_.clear();
    }
    const std::size_t left = AppendUtf16(bytes, bigEndian, text, replaced_);
    held_.assign(bytes.substr(bytes.size() - left));
}

void TextDecoder::Finish(std::string& text) {
    if (held_.empty()) return;
    if (encoding_ == TextEncoding::Utf8) {
        for (std::size_t i = 0; i < held_.size(); ++i) AppendUtf8(text, kReplacement);
        replaced_ = true;
    } else if (held_.size() >= 2) {
        AppendUtf8(text, kReplacement);  // a high surrogate without its pair
        replaced_ = true;
    }  // an odd last byte is no character
    held_.clear();
}

std::string DecodeTextFile(std::string bytes) {
    const auto mark = FindByteOrderMark(bytes);
    if (!mark && IsValidUtf8(bytes)) return bytes;
    TextDecoder decoder(mark ? mark->encoding : TextEncoding::Windows1252);
    std::string text;
    text.reserve(bytes.size());
    decoder.Decode(std::string_view(bytes).substr(mark ? mark->length : 0), text);
    decoder.Finish(text);
    return text;
}

}  // namespace quiremont
