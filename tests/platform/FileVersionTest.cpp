/*
 * Checks the reading of the version record from ELF files against small files crafted in memory,
 * so that no real executable is needed. TypicalElf gives a sound file, a table row or a loop
 * damages its bytes, and TempDir writes them to disk, since the reader takes a path. ErrorCodeOf
 * then turns the outcome into one number to compare: the code of the SystemError, or 0 when the
 * file was read. The damage is done at fixed offsets, which hold for the 64-bit little-endian
 * default of TypicalElf and for its order of sections.
 */
#include "platform/ElfVersionRecord.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "platform/SystemError.h"
#include "tests/support/CraftedElf.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::CraftedElf;
using test::CraftedSection;
using test::CraftElf;
using test::EncodeRecord;
using test::TempDir;

// File and product version differ, so a mix-up of the two shows. The broken files also rely on
// these bytes: the first 8 locate the record in a crafted file, and the size serves to cut off its
// last byte.
const std::string kRecord = EncodeRecord({2, 10, 3, 4}, {1, 0, 0, 0}, "Quiremont", "Quiremont");

// The usual shape: some code, the record, some notes; the record is section 2.
CraftedElf TypicalElf(bool is64 = true, bool bigEndian = false) {
    // The '\0' is appended as a char because a std::string built from a literal stops before the
    // terminator.
    return CraftElf({{".text", std::string(40, '\x90')},
                     {std::string(kVersionSectionName), kRecord},
                     {".comment", std::string("GCC: (Debian) 12") + '\0'}},
                    is64, bigEndian);
}

// Gives 0 when the file reads without an error, which the large-file table uses as its expected
// success. An exception of another type is not caught here and fails the calling test.
int ErrorCodeOf(const std::filesystem::path& file) {
    try {
        ReadFileVersion(file);
    } catch (const SystemError& error) {
        return error.Code();
    }
    return 0;
}

struct Shape {
    const char* name;
    bool is64;
    bool bigEndian;
};

// GoogleTest finds this overload by the type of its argument and prints the name in failures;
// without it the parameter would appear as raw bytes.
void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

class FileVersionShapes : public testing::TestWithParam<Shape> {};

// Both entry points read the same file: ReadVersionRecord for the fields, ReadFileVersion for the
// dotted text made from the file version.
TEST_P(FileVersionShapes, ReadsTheRecordOfEachElfClassAndByteOrder) {
    TempDir folder;
    const auto file = folder.Write("app", TypicalElf(GetParam().is64, GetParam().bigEndian).bytes);

    const VersionRecord record = ReadVersionRecord(file);

    EXPECT_EQ(record.fileVersion, (VersionNumbers{2, 10, 3, 4}));
    EXPECT_EQ(record.productVersion, (VersionNumbers{1, 0, 0, 0}));
    EXPECT_EQ(record.fileDescription, "Quiremont");
    EXPECT_EQ(record.productName, "Quiremont");
    EXPECT_EQ(ReadFileVersion(file), "2.10.3.4");
}

