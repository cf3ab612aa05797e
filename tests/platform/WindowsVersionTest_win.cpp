// The executable's path and its version resource, read by the Win32 API: this test
// executable carries the resource (tests/platform/CMakeLists.txt), and a copy of it
// without one lies beside it.

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ExecutablePath.h"
#include "platform/FileVersion.h"
#include "platform/SystemError.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

TEST(WindowsExecutablePath, IsThisTestExecutable) {
    const auto path = RunningExecutablePath();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.filename(), "windows_platform_tests.exe");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// Windows says a path was cut by filling the buffer with it, so a path as long as the
// buffer or longer must come out whole all the same: the price list beside a program
// whose folder's path is 260 characters or more is found.
TEST(WindowsExecutablePath, IsWholeWhenItDoesNotFitTheFirstBuffer) {
    const std::wstring whole = RunningExecutablePath().native();
    ASSERT_GT(whole.size(), 4u);
    for (const std::size_t firstSize :
         {std::size_t{1}, std::size_t{2}, whole.size() / 2, whole.size() - 1, whole.size(),
          whole.size() + 1, whole.size() + 2}) {
        EXPECT_EQ(RunningExecutablePath(firstSize).native(), whole) << "first buffer " << firstSize;
    }
}

TEST(WindowsFileVersion, IsTheFileVersionOfTheResource) {
    // The product version (1.0.0.0) is in the resource too, and not shown.
    EXPECT_EQ(ReadFileVersion(), "2.10.3.4");
}

TEST(WindowsFileVersion, AFileWithoutTheResourceIsASystemErrorWithWindowsCodeAndText) {
    const auto copy = RunningExecutablePath().parent_path() / "without_version_resource.exe";
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    try {
        ReadFileVersion(copy);
        FAIL() << "read a version from a file without one";
    } catch (const SystemError& error) {
        // "The specified image file did not contain a resource section."
        EXPECT_EQ(error.Code(), ERROR_RESOURCE_DATA_NOT_FOUND);
        const std::string code = "System Error.  Code: 1812.\n";
        EXPECT_THAT(error.what(), StartsWith(code));
        // FormatMessageW's text, without the line break Windows ends it with.
        EXPECT_THAT(error.what(), Not(EndsWith("\n")));
        EXPECT_GT(std::string(error.what()).size(), code.size() + 10) << error.what();
    }
}

TEST(WindowsFileVersion, AMissingFileIsASystemErrorWithItsCode) {
    const test::TempDir folder;
    try {
        ReadFileVersion(folder.Path() / "absent.exe");
        FAIL() << "read a version from no file";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.Code(), ERROR_FILE_NOT_FOUND);
        EXPECT_THAT(error.what(), StartsWith("System Error.  Code: 2.\n"));
    }
}

TEST(WindowsSystemError, CarriesFormatMessagesText) {
    const SystemError error(ERROR_ACCESS_DENIED);
    EXPECT_EQ(error.Code(), 5);
    EXPECT_THAT(error.what(), StartsWith("System Error.  Code: 5.\n"));
    EXPECT_THAT(error.what(), HasSubstr("ccess"));  // "Access is denied." in English
}

}  // namespace
}  // namespace quiremont
