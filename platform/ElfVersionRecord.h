#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/FileVersion.h"

namespace quiremont {

// Linux has no version resource, so the build writes a version record of its own into
// the executable (cmake/VersionRecord.cmake) and this reads it back from the file.
//
// The record is the whole content of the ELF section ".quiremont_version". Layout, all
// numbers little-endian, no padding:
//   offset size  field
//        0    4  signature, the bytes "QVER"
//        4    2  layout version, 1
//        6    2  header size, at least 24: where the strings start
//        8    4  file version, most significant word:  major << 16 | minor
//       12    4  file version, least significant word: release << 16 | build
//       16    4  product version, most significant word
//       20    4  product version, least significant word
//       24    .  file description, UTF-8, NUL-terminated
//        .    .  product name, UTF-8, NUL-terminated

inline constexpr std::string_view kVersionSectionName = ".quiremont_version";

// libelf keeps some 270 bytes for each section that the file claims and can hold, so a
// crafted sparse file could make it allocate gigabytes; this program's executables are
// about 10 MB.
inline constexpr std::uintmax_t kLargestExecutable = 64 << 20;

// Four 16-bit numbers: major, minor, release, build.
using VersionNumbers = std::array<std::uint16_t, 4>;

struct VersionRecord {
    VersionNumbers fileVersion{};
    VersionNumbers productVersion{};
    std::string fileDescription;
    std::string productName;
};

// Reads the version record of an ELF executable of either class and byte order, with
// libelf, which checks the offsets and sizes it takes from the file. Throws SystemError with
//   - the errno of open() when the file cannot be opened (ENOENT, EACCES, ...);
//   - EFBIG when the file is larger than kLargestExecutable, before libelf reads it;
//   - the errno of a read that fails (EIO, ...);
//   - ENOEXEC when the file is not a well-formed ELF file: bad magic, a header or
//     table that lies outside the file, a truncated file, a section header size
//     other than the standard one, a section name outside the name table;
//   - ENODATA when it is well-formed but has no record section, or the record is
//     too short, has the wrong signature or layout version, or unterminated strings.
VersionRecord ReadVersionRecord(const std::filesystem::path& executable);

}  // namespace quiremont
