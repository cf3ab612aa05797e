#include "core/Configuration.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Errors.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

namespace quiremont {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kFormatPrefix = "LuluBook";

std::int32_t ReadInteger(const IniFile& file, std::string_view key, std::int32_t current) {
    return TextToInteger(file.ReadString(kGeneral, key, "")).value_or(current);
}

void CheckCount(std::int32_t count) {
    if (count < 0) throw RangeError();
}

// The index i of a section named "LuluBook" + i, written the way the format loop
// writes it (decimal, no leading zeros, any case of the prefix), or nullopt.
std::optional<std::int32_t> FormatIndexOf(std::string_view sectionName) {
    if (sectionName.size() <= kFormatPrefix.size() ||
        !IniFile::NamesMatch(sectionName.substr(0, kFormatPrefix.size()), kFormatPrefix))
        return std::nullopt;
    const std::string_view digits = sectionName.substr(kFormatPrefix.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    if (digits.front() == '+' || digits.front() == '-') return std::nullopt;
    return TextToInteger(digits);  // decimal: "0x..." has a leading zero, signs are out
}

// The eight keys of a format, in the order of TBook's fields.
constexpr std::array<std::string_view, 8> kFormatKeys = {"Quality",    "Style",       "Color",
                                                         "PaperColor", "PaperWeight", "PaperSize",
                                                         "BasePrice",  "PricePerPage"};
constexpr std::size_t kFirstRealKey = 6;

// Which format key a key name is, or kFormatKeys.size() for none.
std::size_t FormatKeyOf(std::string_view name) {
    for (std::size_t i = 0; i < kFormatKeys.size(); ++i) {
        if (IniFile::NamesMatch(name, kFormatKeys[i])) return i;
    }
    return kFormatKeys.size();
}

// All eight keys in one pass over the section's lines; the first of equal keys wins.
TBook ReadFormat(const IniFile::Section& section, const NumberLocale& locale) {
    TBook book;
    const std::array<std::string*, kFirstRealKey> texts = {&book.Quality,     &book.Style,
                                                           &book.Color,       &book.PaperColor,
                                                           &book.PaperWeight, &book.PaperSize};
    const std::array<double*, 2> reals = {&book.BasePrice, &book.PricePerPage};
    unsigned seen = 0;
    constexpr unsigned kAllSeen = (1u << kFormatKeys.size()) - 1;
    section.ForEachKey([&](std::string_view name, std::string_view value) {
        const std::size_t key = FormatKeyOf(name);
        if (key == kFormatKeys.size() || (seen & (1u << key)) != 0) return true;
        seen |= 1u << key;
        if (key < kFirstRealKey)
            *texts[key] = value;
        else
            *reals[key - kFirstRealKey] = TextToReal(value, locale).value_or(0.0);
        return seen != kAllSeen;
    });
    return book;
}

// Reads the formats the file holds below `count`: the same result as reading
// "LuluBook0" to "LuluBook<count-1>" one by one, at a cost that follows the file.
BookTable ReadFormats(const IniFile& file, std::int32_t count, const NumberLocale& locale) {
    const std::span<const IniFile::Section> sections = file.Sections();
    std::vector<BookTable::Entry> stored;
    // No more formats can be stored than there are sections, nor than the count; the
    // table keeps what is reserved here for as long as the program runs.
    stored.reserve(std::min(sections.size(), static_cast<std::size_t>(std::max(count, 0))));
    for (const IniFile::Section& section : sections) {
        const auto index = FormatIndexOf(section.Name());
        if (!index || *index >= count) continue;
        TBook book = ReadFormat(section, locale);
        // An empty format reads the same stored or not; a file of bare headers stays cheap.
        if (book != TBook{}) stored.emplace_back(*index, std::move(book));
    }
    return BookTable(count, std::move(stored));
}

}  // namespace

std::filesystem::path PriceListPath(const std::filesystem::path& executable) {
    std::string name = executable.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return executable.parent_path() / (name + ".ini");
}

void LoadConfiguration(const std::filesystem::path& file, const NumberLocale& locale,
                       CalculatorState& state) {
    // A folder is no file, and one that may not be looked into hides the file as surely
    // as its absence. A pipe or device is there, and reads as an unreadable file.
    std::error_code cannotLook;
    const std::filesystem::file_status status = std::filesystem::status(file, cannotLook);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        throw PriceListMissing(file);

    const IniFile ini = IniFile::Load(file);
    PriceList& list = state.Prices;
    list.AmazonCount = ReadInteger(ini, "AmazonCount", list.AmazonCount);
    list.BandNCount = ReadInteger(ini, "BandNCount", list.BandNCount);
    list.LuluCount = ReadInteger(ini, "LuluCount", list.LuluCount);
    list.PriceDate = ini.ReadString(kGeneral, "PriceDate", "");

    CheckCount(list.AmazonCount);
    CheckCount(list.BandNCount);
    CheckCount(list.LuluCount);
    list.LuluBooks = ReadFormats(ini, list.LuluCount, locale);

    if (list.LuluCount > 0) state.LuluIndex = 0;
}

}  // namespace quiremont
