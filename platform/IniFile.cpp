#include "IniFile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "TextDecoding.h"

namespace quiremont {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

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
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return {};
    std::string bytes;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) bytes.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
    if (std::ferror(file.get())) return {};
    return bytes;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r' || c == '\0'; }

}  // namespace

std::optional<std::string_view> IniFile::Section::Find(std::string_view key) const {
    for (const Key& candidate : keys_) {
        if (EqualsIgnoringCase(candidate.name, key)) return candidate.value;
    }
    return std::nullopt;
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

std::size_t IniFile::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a over the lowercased name
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 1099511628211ull;
    return hash;
}

bool IniFile::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoringCase(a, b);
}

void IniFile::Parse() {
    const std::string_view text = *text_;
    // Every key has an "=" and every section a "[": reserving that many up front keeps
    // a large file's tables from being copied over and over as they grow.
    keys_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '=')));
    sectionIndex_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '[')));
    bool inReadableSection = false;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = lineStart;
        while (lineEnd < text.size() && !IsLineEnd(text[lineEnd])) ++lineEnd;
        ParseLine(text.substr(lineStart, lineEnd - lineStart), inReadableSection);
        lineStart = lineEnd + 1;  // CRLF leaves an empty line behind, which is skipped
    }
    // keys_ has stopped growing: now the sections can point into it.
    for (Section& section : sections_) {
        section.keys_ = std::span<const Key>(keys_).subspan(section.firstKey_, section.keyCount_);
    }
}

void IniFile::ParseLine(std::string_view line, bool& inReadableSection) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
        std::string_view name = line.substr(1);
        name = TrimBlanks(name.substr(0, name.find(']')));
        const bool isNew = sectionIndex_.try_emplace(name, sections_.size()).second;
        inReadableSection = isNew;
        if (isNew) {
            Section section;
            section.name_ = name;
            section.firstKey_ = keys_.size();
            sections_.push_back(section);
        }
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !inReadableSection) return;
    const std::string_view name = TrimBlanks(line.substr(0, equals));
    const std::string_view value =
        FirstCodePoints(Unquote(TrimBlanks(line.substr(equals + 1))), kMaxValueLength);
    keys_.push_back({name, value});
    ++sections_.back().keyCount_;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto found = sectionIndex_.find(name);
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Section* found = FindSection(section);
    const auto value = found ? found->Find(key) : std::nullopt;
    return std::string(value.value_or(defaultValue));
}

}  // namespace quiremont
