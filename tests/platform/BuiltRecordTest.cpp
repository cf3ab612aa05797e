// The record the build writes into this very test executable, read back as the
// program reads its own, and rewritten by binutils the way a release script would.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/ExecutablePath.h"
#include "platform/ElfVersionRecord.h"
#include "platform/SystemError.h"
#include "tests/support/CraftedElf.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::EncodeRecord;
using test::ReadWholeFile;
using test::TempDir;

// Gives the status from std::system, which is 0 when the command succeeded; the tests go on only
// then.
int RunShell(const std::string& command) { return std::system(command.c_str()); }

// Single quotes keep blanks and "$" in a path from the shell. The path must not hold a single
// quote itself.
std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// GoogleTest builds a new fixture for each test, so each has its own folder. Objcopy works on
// copies there, never on the executable that is running.
class BuiltRecord : public testing::Test {
protected:
    // copy_file throws if the target exists, so a name serves once per test.
    std::filesystem::path CopyOfThisExecutable(const std::string& name) const {
        const auto copy = folder_.Path() / name;
        std::filesystem::copy_file(RunningExecutablePath(), copy);
        return copy;
    }

    // The file comes last as the only operand, so updating, removing and stripping change that
    // copy in place.
    std::string Objcopy(const std::string& arguments, const std::filesystem::path& file) const {
        return std::string(QUIREMONT_OBJCOPY) + " " + arguments + " " + Quoted(file);
    }

    TempDir folder_;
};

TEST_F(BuiltRecord, RunningExecutableReportsTheProjectVersion) {
    // Tied to the project's version, as is the stripping test below: both texts have to change
    // with it.
    EXPECT_EQ(ReadFileVersion(), "0.5.1.0");
}

TEST_F(BuiltRecord, SectionBytesFollowTheDocumentedLayout) {
    const auto dump = folder_.Path() / "record.bin";
    // Into a copy: objcopy with no output file rewrites its input.
    const auto copy = CopyOfThisExecutable("dumped");
    ASSERT_EQ(RunShell(Objcopy("--dump-section .quiremont_version=" + Quoted(dump), copy)), 0);

    // The length is passed because the bytes contain zeros, at the first of which a plain C string
    // would end. It is 24 bytes of fixed fields plus two names of 10 bytes, each with its closing
    // zero.
    const std::string expected(
        "QVER"
        "\x01\x00"
        "\x18\x00"
        "\x05\x00\x00\x00"
        "\x00\x00\x01\x00"  // 0.5 | 1.0
        "\x00\x00\x01\x00"
        "\x00\x00\x00\x00"  // 1.0 | 0.0
        "Quiremont\0Quiremont\0",
        44);
    EXPECT_EQ(ReadWholeFile(dump), expected);
}

TEST_F(BuiltRecord, RecordCarriesProductVersionAndNames) {
    const VersionRecord record = ReadVersionRecord(RunningExecutablePath());
    EXPECT_EQ(record.productVersion, (VersionNumbers{1, 0, 0, 0}));
    EXPECT_EQ(record.fileDescription, "Quiremont");
    EXPECT_EQ(record.productName, "Quiremont");
}

TEST_F(BuiltRecord, RewrittenRecordGivesTheNewVersion) {
    const auto copy = CopyOfThisExecutable("rewritten");
    // The file version goes first and the product version second. All four file numbers differ, so
    // a swapped pair would show, and the 10 proves that a number may have two digits.
    const auto record = folder_.Write(
        "record.bin", EncodeRecord({2, 10, 3, 4}, {1, 0, 0, 0}, "Quiremont", "Quiremont"));
    ASSERT_EQ(RunShell(Objcopy("--update-section .quiremont_version=" + Quoted(record), copy)), 0);

    EXPECT_EQ(ReadFileVersion(copy), "2.10.3.4");
}

TEST_F(BuiltRecord, RemovedRecordGivesNoDataError) {
    const auto copy = CopyOfThisExecutable("removed");
    ASSERT_EQ(RunShell(Objcopy("--remove-section .quiremont_version", copy)), 0);

    try {
        ReadFileVersion(copy);
        FAIL() << "read a version from a file without a record";
    } catch (const SystemError& error) {
        // A sound executable that merely has no record gives ENODATA, while the damaged copies
        // below give ENOEXEC, so a caller can tell the two apart.
        EXPECT_EQ(error.Code(), ENODATA);
    }
}

TEST_F(BuiltRecord, StrippingKeepsTheRecord) {
    const auto copy = CopyOfThisExecutable("stripped");
    // Takes out symbols and debugging data, so finding the record must not depend on either.
    ASSERT_EQ(RunShell(Objcopy("--strip-all", copy)), 0);

    EXPECT_EQ(ReadFileVersion(copy), "0.5.1.0");
}

TEST_F(BuiltRecord, TruncatedCopiesAreRefused) {
    const std::string whole = ReadWholeFile(RunningExecutablePath());
    // 63 bytes is one short of a 64-bit ELF header. The cuts near the end matter because linkers
    // usually put the section header table last, where even one lost byte leaves it incomplete.
    // The zero and 63 are spelled as std::size_t so that the list has a single element type.
    for (const std::size_t length : {std::size_t{0}, std::size_t{63}, whole.size() / 2,
                                     whole.size() - 100, whole.size() - 1}) {
        const auto file = folder_.Write("cut", whole.substr(0, length));
        try {
            ReadFileVersion(file);
            ADD_FAILURE() << "read a version from a copy cut at " << length;
        } catch (const SystemError& error) {
            EXPECT_EQ(error.Code(), ENOEXEC) << "cut at " << length;
        }
    }
}

}  // namespace
}  // namespace quiremont
