#include "core/Configuration.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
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

// The shortest section that gives a format a value: "[LuluBook0]\nColor=x\n".
constexpr std::uintmax_t kSmallestFormat = 20;

// Each count keeps its current value when its key's value is no integer.
template <std::int32_t PriceList::*count>
void TakeCount(PriceList& list, std::string_view value) {
    list.*count = TextToInteger(value).value_or(list.*count);
}

void TakePriceDate(PriceList& list, std::string_view value) { list.PriceDate = value; }

template <std::string TBook::*field>
void TakeText(TBook& book, std::string_view value, const NumberLocale&) {
    book.*field = value;
}

template <double TBook::*field>
void TakeReal(TBook& book, std::string_view value, const NumberLocale& locale) {
    book.*field = TextToReal(value, locale).value_or(0.0);
}

// One table of keys for each kind of section: a key's name and where its value goes.
struct GeneralKey {
    std::string_view name;
    void (*take)(PriceList&, std::string_view value);
};
constexpr GeneralKey kGeneralKeys[] = {
    {"AmazonCount", TakeCount<&PriceList::AmazonCount>},
    {"BandNCount", TakeCount<&PriceList::BandNCount>},
    {"LuluCount", TakeCount<&PriceList::LuluCount>},
    {"PriceDate", TakePriceDate},
};

struct FormatKey {
    std::string_view name;
    void (*take)(TBook&, std::string_view value, const NumberLocale&);
};
constexpr FormatKey kFormatKeys[] = {
    {"Quality", TakeText<&TBook::Quality>},
    {"Style", TakeText<&TBook::Style>},
    {"Color", TakeText<&TBook::Color>},
    {"PaperColor", TakeText<&TBook::PaperColor>},
    {"PaperWeight", TakeText<&TBook::PaperWeight>},
    {"PaperSize", TakeText<&TBook::PaperSize>},
    {"BasePrice", TakeReal<&TBook::BasePrice>},
    {"PricePerPage", TakeReal<&TBook::PricePerPage>},
};

// The place of `name` in a table of keys, or nullopt.
template <typename Key, std::size_t N>
std::optional<std::size_t> KeyIndex(const Key (&keys)[N], std::string_view name) {
    const auto found =
        std::ranges::find_if(keys, [&](const Key& key) { return NamesMatch(key.name, name); });
    return found == std::end(keys) ? std::nullopt : std::optional(found - std::begin(keys));
}

void CheckCount(std::int32_t count) {
    if (count < 0) throw RangeError();
}

bool CountsValid(const PriceList& list) {
    return list.AmazonCount >= 0 && list.BandNCount >= 0 && list.LuluCount >= 0;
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

// The format indices whose sections have come. Lists write their formats in order,
// which costs an index each; the others are kept in a set of their own.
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

// The Windows reader's rules for repeats: only the first section of a name is read, the
// first General and the first LuluBook<i> of each i, and in it the first of equal keys.
class RepeatRules {
public:
    // Each asks whether a section is the first of its name, and starts its keys afresh.
    bool FirstGeneral() {
        keysSeen_ = 0;
        return !std::exchange(generalSeen_, true);
    }
    bool FirstFormat(std::int32_t index) {
        keysSeen_ = 0;
        return formatsSeen_.Add(index);
    }
    // Whether key number `key` of its section's table is the first of its name there.
    bool FirstKey(std::size_t key) {
        const unsigned bit = 1u << key;
        const bool first = (keysSeen_ & bit) == 0;
        keysSeen_ |= bit;
        return first;
    }

private:
    bool generalSeen_ = false;
    IndicesSeen formatsSeen_;
    unsigned keysSeen_ = 0;  // a bit for each key of the section's table
};

// Takes the file's sections and keys, as they come, to where they go: the counts and
// PriceDate from the first General section, wherever it stands, and each format's
// fields from the first section of its name. Before General has been read the count is
// not known, so every format is kept, and those beyond the count go at the end.
class PriceListReader {
public:
    // `fileSize` bounds how many formats the file can hold.
    PriceListReader(PriceList& list, const NumberLocale& locale, std::uintmax_t fileSize)
        : list_(list), locale_(locale), formats_(fileSize / kSmallestFormat) {}

    // Chooses what the section is; false ends the load, at the range error.
    bool Section(std::string_view name) {
        EndSection();
        place_ = Place::Ignored;
        if (NamesMatch(name, kGeneral)) {
            if (repeats_.FirstGeneral()) place_ = Place::General;
            return true;
        }
        const auto index = FormatIndexOf(name);
        if (index && !(countKnown_ && *index >= list_.LuluCount) && repeats_.FirstFormat(*index)) {
            place_ = Place::Format;
            formats_.Add(*index);
        }
        // A negative count ends the load with the range error: the formats are not read.
        return !countKnown_ || CountsValid(list_);
    }

    bool Key(std::string_view name, std::string_view value) {
        if (place_ == Place::General) {
            if (const auto key = KeyIndex(kGeneralKeys, name); key && repeats_.FirstKey(*key))
                kGeneralKeys[*key].take(list_, value);
        } else if (place_ == Place::Format) {
            if (const auto key = KeyIndex(kFormatKeys, name); key && repeats_.FirstKey(*key))
                kFormatKeys[*key].take(formats_.Last(), value, locale_);
        }
        return true;
    }

    // The formats below the count, once the file has been read to its end.
    BookTable Formats() { return formats_.Build(list_.LuluCount); }

private:
    enum class Place { Ignored, General, Format };

    // After General, the counts are known and room for the formats is made.
    void EndSection() {
        if (place_ != Place::General) return;
        countKnown_ = true;
        formats_.Reserve(list_.LuluCount);
    }

    PriceList& list_;
    const NumberLocale& locale_;
    Place place_ = Place::Ignored;
    bool countKnown_ = false;
    RepeatRules repeats_;
    BookTableBuilder formats_;
};

}  // namespace

std::filesystem::path PriceListPath(const std::filesystem::path& executable) {
    std::string name = executable.filename().string();
    const auto dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return executable.parent_path() / (name + ".ini");
}

bool PriceListIsThere(const std::filesystem::path& file) {
    std::error_code cannotLook;
    const std::filesystem::file_status status = std::filesystem::status(file, cannotLook);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void LoadConfiguration(const std::filesystem::path& file, const NumberLocale& locale,
                       CalculatorState& state) {
    if (!PriceListIsThere(file)) throw PriceListMissing(file);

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

    CheckCount(list.AmazonCount);
    CheckCount(list.BandNCount);
    CheckCount(list.LuluCount);
    list.LuluBooks = reader.Formats();

    if (list.LuluCount > 0) state.LuluIndex = 0;
}

}  // namespace quiremont
