#include "core/Configuration.h"

#include <optional>
#include <string_view>
#include <system_error>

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

double ReadReal(const IniFile::Section& section, std::string_view key,
                const NumberFormat& format) {
    const auto text = section.Find(key);
    return text ? TextToReal(*text, format).value_or(0.0) : 0.0;
}

std::string ReadText(const IniFile::Section& section, std::string_view key) {
    return std::string(section.Find(key).value_or(""));
}

void CheckCount(std::int32_t count) {
    if (count < 0) throw RangeError();
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The index i of a section named "LuluBook" + i, written the way the format loop
// writes it (decimal, no leading zeros, any case of the prefix), or nullopt.
std::optional<std::int32_t> FormatIndexOf(std::string_view sectionName) {
    if (sectionName.size() <= kFormatPrefix.size()) return std::nullopt;
    for (std::size_t i = 0; i < kFormatPrefix.size(); ++i) {
        if (LowerAscii(sectionName[i]) != LowerAscii(kFormatPrefix[i])) return std::nullopt;
    }
    const std::string_view digits = sectionName.substr(kFormatPrefix.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    if (digits.front() == '+' || digits.front() == '-') return std::nullopt;
    return TextToInteger(digits);  // rejects "0x", signs handled above
}

TBook ReadFormat(const IniFile::Section& section, const NumberFormat& format) {
    TBook book;
    book.Quality = ReadText(section, "Quality");
    book.Style = ReadText(section, "Style");
    book.Color = ReadText(section, "Color");
    book.PaperColor = ReadText(section, "PaperColor");
    book.PaperWeight = ReadText(section, "PaperWeight");
    book.PaperSize = ReadText(section, "PaperSize");
    book.BasePrice = ReadReal(section, "BasePrice", format);
    book.PricePerPage = ReadReal(section, "PricePerPage", format);
    return book;
}

// Reads the formats the file holds below `count`: the same result as reading
// "LuluBook0" to "LuluBook<count-1>" one by one, at a cost that follows the file.
BookTable ReadFormats(const IniFile& file, std::int32_t count, const NumberFormat& format) {
    std::vector<BookTable::Entry> stored;
    stored.reserve(file.Sections().size());
    for (const IniFile::Section& section : file.Sections()) {
        const auto index = FormatIndexOf(section.Name());
        if (index && *index < count) stored.emplace_back(*index, ReadFormat(section, format));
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

void LoadConfiguration(const std::filesystem::path& file, const NumberFormat& format,
                       CalculatorState& state) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) throw PriceListMissing(file);

    const IniFile ini = IniFile::Load(file);
    PriceList& list = state.priceList;
    list.AmazonCount = ReadInteger(ini, "AmazonCount", list.AmazonCount);
    list.BandNCount = ReadInteger(ini, "BandNCount", list.BandNCount);
    list.LuluCount = ReadInteger(ini, "LuluCount", list.LuluCount);
    list.PriceDate = ini.ReadString(kGeneral, "PriceDate", "");

    CheckCount(list.AmazonCount);
    CheckCount(list.BandNCount);
    CheckCount(list.LuluCount);
    list.LuluBooks = ReadFormats(ini, list.LuluCount, format);

    if (list.LuluCount > 0) state.LuluIndex = 0;
}

}  // namespace quiremont
