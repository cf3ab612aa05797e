/*
 * Reads the version numbers and texts that the build stored in an ELF executable. The path goes
 * through CheckedFile, which bounds each read, then SectionTable, which finds the section headers,
 * then ReadRecordSection, which picks the section by name, and last ParseRecord, which splits its
 * bytes. Failures leave as SystemError: ENOEXEC for a malformed ELF file, ENODATA for an absent or
 * malformed record, or the errno of a failed system call. The file's class and byte order are
 * settled first, because the place and width of later ELF fields depend on them.
 */
#include "platform/FileVersion.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ExecutablePath.h"
#include "platform/SystemError.h"

namespace quiremont {
namespace {

[[noreturn]] void NotAnElfFile() { throw SystemError(ENOEXEC); }
[[noreturn]] void NoVersionRecord() { throw SystemError(ENODATA); }

// A read-only file whose every read is checked against the file's size, so that an
// offset taken from the file can never reach outside it.
class CheckedFile {
public:
    explicit CheckedFile(const std::filesystem::path& path)
        // Non-blocking, so that a FIFO given as the executable cannot hang the open.
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (fd_ < 0) throw SystemError(errno);
        struct stat status {};
        if (::fstat(fd_, &status) != 0) {
            // close() may change errno, so the code is saved first. The destructor does not run
            // when a constructor throws, hence the explicit close on each failure path after the
            // open.
            const int code = errno;
            ::close(fd_);
            throw SystemError(code);
        }
        if (!S_ISREG(status.st_mode)) {
            ::close(fd_);
            NotAnElfFile();
        }
        size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~CheckedFile() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    std::uint64_t Size() const { return size_; }

    bool Holds(std::uint64_t offset, std::uint64_t length) const {
        // Written as a subtraction because offset + length could wrap round. With a size of 100,
        // offset 90 and length 20 fail, as 20 is more than the 10 bytes left.
        return offset <= size_ && length <= size_ - offset;
    }

    // The range is checked before the string is allocated, so a huge length claimed by the file
    // costs no memory. pread may return fewer bytes than asked, so the loop goes on until all have
    // come.
    std::string Read(std::uint64_t offset, std::uint64_t length) const {
        if (!Holds(offset, length)) NotAnElfFile();
        std::string bytes(length, '\0');
        std::uint64_t done = 0;
        while (done < length) {
            const ssize_t got =
                ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw SystemError(errno);
            // The file shrank under us.
            if (got == 0) NotAnElfFile();
            done += static_cast<std::uint64_t>(got);
        }
        return bytes;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

// Takes the most significant byte first and shifts it up as the others follow. The little-endian
// bytes 34 12 (hex) are read from the last back, giving 0x12 and then 0x1234.
std::uint64_t Number(std::string_view bytes, std::size_t offset, std::size_t width,
                     bool bigEndian) {
    if (offset > bytes.size() || width > bytes.size() - offset) NotAnElfFile();
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t at = bigEndian ? offset + i : offset + width - 1 - i;
        value = (value << 8) | static_cast<unsigned char>(bytes[at]);
    }
    return value;
}

// Where the fields of the ELF file header and of a section header sit, for one class.
struct ElfShape {
    bool is64;
    bool bigEndian;

    std::size_t FileHeaderSize() const { return is64 ? 64 : 52; }
    std::size_t MinSectionHeaderSize() const { return is64 ? 64 : 40; }
    std::size_t AddressWidth() const { return is64 ? 8 : 4; }

    std::uint64_t Field(std::string_view bytes, std::size_t offset, std::size_t width) const {
        return Number(bytes, offset, width, bigEndian);
    }
    std::uint64_t SectionTableOffset(std::string_view header) const {
        return Field(header, is64 ? 0x28 : 0x20, AddressWidth());
    }
    std::uint64_t SectionHeaderSize(std::string_view header) const {
        return Field(header, is64 ? 0x3A : 0x2E, 2);
    }
    std::uint64_t SectionCount(std::string_view header) const {
        return Field(header, is64 ? 0x3C : 0x30, 2);
    }
    std::uint64_t NameTableIndex(std::string_view header) const {
        return Field(header, is64 ? 0x3E : 0x32, 2);
    }
};

struct Section {
    std::uint64_t name;
    std::uint64_t type;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint64_t link;
};

Section ParseSection(const ElfShape& shape, std::string_view entry) {
    Section section{};
    section.name = shape.Field(entry, 0, 4);
    section.type = shape.Field(entry, 4, 4);
    section.offset = shape.Field(entry, shape.is64 ? 0x18 : 0x10, shape.AddressWidth());
    section.size = shape.Field(entry, shape.is64 ? 0x20 : 0x14, shape.AddressWidth());
    section.link = shape.Field(entry, shape.is64 ? 0x28 : 0x18, 4);
    return section;
}

// Needs all EI_NIDENT bytes, as it indexes them directly; the caller's checked Read refuses a
// shorter file before this runs.
ElfShape ReadShape(std::string_view ident) {
    if (ident.substr(0, SELFMAG) != std::string_view(ELFMAG, SELFMAG)) NotAnElfFile();
    const auto elfClass = static_cast<unsigned char>(ident[EI_CLASS]);
    const auto data = static_cast<unsigned char>(ident[EI_DATA]);
    if (elfClass != ELFCLASS32 && elfClass != ELFCLASS64) NotAnElfFile();
    if (data != ELFDATA2LSB && data != ELFDATA2MSB) NotAnElfFile();
    return ElfShape{elfClass == ELFCLASS64, data == ELFDATA2MSB};
}

// The section headers of the file, as read from its section header table.
class SectionTable {
public:
    explicit SectionTable(const CheckedFile& file) : file_(file) {
        shape_ = ReadShape(file.Read(0, EI_NIDENT));
        const std::string header = file.Read(0, shape_.FileHeaderSize());
        offset_ = shape_.SectionTableOffset(header);
        entrySize_ = shape_.SectionHeaderSize(header);
        if (offset_ == 0) return;  // a file without sections
        if (entrySize_ < shape_.MinSectionHeaderSize()) NotAnElfFile();
        // The first entry must lie inside the file before it is read below, whatever the section
        // count says.
        if (!file.Holds(offset_, entrySize_)) NotAnElfFile();
        // Counts too large for the header live in the first section header.
        const Section first = At(0);
        count_ = shape_.SectionCount(header);
        if (count_ == 0) count_ = first.size;
        // Dividing avoids an overflow in count times entry size, and so keeps the product in At()
        // from wrapping for indices below the count. With 400 bytes after the table's start and
        // 64-byte entries, at most 6 sections pass.
        if (count_ > (file.Size() - offset_) / entrySize_) NotAnElfFile();
        nameTableIndex_ = shape_.NameTableIndex(header);
        // SHN_XINDEX marks an index too large for the 16-bit header field; the real one is in the
        // first section header's link.
        if (nameTableIndex_ == SHN_XINDEX) nameTableIndex_ = first.link;
    }

