/*
 * Works in two passes: CraftElf first gathers section bytes and names into a body and notes their
 * offsets, then writes the file header, that body and the section headers, which need those
 * offsets. The result keeps its table offset, entry size and byte order beside the bytes, so that
 * a test can find a section header with EntryOffset and overwrite a field with Put. EncodeRecord
 * makes bytes of a different kind, which can serve as a section's content.
 */
#pragma once

#include <elf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quiremont::test {

// Small ELF files built byte by byte, so that each test can break exactly one field.
// Layout: file header, the sections' bytes, the name table, the section header table
// (null entry, the given sections in order, the name table last).

struct CraftedSection {
    std::string name;
    std::string bytes;
    std::uint32_t type = SHT_PROGBITS;
};

struct CraftedElf {
    std::string bytes;
    bool is64 = true;
    bool bigEndian = false;
    std::uint64_t tableOffset = 0;
    std::size_t entrySize = 0;

    // Overwrites in place and never lengthens the file, so offset + width must stay within bytes;
    // the index is not checked. Big-endian, Put(10, 2, 0x0102) writes 0x02 at 11, then 0x01 at 10.
    void Put(std::uint64_t offset, std::size_t width, std::uint64_t value) {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t at = bigEndian ? offset + width - 1 - i : offset + i;
            bytes[at] = static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
    // Section 0 is the null entry, so the first given section is 1 and the name table is one past
    // the last given section.
    std::uint64_t EntryOffset(std::size_t section) const {
        return tableOffset + section * entrySize;
    }
};

inline void AppendNumber(std::string& out, std::uint64_t value, std::size_t width, bool bigEndian) {
    for (std::size_t i = 0; i < width; ++i) {
        // The first byte out is the highest in big-endian order: for a width of 4 the shifts run
        // 24, 16, 8, 0.
        const std::size_t shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

inline CraftedElf CraftElf(const std::vector<CraftedSection>& sections, bool is64 = true,
                           bool bigEndian = false) {
    CraftedElf elf;
    elf.is64 = is64;
    elf.bigEndian = bigEndian;
    elf.entrySize = is64 ? 64 : 40;
    const std::size_t headerSize = is64 ? 64 : 52;
    // Offsets, addresses, sizes and section flags widen with the class; names, types, links and
    // infos stay at 4 bytes.
    const std::size_t wordWidth = is64 ? 8 : 4;

    std::string body;
    std::vector<std::uint64_t> offsets;
    // The leading null byte makes offset 0 the empty name, which the null entry uses. With one
    // section ".a", its name is at 1 and ".shstrtab" at 4.
    std::string names(1, '\0');
    std::vector<std::uint64_t> nameOffsets;
    for (const auto& section : sections) {
        offsets.push_back(headerSize + body.size());
        body += section.bytes;
        nameOffsets.push_back(names.size());
        names += section.name + '\0';
    }
    const std::uint64_t nameTableName = names.size();
    names += std::string(".shstrtab") + '\0';
    const std::uint64_t namesOffset = headerSize + body.size();
    body += names;
    while ((headerSize + body.size()) % 8 != 0) body.push_back('\0');
    // The padding follows the name table and is not part of its size. A 64-byte header, 3 section
    // bytes and 14 name bytes end at 81, so the table starts at 88.
    elf.tableOffset = headerSize + body.size();
    const std::size_t count = sections.size() + 2;

    std::string& out = elf.bytes;
    out = std::string(ELFMAG, SELFMAG);
    out.push_back(static_cast<char>(is64 ? ELFCLASS64 : ELFCLASS32));
    out.push_back(static_cast<char>(bigEndian ? ELFDATA2MSB : ELFDATA2LSB));
    out.push_back(static_cast<char>(EV_CURRENT));
    // Seven identification bytes are written so far; the numbers below must start at byte 16.
    out.resize(EI_NIDENT, '\0');
    AppendNumber(out, ET_EXEC, 2, bigEndian);
    AppendNumber(out, EM_X86_64, 2, bigEndian);
    AppendNumber(out, EV_CURRENT, 4, bigEndian);
    AppendNumber(out, 0, wordWidth, bigEndian);  // entry
    AppendNumber(out, 0, wordWidth, bigEndian);  // program header table
    AppendNumber(out, elf.tableOffset, wordWidth, bigEndian);
    AppendNumber(out, 0, 4, bigEndian);  // flags
    AppendNumber(out, headerSize, 2, bigEndian);
    AppendNumber(out, 0, 2, bigEndian);  // program header entry size
    AppendNumber(out, 0, 2, bigEndian);  // program header count
    AppendNumber(out, elf.entrySize, 2, bigEndian);
    AppendNumber(out, count, 2, bigEndian);
    // The name table's index: its entry is appended last.
    AppendNumber(out, count - 1, 2, bigEndian);
    out += body;

    auto appendEntry = [&](std::uint64_t name, std::uint32_t type, std::uint64_t offset,
                           std::uint64_t size) {
        AppendNumber(out, name, 4, bigEndian);
        AppendNumber(out, type, 4, bigEndian);
        AppendNumber(out, 0, wordWidth, bigEndian);  // flags
        AppendNumber(out, 0, wordWidth, bigEndian);  // address
        AppendNumber(out, offset, wordWidth, bigEndian);
        AppendNumber(out, size, wordWidth, bigEndian);
        AppendNumber(out, 0, 4, bigEndian);          // link
        AppendNumber(out, 0, 4, bigEndian);          // info
        AppendNumber(out, 1, wordWidth, bigEndian);  // alignment
        AppendNumber(out, 0, wordWidth, bigEndian);  // entry size
    };
    appendEntry(0, SHT_NULL, 0, 0);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        appendEntry(nameOffsets[i], sections[i].type, offsets[i], sections[i].bytes.size());
    }
    appendEntry(nameTableName, SHT_STRTAB, namesOffset, names.size());
    return elf;
}

// A version record as the build writes it (little-endian, strings after a 24-byte header).
inline std::string EncodeRecord(std::array<std::uint16_t, 4> fileVersion,
                                std::array<std::uint16_t, 4> productVersion,
                                const std::string& description, const std::string& product) {
    std::string record = "QVER";
    AppendNumber(record, 1, 2, false);
    AppendNumber(record, 24, 2, false);
    for (const auto& version : {fileVersion, productVersion}) {
        // Two parts share a number, the earlier in the high half: {2, 10, 3, 4} gives 0x0002000A,
        // then 0x00030004. The four numbers fill the header from byte 8 to 24.
        AppendNumber(record, (std::uint32_t{version[0]} << 16) | version[1], 4, false);
        AppendNumber(record, (std::uint32_t{version[2]} << 16) | version[3], 4, false);
    }
    return record + description + '\0' + product + '\0';
}

}  // namespace quiremont::test
