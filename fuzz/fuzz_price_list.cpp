// Arbitrary bytes as the content of a price-list file, loaded by LoadConfiguration.
//
// Besides "no crash, leak or undefined behaviour", two things are held to the rules:
//   - the reader, which sorts its sections by name to drop repeated ones and splits a
//     section's key lines when asked, must give what a plain line-by-line reading of the
//     documented rules gives: the same sections in order, the same keys and values in
//     each, each section found under its name in any case;
//   - the loader, whose table stores only the formats a file holds, must give what its
//     steps give when followed one format at a time on that plain reading: the counts,
//     PriceDate, the range error exactly when a count is negative, and format i equal
//     to section "LuluBook<i>" for the first indices, the last, and every index that a
//     section's name could be mistaken for ("LuluBook007", "LuluBook0x7", "LuluBook+7").

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// LoadConfiguration reads a path, so each input goes into one in-memory file of this
// process, reached through its /proc/self/fd link. Nothing is left behind, not even
// when the process dies on a finding.
class ScratchFile {
public:
    ScratchFile() : fd_(memfd_create("price-list.ini", MFD_CLOEXEC)) {
        Require(fd_ >= 0, "memfd_create");
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~ScratchFile() { close(fd_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& Write(std::string_view bytes) const {
        Require(ftruncate(fd_, 0) == 0, "emptying the scratch file");
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t wrote =
                pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            Require(wrote > 0, "writing the scratch file");
            done += static_cast<std::size_t>(wrote);
        }
        return path_;
    }

private:
    int fd_;
    std::filesystem::path path_;
};

// The separator follows the input's length, so the corpus stays plain INI files and
// mutation still reaches all three kinds: one byte, a comma, and a multi-byte one.
NumberLocale FormatFor(std::size_t size) {
    static constexpr std::string_view kSeparators[] = {".", ",", "\u066B"};
    return NumberLocale{std::string(kSeparators[size % 3])};
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

using Keys = std::vector<std::pair<std::string_view, std::string_view>>;

// The reader's documented rules, one line at a time, in the plainest way.
class PlainIni {
public:
    explicit PlainIni(std::string_view bytes) : text_(DecodeTextFile(std::string(bytes))) {
        const std::string_view text = text_;
        bool readable = false;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find_first_of(std::string_view("\r\n\0", 3), start);
            if (end == std::string_view::npos) end = text.size();
            ReadLine(Trim(text.substr(start, end - start)), readable);
            start = end + 1;
        }
    }

    const std::vector<std::pair<std::string_view, Keys>>& Sections() const { return sections_; }

    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const {
        const auto found = index_.find(Lower(section));
        if (found == index_.end()) return std::nullopt;
        for (const auto& [name, value] : sections_[found->second].second) {
            if (Lower(name) == Lower(key)) return value;
        }
        return std::nullopt;
    }

    std::string Text(std::string_view section, std::string_view key) const {
        return std::string(Value(section, key).value_or(""));
    }

private:
    void ReadLine(std::string_view line, bool& readable) {
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = Trim(name.substr(0, name.find(']')));
            readable = index_.emplace(Lower(name), sections_.size()).second;
            if (readable) sections_.emplace_back(name, Keys{});
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !readable) return;
        sections_.back().second.emplace_back(Trim(line.substr(0, equals)),
                                             Cut(Unquote(Trim(line.substr(equals + 1)))));
    }

    static std::string_view Unquote(std::string_view value) {
        const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                            value.back() == value.front();
        return quoted ? value.substr(1, value.size() - 2) : value;
    }

    static std::string_view Cut(std::string_view value) {
        std::size_t codePoints = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const bool starts = (static_cast<unsigned char>(value[i]) & 0xC0) != 0x80;
            if (starts && ++codePoints > IniFile::kMaxValueLength) return value.substr(0, i);
        }
        return value;
    }

    std::string text_;
    std::vector<std::pair<std::string_view, Keys>> sections_;
    std::map<std::string, std::size_t> index_;  // lowercased name -> place
};

