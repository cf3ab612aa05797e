#include "core/Configuration.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/Errors.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"

namespace quiremont {
namespace {

constexpr std::string_view kGeneral = "General";
constexpr std::string_view kFormatPrefix = "LuluBook";

// General's keys, in the order the load reads them.
constexpr std::array<std::string_view, 4> kGeneralKeys = {"AmazonCount", "BandNCount", "LuluCount",
                                                          "PriceDate"};
enum GeneralKey { kAmazonCount, kBandNCount, kLuluCount, kPriceDate };

// A format's keys, in the order of TBook's fields; the last two are reals.
constexpr std::array<std::string_view, 8> kFormatKeys = {"Quality",    "Style",       "Color",
                                                         "PaperColor", "PaperWeight", "PaperSize",
                                                         "BasePrice",  "PricePerPage"};
constexpr std::array<std::string TBook::*, 6> kTextFields = {
    &TBook::Quality,    &TBook::Style,       &TBook::Color,
    &TBook::PaperColor, &TBook::PaperWeight, &TBook::PaperSize};

// The shortest section that gives a format a value: "[LuluBook0]\nColor=x\n".
constexpr std::uintmax_t kSmallestFormat = 20;
const TBook kEmptyFormat;

template <std::size_t N>
std::optional<std::size_t> KeyIndex(const std::array<std::string_view, N>& keys,
                                    std::string_view name) {
    const auto found =
        std::ranges::find_if(keys, [&](std::string_view key) { return NamesMatch(key, name); });
    return found == keys.end() ? std::nullopt : std::optional(found - keys.begin());
}

void CheckCount(std::int32_t count) {
    if (count < 0) throw RangeError();
}

// The index i of a section named "LuluBook" + i, written the way the format loop
// writes it (decimal, no leading zeros, any case of the prefix), or nullopt.
std::optional<std::int32_t> FormatIndexOf(std::string_view sectionName) {
    if (sectionName.size() <= kFormatPrefix.size() ||
        !NamesMatch(sectionName.substr(0, kFormatPrefix.size()), kFormatPrefix))
        return std::nullopt;
    const std::string_view digits = sectionName.substr(kFormatPrefix.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    if (digits.front() == '+' || digits.front() == '-') return std::nullopt;
    return TextToInteger(digits);  // decimal: "0x..." has a leading zero, signs are out
}

// The format indices whose sections have come, so that only the first of equal
// sections is read. Lists write their formats in order, which costs an index each;
// the others are kept in a set of their own.
class IndicesSeen {
public:
    // Whether the index is new (and from now on seen).
    bool Add(std::int32_t index) {
        if (inOrder_.empty() || index > inOrder_.back()) {
            inOrder_.push_back(index);
            return true;
        }
        return !std::ranges::binary_search(inOrder_, index) && others_.insert(index).second;
    }

private:
    std::vector<std::int32_t> inOrder_;  // ascending
    std::unordered_set<std::int32_t> others_;
};

// Takes the file's sections and keys in file order into the price list: the counts
// and PriceDate from the first General section, wherever it stands, and each format's
// fields from the first section of its name. Before General has been read, the count
// is not known, so every format is kept and those beyond the count go at the end.
class PriceListReader {
public:
    // `fileSize` bounds how many formats the file can hold.
    PriceListReader(PriceList& list, const NumberLocale& locale, std::uintmax_t fileSize)
        : list_(list), locale_(locale), mostFormats_(fileSize / kSmallestFormat) {}

    bool Section(std::string_view name) {
        EndSection();
        if (NamesMatch(name, kGeneral)) {
            place_ = generalRead_ ? Place::Ignored : Place::General;
            generalRead_ = true;
            return true;
        }
        const auto index = FormatIndexOf(name);
        const bool wanted = index && !(countKnown_ && *index >= list_.LuluCount);
        place_ = wanted && seen_.Add(*index) ? Place::Format : Place::Ignored;
        // Filled where it stays, and taken out again if the section leaves it empty.
        if (place_ == Place::Format)
            stored_.emplace_back(std::piecewise_construct, std::forward_as_tuple(*index),
                                 std::forward_as_tuple());
        // A negative count ends the load with the range error: the formats are not read.
        return !countKnown_ ||
               (list_.AmazonCount >= 0 && list_.BandNCount >= 0 && list_.LuluCount >= 0);
    }

    bool Key(std::string_view name, std::string_view value) {
        if (place_ == Place::General) {
            if (const auto key = KeyIndex(kGeneralKeys, name); key && !general_[*key])
                general_[*key] = std::string(value);
        } else if (place_ == Place::Format) {
            if (const auto key = KeyIndex(kFormatKeys, name); key && !(keysRead_ & 1u << *key)) {
                keysRead_ |= 1u << *key;
                SetField(*key, value);
            }
        }
        return true;
    }

    // The formats below the count, once the file has been read to its end.
    BookTable Formats() {
        EndSection();
        std::erase_if(
            stored_, [&](const BookTable::Entry& entry) { return entry.first >= list_.LuluCount; });
        if (stored_.capacity() / 2 > stored_.size()) stored_.shrink_to_fit();
        return BookTable(list_.LuluCount, std::move(stored_));
    }

    void EndSection() {
        if (place_ == Place::General) TakeGeneral();
        // An empty format reads the same stored or not; a file of bare headers stays cheap.
        if (place_ == Place::Format && stored_.back().second == kEmptyFormat) stored_.pop_back();
        keysRead_ = 0;
        place_ = Place::Ignored;
    }

private:
    enum class Place { Ignored, General, Format };

    void SetField(std::size_t key, std::string_view value) {
        TBook& book = stored_.back().second;
        if (key < kTextFields.size()) {
            book.*kTextFields[key] = value;
        } else {
            double& price = key == kTextFields.size() ? book.BasePrice : book.PricePerPage;
            price = TextToReal(value, locale_).value_or(0.0);
        }
    }

    // Each count keeps its current value when its key is absent or no integer.
    void TakeGeneral() {
        const auto count = [&](GeneralKey key, std::int32_t& current) {
            if (general_[key]) current = TextToInteger(*general_[key]).value_or(current);
        };
        count(kAmazonCount, list_.AmazonCount);
        count(kBandNCount, list_.BandNCount);
        count(kLuluCount, list_.LuluCount);
        list_.PriceDate = general_[kPriceDate].value_or("");
        countKnown_ = true;
        // Room for every format the count names and the file can hold, at once: growing
        // the table step by step would move each format and touch its memory again.
        // Where the system will not give that much at once, the table grows as it fills.
        if (list_.LuluCount > 0) {
            try {
                stored_.reserve(std::min<std::uintmax_t>(list_.LuluCount, mostFormats_));
            } catch (const std::bad_alloc&) {
            } catch (const std::length_error&) {
            }
        }
    }

    PriceList& list_;
    const NumberLocale& locale_;
    Place place_ = Place::Ignored;
    bool generalRead_ = false;
    bool countKnown_ = false;
    std::array<std::optional<std::string>, kGeneralKeys.size()> general_;
    IndicesSeen seen_;
    std::uintmax_t mostFormats_;
    unsigned keysRead_ = 0;  // a bit for each of kFormatKeys: the first of equal keys wins
    std::vector<BookTable::Entry> stored_;
};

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

    PriceList& list = state.Prices;
    list.PriceDate.clear();
    std::error_code unknownSize;
    const std::uintmax_t fileSize = std::filesystem::file_size(file, unknownSize);
    PriceListReader reader(list, locale, unknownSize ? 0 : fileSize);
    ParseIni(
        file,
        [&](std::string_view, std::string_view key, std::string_view value) {
            return reader.Key(key, value);
        },
        [&](std::string_view section) { return reader.Section(section); });
    reader.EndSection();

    CheckCount(list.AmazonCount);
    CheckCount(list.BandNCount);
    CheckCount(list.LuluCount);
    list.LuluBooks = reader.Formats();

    if (list.LuluCount > 0) state.LuluIndex = 0;
}

}  // namespace quiremont