    std::uint64_t Count() const { return count_; }

    // Does not compare the index with the count, so callers must. Entries longer than the standard
    // size are read whole and their extra bytes ignored.
    Section At(std::uint64_t index) const {
        return ParseSection(shape_, file_.Read(offset_ + index * entrySize_, entrySize_));
    }

    std::string NameTable() const {
        if (count_ == 0) return {};
        if (nameTableIndex_ >= count_) NotAnElfFile();
        const Section names = At(nameTableIndex_);
        // A SHT_NOBITS section takes up no bytes in the file, so its offset and size describe
        // nothing that could be read.
        if (names.type == SHT_NOBITS) NotAnElfFile();
        return file_.Read(names.offset, names.size);
    }

private:
    // Held by reference, so the file must outlive the table.
    const CheckedFile& file_;
    ElfShape shape_{};
    std::uint64_t offset_ = 0;
    std::uint64_t entrySize_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t nameTableIndex_ = 0;
};

// The name must start and end inside the table; without the check for a closing NUL, a cut-off
// name could pass as a match.
bool IsNamed(const std::string& names, std::uint64_t nameOffset, std::string_view wanted) {
    if (nameOffset >= names.size()) NotAnElfFile();
    const std::size_t end = names.find('\0', nameOffset);
    if (end == std::string::npos) NotAnElfFile();
    return std::string_view(names).substr(nameOffset, end - nameOffset) == wanted;
}

std::string ReadRecordSection(const CheckedFile& file) {
    const SectionTable table(file);
    const std::string names = table.NameTable();
    // Section 0 is the reserved null entry. The first section with the wanted name decides the
    // result, even if it turns out to hold no data.
    for (std::uint64_t i = 1; i < table.Count(); ++i) {
        const Section section = table.At(i);
        if (!IsNamed(names, section.name, kVersionSectionName)) continue;
        if (section.type == SHT_NOBITS) NoVersionRecord();
        return file.Read(section.offset, section.size);
    }
    NoVersionRecord();
}

constexpr std::string_view kSignature = "QVER";
constexpr std::uint64_t kLayoutVersion = 1;
constexpr std::size_t kMinHeaderSize = 24;

std::uint64_t RecordNumber(std::string_view record, std::size_t offset, std::size_t width) {
    // Checked here as well as in Number() so that a short record gives ENODATA, not ENOEXEC.
    if (offset > record.size() || width > record.size() - offset) NoVersionRecord();
    return Number(record, offset, width, false);
}

VersionNumbers SplitVersion(std::uint64_t most, std::uint64_t least) {
    // The casts keep the low 16 bits: 0x00010002 gives major 1 and minor 2.
    return {static_cast<std::uint16_t>(most >> 16), static_cast<std::uint16_t>(most),
            static_cast<std::uint16_t>(least >> 16), static_cast<std::uint16_t>(least)};
}

// Moves `at` past the NUL, ready for the next text. It may then equal the record's size, in which
// case another call finds no NUL and throws.
std::string NextText(std::string_view record, std::size_t& at) {
    const std::size_t end = record.find('\0', at);
    if (end == std::string_view::npos) NoVersionRecord();
    std::string text(record.substr(at, end - at));
    at = end + 1;
    return text;
}

VersionRecord ParseRecord(std::string_view record) {
    if (record.size() < kMinHeaderSize || record.substr(0, 4) != kSignature) NoVersionRecord();
    if (RecordNumber(record, 4, 2) != kLayoutVersion) NoVersionRecord();
    // A header longer than the minimum is accepted: the strings start where it says, and the bytes
    // between are skipped.
    std::size_t at = RecordNumber(record, 6, 2);
    if (at < kMinHeaderSize || at > record.size()) NoVersionRecord();
    VersionRecord parsed;
    parsed.fileVersion = SplitVersion(RecordNumber(record, 8, 4), RecordNumber(record, 12, 4));
    parsed.productVersion = SplitVersion(RecordNumber(record, 16, 4), RecordNumber(record, 20, 4));
    // Both calls advance the same position, so their order must match the order of the strings in
    // the record.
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
    const CheckedFile file(executable);
    return ParseRecord(ReadRecordSection(file));
}

std::string ReadFileVersion(const std::filesystem::path& executable) {
    return VersionText(ReadVersionRecord(executable).fileVersion);
}

std::string ReadFileVersion() { return ReadFileVersion(RunningExecutablePath()); }

}  // namespace quiremont