void CheckReader(const IniFile& ini, const PlainIni& plain) {
    const auto sections = ini.Sections();
    Require(sections.size() == plain.Sections().size(), "number of readable sections");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const IniFile::Section& section = sections[i];
        Require(section.Name() == plain.Sections()[i].first, "section name");
        Require(ini.FindSection(section.Name()) == &section, "a section found under its name");
        Require(ini.FindSection(Upper(section.Name())) == &section, "section found in any case");
        Keys keys;
        for (const auto& [name, value] : section.Keys()) keys.emplace_back(name, value);
        Require(keys == plain.Sections()[i].second, "the keys and values of a section");
        for (const auto& [name, value] : keys) {
            Require(
                ini.ReadString(section.Name(), Lower(name), "") == plain.Text(section.Name(), name),
                "the first of equal keys");
        }
    }
}

std::int32_t PlainCount(const PlainIni& plain, std::string_view key) {
    return TextToInteger(plain.Text("General", key)).value_or(-1);
}

TBook PlainFormat(const PlainIni& plain, std::int32_t index, const NumberLocale& locale) {
    const std::string section = "LuluBook" + std::to_string(index);
    const auto real = [&](std::string_view key) {
        return TextToReal(plain.Text(section, key), locale).value_or(0.0);
    };
    return {plain.Text(section, "Quality"),
            plain.Text(section, "Style"),
            plain.Text(section, "Color"),
            plain.Text(section, "PaperColor"),
            plain.Text(section, "PaperWeight"),
            plain.Text(section, "PaperSize"),
            real("BasePrice"),
            real("PricePerPage")};
}

void CheckText(std::string_view text) {
    Require(IsValidUtf8(text), "text is UTF-8");
    Require(text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos,
            "text holds no line break");
}

// Indices worth comparing: the first few, the last, and whatever a lenient reading of
// a "LuluBook..." section name would make of it.
std::set<std::int32_t> IndicesToCheck(const PlainIni& plain, std::int32_t count) {
    std::set<std::int32_t> indices;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(count, 16); ++i) indices.insert(i);
    if (count > 0) indices.insert(count - 1);
    for (const auto& [name, keys] : plain.Sections()) {
        if (name.size() < 8 || Lower(name.substr(0, 8)) != "lulubook") continue;
        const std::string suffix(name.substr(8));
        for (int base : {10, 0}) {
            const long long lenient = std::strtoll(suffix.c_str(), nullptr, base);
            if (lenient >= 0 && lenient < count) indices.insert(static_cast<std::int32_t>(lenient));
        }
    }
    return indices;
}

void CheckLoaded(const CalculatorState& state, const PlainIni& plain, bool rangeError,
                 const NumberLocale& locale) {
    const PriceList& list = state.Prices;
    Require(list.AmazonCount == PlainCount(plain, "AmazonCount"), "AmazonCount");
    Require(list.BandNCount == PlainCount(plain, "BandNCount"), "BandNCount");
    Require(list.LuluCount == PlainCount(plain, "LuluCount"), "LuluCount");
    Require(list.PriceDate == plain.Text("General", "PriceDate"), "PriceDate");

    const bool negative = list.AmazonCount < 0 || list.BandNCount < 0 || list.LuluCount < 0;
    Require(rangeError == negative, "range error exactly when a count is negative");
    if (rangeError) {
        Require(list.LuluBooks.empty() && state.LuluIndex == -1, "failed load leaves no table");
        return;
    }
    Require(list.LuluBooks.size() == list.LuluCount, "table length is LuluCount");
    Require(state.LuluIndex == (list.LuluCount > 0 ? 0 : -1), "LuluIndex after the load");
    for (const std::int32_t index : IndicesToCheck(plain, list.LuluCount)) {
        const TBook& book = list.LuluBooks[index];
        Require(book == PlainFormat(plain, index, locale), "locale i is section LuluBook<i>");
        for (const std::string* text : {&book.Quality, &book.Style, &book.Color, &book.PaperColor,
                                        &book.PaperWeight, &book.PaperSize})
            CheckText(*text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const NumberLocale locale = FormatFor(size);

    CalculatorState state;
    bool rangeError = false;
    try {
        LoadConfiguration(scratch.Write(bytes), locale, state);
    } catch (const RangeError&) {
        rangeError = true;
    }
    const PlainIni plain(bytes);
    CheckReader(IniFile::FromBytes(std::string(bytes)), plain);
    CheckLoaded(state, plain, rangeError, locale);
    return 0;
}
