#include "platform/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/AsciiText.h"
#include "platform/TextDecoding.h"

namespace quiremont {
namespace {

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The first `limit` code points of a valid UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == limit)
            return text.substr(0, i);
    }
    return text;
}

// The whole content of a regular file; anything else (a folder, a pipe that would
// block, a device) or a failed read gives nothing.
std::string ReadRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) return {};
    std::string bytes;
    try {
        const auto size = std::filesystem::file_size(path, error);
        if (!error) bytes.reserve(static_cast<std::size_t>(size));
        char chunk[1 << 16];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    } catch (const std::bad_alloc&) {
        return {};  // larger than memory: as unreadable as any other file we cannot read
    } catch (const std::length_error&) {
        return {};
    }
    if (std::ferror(file.get())) return {};
    return bytes;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

// Up to the first line end, or the whole text.
std::size_t LineLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && !IsLineEnd(text[length])) ++length;
    return length;
}

// Where the line holding position `at` starts, if only blanks stand before `at` on it;
// npos otherwise.
std::size_t LineStartIfOnlyBlanksBefore(std::string_view text, std::size_t at) {
    std::size_t start = at;
    while (start > 0 && IsBlank(text[start - 1])) --start;
    return start == 0 || IsLineEnd(text[start - 1]) ? start : std::string_view::npos;
}

}  // namespace

bool IniFile::NextKey(std::string_view& rest, std::string_view& name, std::string_view& value) {
    while (!rest.empty()) {
        const std::size_t end = LineLength(rest);
        const std::string_view line = TrimBlanks(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.front() == ';') continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        name = TrimBlanks(line.substr(0, equals));
        value = FirstCodePoints(Unquote(TrimBlanks(line.substr(equals + 1))), kMaxValueLength);
        return true;
    }
    return false;
}

std::optional<std::string_view> IniFile::Section::Find(std::string_view key) const {
    std::optional<std::string_view> found;
    ForEachKey([&](std::string_view name, std::string_view value) {
        if (NamesMatch(name, key)) found = value;
        return !found;
    });
    return found;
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

namespace {

std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the lowercased name
    for (char c : name) {
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::size_t IniFile::FindSlot(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = sectionIndex_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const IndexSlot& entry = sectionIndex_[slot];
        if (entry.section == kNoSection ||
            (entry.hash == hash && NamesMatch(sections_[entry.section].name_, name)))
            return slot;
    }
}

void IniFile::GrowIndex() {
    std::vector<IndexSlot> old = std::move(sectionIndex_);
    sectionIndex_.assign(std::max<std::size_t>(16, old.size() * 2), IndexSlot{});
    const std::size_t mask = sectionIndex_.size() - 1;
    for (const IndexSlot& entry : old) {
        if (entry.section == kNoSection) continue;
        std::size_t slot = entry.hash & mask;
        while (sectionIndex_[slot].section != kNoSection) slot = (slot + 1) & mask;
        sectionIndex_[slot] = entry;
    }
}

// Only section headers need finding: a "[" that is the first non-blank character of
// its line. Keys are read from a section's lines when asked for.
void IniFile::Parse() {
    const std::string_view text = *text_;
    std::size_t open = kNoSection;  // the readable section whose lines are being passed
    std::size_t bodyStart = 0;
    for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at)) {
        const std::size_t lineStart = LineStartIfOnlyBlanksBefore(text, at);
        if (lineStart == std::string_view::npos) {
            ++at;
            continue;
        }
        if (open != kNoSection) {
            sections_[open].body_ = text.substr(bodyStart, lineStart - bodyStart);
        }
        const std::string_view rest = text.substr(at + 1);
        const std::string_view header = rest.substr(0, LineLength(rest));
        open = AddSection(TrimBlanks(header.substr(0, header.find(']'))));
        bodyStart = at + 1 + header.size();
        at = bodyStart;
    }
    if (open != kNoSection) sections_[open].body_ = text.substr(bodyStart);
}

std::size_t IniFile::AddSection(std::string_view name) {
    if (2 * (sections_.size() + 1) > sectionIndex_.size()) GrowIndex();
    const std::uint64_t hash = NameHash(name);
    IndexSlot& slot = sectionIndex_[FindSlot(name, hash)];
    if (slot.section != kNoSection) return kNoSection;
    slot = {hash, sections_.size()};
    sections_.emplace_back().name_ = name;
    return slot.section;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    if (sectionIndex_.empty()) return nullptr;
    const IndexSlot& slot = sectionIndex_[FindSlot(name, NameHash(name))];
    return slot.section == kNoSection ? nullptr : &sections_[slot.section];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    const auto value = found ? found->Find(key) : std::nullopt;
    return std::string(value.value_or(defaultValue));
}

}  // namespace quiremont
