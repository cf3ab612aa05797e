#include "platform/IniFile.h"

#include <cstdint>
#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/TextDecoding.h"

namespace quiremont {
namespace {

// The whole content of a regular file; anything else (a folder, a pipe that would
// block, a device), a failed read or a file larger than memory gives nothing.
std::string ReadRegularFile(const std::filesystem::path& path) {
    std::error_code notRegular;
    const std::uintmax_t size = std::filesystem::file_size(path, notRegular);
    if (notRegular) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    try {
        bytes.reserve(size);
        char chunk[1 << 16];
        do {
            in.read(chunk, sizeof chunk);
            bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        } while (in);
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::length_error&) {
        return {};
    }
    if (in.bad()) return {};
    return bytes;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Takes the first line off `text`, and its line end with it.
std::string_view TakeLine(std::string_view& text) {
    const auto end = static_cast<std::size_t>(std::ranges::find_if(text, IsLineEnd) - text.begin());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return line;
}

// A header line, blanks trimmed, starts with "[".
std::string_view HeaderName(std::string_view line) {
    const std::string_view name = line.substr(1);
    return TrimBlanks(name.substr(0, name.find(']')));
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The first `limit` code points of a valid UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCodePoint = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCodePoint && count++ == limit) return text.substr(0, i);
    }
    return text;
}

// The key of a line of a section, blanks trimmed, or nullopt for a comment, a blank
// line or a line without "=".
std::optional<IniFile::Key> KeyOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == std::string_view::npos) return std::nullopt;
    const std::string_view value = Unquote(TrimBlanks(line.substr(equals + 1)));
    return IniFile::Key{TrimBlanks(line.substr(0, equals)),
                        FirstCodePoints(value, IniFile::kMaxValueLength)};
}

std::string LowerName(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), LowerAscii);
    return lower;
}

}  // namespace

std::vector<IniFile::Key> IniFile::Section::Keys() const {
    std::vector<Key> keys;
    for (std::string_view rest = lines_; !rest.empty();) {
        if (const auto key = KeyOf(TrimBlanks(TakeLine(rest)))) keys.push_back(*key);
    }
    return keys;
}

std::optional<std::string_view> IniFile::FirstValue(std::span<const Key> keys,
                                                    std::string_view name) {
    const auto found =
        std::ranges::find_if(keys, [&](const Key& key) { return NamesMatch(key.name, name); });
    return found == keys.end() ? std::nullopt : std::optional(found->value);
}

IniFile IniFile::Load(const std::filesystem::path& path) {
    return FromBytes(ReadRegularFile(path));
}

IniFile IniFile::FromBytes(std::string bytes) {
    IniFile file;
    file.text_ = std::make_unique<const std::string>(DecodeTextFile(std::move(bytes)));
    file.Parse();
    return file;
}

// One pass over the lines: a header starts a section, and every other line after it
// is one of that section's lines.
void IniFile::Parse() {
    for (std::string_view rest = *text_; !rest.empty();) {
        const std::string_view line = TrimBlanks(TakeLine(rest));
        if (line.starts_with('[')) {
            const std::string_view name = HeaderName(line);
            index_.push_back({LowerName(name), sections_.size()});
            sections_.push_back(Section(name, rest.substr(0, 0)));
        } else if (!sections_.empty()) {
            std::string_view& lines = sections_.back().lines_;
            lines = std::string_view(lines.data(), rest.data());  // up to the end of this line
        }
    }
    KeepFirstOfEqualNames();
}

void IniFile::KeepFirstOfEqualNames() {
    // By name, and equal names by place: the first in the file leads each run.
    std::ranges::sort(index_);
    std::vector<bool> repeated(sections_.size());
    for (std::size_t i = 1; i < index_.size(); ++i)
        repeated[index_[i].place] = index_[i].lowerName == index_[i - 1].lowerName;
    if (std::ranges::find(repeated, true) == repeated.end()) return;

    std::vector<std::size_t> newPlace(sections_.size());
    std::size_t kept = 0;
    for (std::size_t place = 0; place < sections_.size(); ++place) {
        newPlace[place] = kept;
        if (!repeated[place]) sections_[kept++] = sections_[place];
    }
    sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(kept), sections_.end());
    std::erase_if(index_, [&](const NamedPlace& entry) { return repeated[entry.place]; });
    for (NamedPlace& entry : index_) entry.place = newPlace[entry.place];
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const std::string lowerName = LowerName(name);
    const auto found = std::ranges::lower_bound(index_, lowerName, {}, &NamedPlace::lowerName);
    if (found == index_.end() || found->lowerName != lowerName) return nullptr;
    return &sections_[found->place];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    const auto value = found ? found->Find(key) : std::nullopt;
    return std::string(value.value_or(defaultValue));
}

}  // namespace quiremont
