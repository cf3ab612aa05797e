#include "core/Configuration.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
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

// The keys in the order of TBook's fields, from one reading of the section's lines.
TBook ReadFormat(const IniFile::Section& section, const NumberLocale& locale) {
    const std::vector<IniFile::Key> keys = section.Keys();
    const auto text = [&](std::string_view name) {
        return std::string(IniFile::FirstValue(keys, name).value_or(""));
    };
    const auto real = [&](std::string_view name) {
        return TextToReal(IniFile::FirstValue(keys, name).value_or(""), locale).value_or(0.0);
    };
    return {text("Quality"),     text("Style"),     text("Color"),     text("PaperColor"),
            text("PaperWeight"), text("PaperSize"), real("BasePrice"), real("PricePerPage")};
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
