// Arbitrary bytes as the content of a price-list file, loaded by LoadConfiguration.
//
// Besides "no crash, leak or undefined behaviour", the loaded list must be what the
// loader's steps give when they are followed one format at a time: the three counts,
// PriceDate, the range error exactly when a count is negative, and format i equal to a
// plain read of section "LuluBook<i>" for the first indices, the last one, and every
// index that some section's name could be mistaken for ("LuluBook007", "LuluBook0x7").
// The sparse table stands in for that plain loop, so this is where the two would part.
// The reader's own promises (trimmed names, valid UTF-8, no value over 2047 code
// points, no line break inside a value) are checked on the way.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/TextDecoding.h"

namespace {

using namespace quiremont;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "price-list invariant broken: %s\n", what);
    std::abort();
}

// LoadConfiguration reads a path, so each input goes through one file in a folder of
// this process's own (in memory when /dev/shm is there), removed on a normal exit.
class ScratchFile {
public:
    ScratchFile() {
        std::string pattern = (BaseFolder() / "quiremont-fuzz-XXXXXX").string();
        Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
        folder_ = pattern;
        file_ = folder_ / "price-list.ini";
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Write(std::string_view bytes) const {
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        Require(static_cast<bool>(out), "writing the scratch file");
        return file_;
    }

private:
    static std::filesystem::path BaseFolder() {
        if (const char* tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0') return tmp;
        if (std::filesystem::is_directory("/dev/shm")) return "/dev/shm";
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// The separator follows the input's length, so the corpus stays plain INI files and
// mutation still reaches all three kinds: one byte, a comma, and a multi-byte one.
NumberFormat FormatFor(std::size_t size) {
    static constexpr std::string_view kSeparators[] = {".", ",", "\u066B"};
    return NumberFormat{std::string(kSeparators[size % 3])};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsTrimmed(std::string_view text) {
    return text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back()));
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void CheckReader(const IniFile& ini) {
    for (const IniFile::Section& section : ini.Sections()) {
        Require(ini.FindSection(section.Name()) == &section, "a section found under its name");
        Require(IsTrimmed(section.Name()) && !HasLineBreak(section.Name()), "section name");
        Require(IsValidUtf8(section.Name()), "section name is UTF-8");
    }
}

void CheckValue(std::string_view value) {
    Require(IsValidUtf8(value), "value is UTF-8");
    Require(!HasLineBreak(value), "value holds no line break");
    Require(CodePoints(value) <= IniFile::kMaxValueLength, "value within 2047 code points");
}

std::int32_t PlainCount(const IniFile& ini, std::string_view key) {
    return TextToInteger(ini.ReadString("General", key, "")).value_or(-1);
}

TBook PlainFormat(const IniFile& ini, std::int32_t index, const NumberFormat& format) {
    const std::string section = "LuluBook" + std::to_string(index);
    const auto text = [&](std::string_view key) {
        std::string value = ini.ReadString(section, key, "");
        CheckValue(value);
        return value;
    };
    const auto real = [&](std::string_view key) {
        return TextToReal(text(key), format).value_or(0.0);
    };
    TBook book;
    book.Quality = text("Quality");
    book.Style = text("Style");
    book.Color = text("Color");
    book.PaperColor = text("PaperColor");
    book.PaperWeight = text("PaperWeight");
    book.PaperSize = text("PaperSize");
    book.BasePrice = real("BasePrice");
    book.PricePerPage = real("PricePerPage");
    return book;
}

bool StartsWithFormatPrefix(std::string_view name) {
    constexpr std::string_view kPrefix = "lulubook";
    if (name.size() < kPrefix.size()) return false;
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        const char c = name[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kPrefix[i]) return false;
    }
    return true;
}

// Indices worth comparing: the first few, the last, and whatever a lenient reading of
// a "LuluBook..." section name would make of it.
std::set<std::int32_t> IndicesToCheck(const IniFile& ini, std::int32_t count) {
    std::set<std::int32_t> indices;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(count, 16); ++i) indices.insert(i);
    if (count > 0) indices.insert(count - 1);
    for (const IniFile::Section& section : ini.Sections()) {
        if (!StartsWithFormatPrefix(section.Name())) continue;
        const std::string suffix(section.Name().substr(8));
        for (int base : {10, 0}) {
            const long long lenient = std::strtoll(suffix.c_str(), nullptr, base);
            if (lenient >= 0 && lenient < count) indices.insert(static_cast<std::int32_t>(lenient));
        }
    }
    return indices;
}

void CheckLoaded(const CalculatorState& state, const IniFile& ini, bool rangeError,
                 const NumberFormat& format) {
    const PriceList& list = state.priceList;
    Require(list.AmazonCount == PlainCount(ini, "AmazonCount"), "AmazonCount");
    Require(list.BandNCount == PlainCount(ini, "BandNCount"), "BandNCount");
    Require(list.LuluCount == PlainCount(ini, "LuluCount"), "LuluCount");
    Require(list.PriceDate == ini.ReadString("General", "PriceDate", ""), "PriceDate");
    CheckValue(list.PriceDate);

    const bool negative = list.AmazonCount < 0 || list.BandNCount < 0 || list.LuluCount < 0;
    Require(rangeError == negative, "range error exactly when a count is negative");
    if (rangeError) {
        Require(list.LuluBooks.empty() && state.LuluIndex == -1, "failed load leaves no table");
        return;
    }
    Require(list.LuluBooks.size() == list.LuluCount, "table length is LuluCount");
    Require(state.LuluIndex == (list.LuluCount > 0 ? 0 : -1), "LuluIndex after the load");
    for (const std::int32_t index : IndicesToCheck(ini, list.LuluCount)) {
        Require(list.LuluBooks[index] == PlainFormat(ini, index, format),
                "format i is the plain read of LuluBook<i>");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const NumberFormat format = FormatFor(size);

    CalculatorState state;
    bool rangeError = false;
    try {
        LoadConfiguration(scratch.Write(bytes), format, state);
    } catch (const RangeError&) {
        rangeError = true;
    }
    const IniFile ini = IniFile::FromBytes(std::string(bytes));
    CheckReader(ini);
    CheckLoaded(state, ini, rangeError, format);
    return 0;
}