INSTANTIATE_TEST_SUITE_P(AllShapes, FileVersionShapes,
                         testing::Values(Shape{"Elf64Little", true, false},
                                         Shape{"Elf64Big", true, true},
                                         Shape{"Elf32Little", false, false},
                                         Shape{"Elf32Big", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileVersionText, UsesTheFileVersionNotTheProductVersionWithFullSixteenBitHalves) {
    TempDir folder;
    // The numbers are picked to expose wrong decoding: 65535 would come out as -1 if taken as
    // signed 16 bits, and 258 is 0x0102, which swapped bytes would turn into 513.
    const auto record = EncodeRecord({65535, 0, 258, 1}, {9, 9, 9, 9}, "", "");
    const auto file =
        folder.Write("app", CraftElf({{std::string(kVersionSectionName), record}}).bytes);

    EXPECT_EQ(ReadFileVersion(file), "65535.0.258.1");
}

TEST(FileVersionText, FindsTheRecordAmongManySections) {
    // With the null section at index 0, the record gets index 301, so an index or count kept in
    // one byte would miss it.
    std::vector<CraftedSection> sections(300, CraftedSection{".note.x", "abc"});
    sections.push_back({std::string(kVersionSectionName), kRecord});
    TempDir folder;
    const auto file = folder.Write("app", CraftElf(sections).bytes);

    EXPECT_EQ(ReadFileVersion(file), "2.10.3.4");
}

TEST(FileVersionText, TakesOnlyTheSectionOfTheWholeName) {
    // Sections named ".quiremont_version.old" and ".quiremont_versio" come first, each with an
    // older record: a name matches whole, not by its beginning.
    const std::string name(kVersionSectionName);
    const auto older = EncodeRecord({1, 0, 0, 0}, {1, 0, 0, 0}, "Quiremont", "Quiremont");
    TempDir folder;
    // The longer name catches a comparison that stops at the end of the wanted name, the shorter
    // one a comparison that stops at the end of the section's name. The right section comes last,
    // so taking the first near match fails.
    const auto file = folder.Write("app", CraftElf({{name + ".old", older},
                                                    {name.substr(0, name.size() - 1), older},
                                                    {name, kRecord}})
                                              .bytes);

    EXPECT_EQ(ReadFileVersion(file), "2.10.3.4");
}

// Offsets of the 64-bit little-endian fields that the table below breaks.
constexpr std::uint64_t kSectionTableOffsetField = 0x28;
// This offset and the next two count from the start of the file, in the ELF header; each of these
// fields is 2 bytes wide.
constexpr std::uint64_t kSectionHeaderSizeField = 0x3A;
constexpr std::uint64_t kSectionCountField = 0x3C;
constexpr std::uint64_t kNameTableIndexField = 0x3E;
// From here on the offsets count from the start of one section header and must be added to
// EntryOffset of that section.
constexpr std::uint64_t kNameField = 0x00;
constexpr std::uint64_t kTypeField = 0x04;
constexpr std::uint64_t kOffsetField = 0x18;
constexpr std::uint64_t kSizeField = 0x20;
// Section indices include the null section at 0, so the sections of TypicalElf are .text 1, the
// record 2 and .comment 3, with the name table after them at 4. A section added to TypicalElf
// shifts these.
constexpr std::size_t kRecordSection = 2;
constexpr std::size_t kNameTableSection = 4;

// Searches for the signature, the 2-byte layout version at +4 and the 2-byte header size at +6
// together. It must run before any of them is changed, because afterwards the search finds nothing
// and gives npos.
std::uint64_t RecordOffset(const CraftedElf& elf) { return elf.bytes.find(kRecord.substr(0, 8)); }

struct BrokenFile {
    const char* what;
    // Changes a fresh TypicalElf in place, or replaces its bytes altogether.
    std::function<void(CraftedElf&)> breakIt;
    int expectedCode;
};

// The rows come in two groups. Down to the record size that wraps around, the ELF structure itself
// does not hold together and ENOEXEC is expected; from "no sections at all" on, the structure can
// be followed but yields no usable record, which is ENODATA.
const BrokenFile kBrokenFiles[] = {
    {"an empty file", [](CraftedElf& e) { e.bytes.clear(); }, ENOEXEC},
    {"a text file", [](CraftedElf& e) { e.bytes = "#!/bin/sh\necho hello\n"; }, ENOEXEC},
    {"a file cut inside its header", [](CraftedElf& e) { e.bytes.resize(40); }, ENOEXEC},
    {"a file cut inside its section table",
     [](CraftedElf& e) { e.bytes.resize(e.EntryOffset(3) + 10); }, ENOEXEC},
    {"a file cut one byte short", [](CraftedElf& e) { e.bytes.pop_back(); }, ENOEXEC},
    {"an unknown ELF class", [](CraftedElf& e) { e.bytes[EI_CLASS] = 7; }, ENOEXEC},
    {"an unknown byte order", [](CraftedElf& e) { e.bytes[EI_DATA] = 0; }, ENOEXEC},
    {"a section table past the end",
     [](CraftedElf& e) { e.Put(kSectionTableOffsetField, 8, e.bytes.size() + 64); }, ENOEXEC},
    {"a section table offset near 2^64",
     [](CraftedElf& e) { e.Put(kSectionTableOffsetField, 8, ~std::uint64_t{0} - 8); }, ENOEXEC},
    {"a zero section header size", [](CraftedElf& e) { e.Put(kSectionHeaderSizeField, 2, 0); },
     ENOEXEC},
    {"a section header size too small for its fields",
     [](CraftedElf& e) { e.Put(kSectionHeaderSizeField, 2, 16); }, ENOEXEC},
    {"more sections than the file holds",
     [](CraftedElf& e) { e.Put(kSectionCountField, 2, 0xFFFE); }, ENOEXEC},
    {"a huge extended section count",
     [](CraftedElf& e) {
         // In ELF a section count of 0 in the header means that the real count is in the size
         // field of section 0, so both fields have to be set for the huge count to be seen.
         e.Put(kSectionCountField, 2, 0);
         e.Put(e.EntryOffset(0) + kSizeField, 8, ~std::uint64_t{0});
     },
     ENOEXEC},
    {"a name table index past the table", [](CraftedElf& e) { e.Put(kNameTableIndexField, 2, 9); },
     ENOEXEC},
    {"an extended name table index past the table",
     [](CraftedElf& e) {
         // SHN_XINDEX sends the reader to the link field of section 0, at 0x28 in its header, for
         // the real index of the name table.
         e.Put(kNameTableIndexField, 2, SHN_XINDEX);
         e.Put(e.EntryOffset(0) + 0x28, 4, 0xFFFFFFFF);
     },
     ENOEXEC},
    {"a name table larger than the file",
     [](CraftedElf& e) { e.Put(e.EntryOffset(kNameTableSection) + kSizeField, 8, 1 << 30); },
     ENOEXEC},
    {"a section name outside the name table",
     [](CraftedElf& e) { e.Put(e.EntryOffset(kRecordSection) + kNameField, 4, 5000); }, ENOEXEC},
    {"a record offset past the end",
     [](CraftedElf& e) { e.Put(e.EntryOffset(kRecordSection) + kOffsetField, 8, 1ULL << 40); },
     ENOEXEC},
    {"a record size that wraps around",
     [](CraftedElf& e) {
         // The size is 2^64 - 17, so offset + size overflows to offset - 17, which lies inside the
         // file. A bounds check that simply adds the two would let it pass.
         e.Put(e.EntryOffset(kRecordSection) + kSizeField, 8, ~std::uint64_t{0} - 16);
     },
     ENOEXEC},
    {"no sections at all", [](CraftedElf& e) { e.Put(kSectionTableOffsetField, 8, 0); }, ENODATA},
    {"no record section",
     [](CraftedElf& e) {
         e.bytes = CraftElf({{".text", "code"}, {".data", "data"}}).bytes;
     },
     ENODATA},
    {"a record under a name that only begins with the record's",
     [](CraftedElf& e) {
         e.bytes =
             CraftElf({{".text", "code"}, {std::string(kVersionSectionName) + "2", kRecord}}).bytes;
     },
     ENODATA},
    {"a record section with no bytes in the file",
     [](CraftedElf& e) { e.Put(e.EntryOffset(kRecordSection) + kTypeField, 4, SHT_NOBITS); },
     ENODATA},
    {"a wrong signature", [](CraftedElf& e) { e.bytes[RecordOffset(e)] = 'X'; }, ENODATA},
    {"a record shorter than its header",
     [](CraftedElf& e) { e.Put(e.EntryOffset(kRecordSection) + kSizeField, 8, 20); }, ENODATA},
    {"an unknown layout version", [](CraftedElf& e) { e.Put(RecordOffset(e) + 4, 2, 2); }, ENODATA},
    {"a header size past the record", [](CraftedElf& e) { e.Put(RecordOffset(e) + 6, 2, 999); },
     ENODATA},
    {"a header size below the fixed fields",
     [](CraftedElf& e) { e.Put(RecordOffset(e) + 6, 2, 8); }, ENODATA},
    {"unterminated strings",
     [](CraftedElf& e) {
         // The section ends one byte early, so the last string loses its terminator while the byte
         // itself is still in the file; reading on past the section would find it.
         e.Put(e.EntryOffset(kRecordSection) + kSizeField, 8, kRecord.size() - 1);
     },
     ENODATA},
};

TEST(FileVersionErrors, EachBrokenFileGivesItsSystemError) {
    TempDir folder;
    for (const auto& broken : kBrokenFiles) {
        // Each row starts from an undamaged file, so that the damage of one row cannot cause the
        // error of the next.
        CraftedElf elf = TypicalElf();
        broken.breakIt(elf);
        const auto file = folder.Write("app", elf.bytes);
        EXPECT_EQ(ErrorCodeOf(file), broken.expectedCode) << broken.what;
    }
}

// Sparse files, so that their size costs no disk: libelf sizes its tables by the count of
// sections that the file claims and can hold.
struct LargeFile {
    const char* what;
    std::uintmax_t size;
    // 0 leaves the count in the ELF header as it is; another value is stored through section 0.
    std::uint64_t extendedSectionCount;
    int expectedCode;
};

// The limit itself is still accepted, one byte more is not. In the last row the claimed headers,
// 64 bytes each, take 2 * kLargestExecutable bytes, which the file of four times the limit can
// hold, so the claim is not refuted by the file's size.
const LargeFile kLargeFiles[] = {
    {"padded to the largest size read", kLargestExecutable, 0, 0},
    {"one byte larger", kLargestExecutable + 1, 0, EFBIG},
    {"claiming millions of sections", 4 * kLargestExecutable, kLargestExecutable / 32, EFBIG},
};

TEST(FileVersionErrors, FilesLargerThanAnyExecutableAreRefused) {
    TempDir folder;
    for (const auto& large : kLargeFiles) {
        CraftedElf elf = TypicalElf();
        if (large.extendedSectionCount != 0) {
            elf.Put(kSectionCountField, 2, 0);
            elf.Put(elf.EntryOffset(0) + kSizeField, 8, large.extendedSectionCount);
        }
        const auto file = folder.Write("app", elf.bytes);
        // Growing the file after writing appends zeros behind the ELF data, so the offsets inside
        // it stay valid.
        std::filesystem::resize_file(file, large.size);
        EXPECT_EQ(ErrorCodeOf(file), large.expectedCode) << large.what;
    }
}

TEST(FileVersionErrors, MessageIsTheSystemErrorTextOfTheCode) {
    TempDir folder;
    const auto file = folder.Write("app", CraftElf({{".text", "code"}}).bytes);
    try {
        ReadFileVersion(file);
        FAIL() << "no error for a file without a record";
    } catch (const SystemError& error) {
        // The text pins the Linux number of ENODATA, 61, and the C library's English message for
        // it.
        EXPECT_STREQ(error.what(), "System Error.  Code: 61.\nNo data available");
    }
}

TEST(FileVersionErrors, FilesThatCannotBeReadAsFilesGiveTheirOwnCodes) {
    TempDir folder;
    const auto fifo = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    EXPECT_EQ(ErrorCodeOf(folder.Path() / "missing"), ENOENT);
    EXPECT_EQ(ErrorCodeOf(folder.Path()), ENOEXEC);
    // Opening a FIFO for reading waits for a writer; the reader must not.
    EXPECT_EQ(ErrorCodeOf(fifo), ENOEXEC);
}

TEST(FileVersionErrors, EveryTruncationIsRefusedCleanly) {
    TempDir folder;
    const std::string whole = TypicalElf().bytes;
    // Starts with the empty file and stops one byte short of the whole, which would read without
    // an error.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const auto file = folder.Write("app", whole.substr(0, length));
        EXPECT_EQ(ErrorCodeOf(file), ENOEXEC) << "cut at " << length;
    }
}

// Success is allowed as well as SystemError, since a changed byte in .text, or one that already
// had the value, need not harm the record. What must not happen is another exception, such as one
// from a string or allocation given a wild size.
TEST(FileVersionErrors, NoSingleByteChangeEscapesAsAnythingButASystemError) {
    TempDir folder;
    const std::string whole = TypicalElf().bytes;
    for (std::size_t at = 0; at < whole.size(); ++at) {
        // Zero, the largest positive signed byte and all bits set push a size, offset or index
        // field towards its extremes.
        for (const char value : {'\x00', '\x7F', '\xFF'}) {
            std::string changed = whole;
            changed[at] = value;
            const auto file = folder.Write("app", changed);
            try {
                ReadVersionRecord(file);
            } catch (const SystemError&) {
            } catch (const std::exception& error) {
                ADD_FAILURE() << "byte " << at << " = " << int(value) << ": " << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace quiremont
