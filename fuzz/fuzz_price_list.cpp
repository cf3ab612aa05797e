// Arbitrary bytes as the content of a price-list file, loaded by LoadConfiguration.
//
// Besides "no crash, leak or undefined behaviour", two things are held to the rules:
//   - the reader, which decodes and splits the file a block at a time and hands each
//     header and key on as it comes, must give what a plain line-by-line reading of the
//     whole decoded text gives: the same headers and keys in file order, and, by the
//     rules for repeats, the same value for a key asked for in any case; the decoder
//     must give the same text in blocks of any size as for the whole file;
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
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/TextDecoding.h"
#include "tests/support/HandedKeys.h"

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
    // Every header ("[name]") and key ("section/key=value") in file order, repeats too.
    const std::string& Handed() const { return handed_; }

    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const {
        const auto found = index_.find(Lower(section));
        if (found == index_.end()) return std::nullopt;
        for (const auto& [name, value] : sections_[found->second].second) {
            if (Lower(name) == Lower(key)) return value;
        }
        return std::nullopt;
    }

    const std::string& Text() const { return text_; }

    std::string Text(std::string_view section, std::string_view key) const {
        return std::string(Value(section, key).value_or(""));
    }

private:
    void ReadLine(std::string_view line, bool& readable) {
        if (line.empty() || line.front() == ';') return;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = Trim(name.substr(0, name.find(']')));
            section_ = name;
            handed_ += "[" + std::string(name) + "]\n";
            readable = index_.emplace(Lower(name), sections_.size()).second;
            if (readable) sections_.emplace_back(name, Keys{});
            return;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !section_) return;
        handed_ += std::string(*section_) + "/" + std::string(Trim(line.substr(0, equals))) + "=" +
                   std::string(Cut(Unquote(Trim(line.substr(equals + 1))))) + "\n";
        if (!readable) return;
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
            if (starts && ++codePoints > kIniMaxValueLength) return value.substr(0, i);
        }
        return value;
    }

    std::string text_;
    std::optional<std::string_view> section_;  // the last header's name
    std::string handed_;
    std::vector<std::pair<std::string_view, Keys>> sections_;
    std::map<std::string, std::size_t> index_;  // lowercased name -> place
};

void CheckDecoder(std::string_view bytes, const std::string& whole) {
    const auto mark = FindByteOrderMark(bytes);
    const TextEncoding encoding = mark                 ? mark->encoding
                                  : IsValidUtf8(bytes) ? TextEncoding::Utf8
                                                       : TextEncoding::Windows1252;
    const std::string_view body = bytes.substr(mark ? mark->length : 0);
    const std::size_t block = bytes.size() % 7 + 1;
    TextDecoder decoder(encoding);
    std::string text;
    for (std::size_t at = 0; at < body.size(); at += block)
        decoder.Decode(body.substr(at, block), text);
    decoder.Finish(text);
    Require(text == whole, "the text decoded in blocks is the whole file's");
}

void CheckReader(std::string_view bytes, const PlainIni& plain) {
    Require(test::HandedKeys(bytes) == plain.Handed(), "the headers and keys handed on, in file order");
    int asked = 0;  // each question reads the file again: a few are enough
    for (const auto& [section, keys] : plain.Sections()) {
        for (const auto& [name, value] : keys) {
            if (++asked > 16) return;
            std::istringstream in{std::string(bytes)};
            Require(ReadIniString(in, Upper(section), Lower(name)).value_or("") ==
                        plain.Text(section, name),
                    "the first of equal keys in the first of equal sections");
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
    CheckDecoder(bytes, plain.Text());
    CheckReader(bytes, plain);
    CheckLoaded(state, plain, rangeError, locale);
    return 0;
}
