/*
 * Opens an executable, finds one named section through libelf and parses the version record stored
 * in it. ReadVersionRecord runs the steps in a fixed order: open the file, check its size and
 * kind, let libelf open it, check the section table, then find and parse the record. Each step
 * relies on the checks before it, and the first failure ends the call as a SystemError carrying an
 * errno value. The text form of ReadFileVersion is built from the parsed file version numbers.
 */
#include "platform/ElfVersionRecord.h"

#include <fcntl.h>
#include <gelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/ExecutablePath.h"
#include "platform/SystemError.h"

namespace quiremont {
namespace {

[[noreturn]] void NotAnElfFile() { throw SystemError(ENOEXEC); }
[[noreturn]] void NoVersionRecord() { throw SystemError(ENODATA); }

// libelf's own error numbers are private; a system call of its that failed leaves errno.
[[noreturn]] void LibelfRefused() { throw SystemError(errno != 0 ? errno : ENOEXEC); }

// Owns the descriptor for its lifetime. It is not copyable, since two owners would close the same
// descriptor twice.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path)
        // Non-blocking, so that a FIFO given as the executable cannot hang the open.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_ < 0) throw SystemError(errno);
    }
    ~ReadOnlyFile() { ::close(fd_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    int Descriptor() const { return fd_; }

private:
    int fd_;
};

// Runs before libelf sees the descriptor. A FIFO, device or directory ends as ENOEXEC, an
// oversized file as EFBIG.
void CheckIsPlausibleExecutable(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) throw SystemError(errno);
    if (!S_ISREG(status.st_mode)) NotAnElfFile();
    if (static_cast<std::uintmax_t>(status.st_size) > kLargestExecutable) throw SystemError(EFBIG);
}

using ElfFile = std::unique_ptr<Elf, decltype(&elf_end)>;

ElfFile OpenElf(int fd) {
    // libelf requires this version handshake before elf_begin, which fails without it.
    if (elf_version(EV_CURRENT) == EV_NONE) LibelfRefused();
    ElfFile elf(elf_begin(fd, ELF_C_READ, nullptr), &elf_end);
    if (elf == nullptr) LibelfRefused();
    if (elf_kind(elf.get()) != ELF_K_ELF) NotAnElfFile();
    return elf;
}

// libelf reads a table at offset 0, of entries of the standard size whatever the header
// says, and takes a table that the file cuts short for no table at all.
void CheckSectionTable(Elf* elf) {
    GElf_Ehdr header;
    std::size_t count = 0;
    if (gelf_getehdr(elf, &header) == nullptr || elf_getshdrnum(elf, &count) != 0) {
        LibelfRefused();
    }
    // Offset 0 means the file has no section table, so it is a sound ELF file without a record:
    // ENODATA, not ENOEXEC.
    if (header.e_shoff == 0) NoVersionRecord();
    if (header.e_shentsize != gelf_fsize(elf, ELF_T_SHDR, 1, EV_CURRENT)) NotAnElfFile();
    // An offset is given but libelf counts no sections, which is how a cut-off table shows up
    // here.
    if (count == 0) NotAnElfFile();
}

// The record's bytes, owned by elf.
std::string_view RecordSection(Elf* elf) {
    std::size_t namesIndex = 0;
    if (elf_getshdrstrndx(elf, &namesIndex) != 0) LibelfRefused();
    for (Elf_Scn* section = elf_nextscn(elf, nullptr); section != nullptr;
         section = elf_nextscn(elf, section)) {
        GElf_Shdr header;
        if (gelf_getshdr(section, &header) == nullptr) LibelfRefused();
        const char* name = elf_strptr(elf, namesIndex, header.sh_name);
        if (name == nullptr) LibelfRefused();
        if (name != kVersionSectionName) continue;
        // A NOBITS section takes up no bytes in the file, so there is nothing to read whatever
        // size its header gives.
        if (header.sh_type == SHT_NOBITS) NoVersionRecord();
        const Elf_Data* data = elf_rawdata(section, nullptr);
        if (data == nullptr) LibelfRefused();
        return {static_cast<const char*>(data->d_buf), data->d_size};
    }
    NoVersionRecord();
}

constexpr std::string_view kSignature = "QVER";
constexpr std::uint64_t kLayoutVersion = 1;
constexpr std::size_t kMinHeaderSize = 24;

// Starts from the highest byte, so the bytes 34 12 give 0x1234 on a host of either byte order. It
// checks no bounds; ParseRecord first makes sure of the 24 header bytes.
std::uint64_t LittleEndian(std::string_view record, std::size_t offset, std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = (value << 8) | static_cast<unsigned char>(record[offset + i]);
    }
    return value;
}

// Each 32-bit half holds two numbers, the higher first: most 0x00000005 and least 0x00010000 give
// 0, 5, 1, 0.
VersionNumbers SplitVersion(std::uint64_t most, std::uint64_t least) {
    return {static_cast<std::uint16_t>(most >> 16), static_cast<std::uint16_t>(most),
            static_cast<std::uint16_t>(least >> 16), static_cast<std::uint16_t>(least)};
}

// Copies the text up to the next NUL and moves `at` past it, so successive calls read successive
// texts. A text without its NUL counts as no record.
std::string NextText(std::string_view record, std::size_t& at) {
    const std::size_t end = record.find('\0', at);
    if (end == std::string_view::npos) NoVersionRecord();
    std::string text(record.substr(at, end - at));
    at = end + 1;
    return text;
}

VersionRecord ParseRecord(std::string_view record) {
    if (record.size() < kMinHeaderSize || record.substr(0, 4) != kSignature) NoVersionRecord();
    if (LittleEndian(record, 4, 2) != kLayoutVersion) NoVersionRecord();
    // The texts start where the record says its header ends, so a header longer than 24 bytes is
    // accepted and its extra bytes are skipped.
    std::size_t at = LittleEndian(record, 6, 2);
    if (at < kMinHeaderSize || at > record.size()) NoVersionRecord();
    VersionRecord parsed;
    parsed.fileVersion = SplitVersion(LittleEndian(record, 8, 4), LittleEndian(record, 12, 4));
    parsed.productVersion = SplitVersion(LittleEndian(record, 16, 4), LittleEndian(record, 20, 4));
    parsed.fileDescription = NextText(record, at);
    parsed.productName = NextText(record, at);
    return parsed;
}

std::string VersionText(const VersionNumbers& version) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
           std::to_string(version[2]) + "." + std::to_string(version[3]);
}

}  // namespace

VersionRecord ReadVersionRecord(const std::filesystem::path& executable) {
    // Declared before elf so that it is destroyed after it: elf_end runs while the descriptor is
    // still open.
    const ReadOnlyFile file(executable);
    CheckIsPlausibleExecutable(file.Descriptor());
    // LibelfRefused reads errno, so a value left by an earlier call must not pass for libelf's
    // failure.
    errno = 0;
    const ElfFile elf = OpenElf(file.Descriptor());
    CheckSectionTable(elf.get());
    return ParseRecord(RecordSection(elf.get()));
}

std::string ReadFileVersion(const std::filesystem::path& executable) {
    return VersionText(ReadVersionRecord(executable).fileVersion);
}

std::string ReadFileVersion() { return ReadFileVersion(RunningExecutablePath()); }

}  // namespace quiremont
