// Which price list the program reads: the author's own under their settings folder, or
// the one beside the executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/PriceListChoice.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::TempDir;

TEST(ChoosePriceList, ReadsTheAuthorsOwnListWhenThereIsOneAndTheProgramsOtherwise) {
    enum class Own { File, Nothing, Folder, LinkToFile, LinkToNothing, EmptyFile };
    struct Case {
        const char* what;
        Own own;
        bool chosen;  // the own list, or else the one beside the program
    } const cases[] = {
        {"an own list", Own::File, true},
        {"an empty own list, which fails as any empty list does", Own::EmptyFile, true},
        {"an own list through a link", Own::LinkToFile, true},
        {"no own list", Own::Nothing, false},
        {"a folder in the own list's place", Own::Folder, false},
        {"a link to an own list that is gone", Own::LinkToNothing, false},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        const auto config = scratch.Path() / "config";
        const auto own = config / "quiremont" / "quiremont.ini";
        std::filesystem::create_directories(own.parent_path());
        const auto beside = scratch.Write("beside.ini", "[General]\n");
        switch (c.own) {
            case Own::File: scratch.Write("config/quiremont/quiremont.ini", "[General]\n"); break;
            case Own::EmptyFile: scratch.Write("config/quiremont/quiremont.ini", ""); break;
            case Own::Nothing: break;
            case Own::Folder: std::filesystem::create_directory(own); break;
            case Own::LinkToFile: std::filesystem::create_symlink(beside, own); break;
            case Own::LinkToNothing:
                std::filesystem::create_symlink(scratch.Path() / "gone.ini", own);
                break;
        }
        EXPECT_EQ(ChoosePriceList(config, beside), c.chosen ? own : beside) << c.what;
    }
}

TEST(ChoosePriceList, WithoutASettingsFolderReadsTheListBesideTheProgram) {
    TempDir scratch;
    const auto beside = scratch.Path() / "quiremont.ini";
    EXPECT_EQ(ChoosePriceList({}, beside), beside);
}

}  // namespace
}  // namespace quiremont
