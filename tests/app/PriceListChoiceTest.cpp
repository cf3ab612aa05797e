// Which price list the program reads: the author's own under their settings folder, or
// the one beside the executable.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/PriceListChoice.h"
#include "core/Configuration.h"
#include "core/Errors.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

using test::TempDir;

// Every kind of file system entry in the own list's place, and in the folders above it.
TEST(ChoosePriceList, ReadsTheAuthorsOwnListWhenThereIsOneAndTheProgramsOtherwise) {
    namespace fs = std::filesystem;
    enum class Own {
        File,
        Nothing,
        Folder,
        LinkToFile,
        LinkToNothing,
        EmptyFile,
        UnreadableFile,
        Fifo,
        LinkToDevice,
        LinkToFolder,
        LinkToItself,
        FileForItsFolder,
        FolderThatCannotBeLookedInto,
    };
    struct Case {
        const char* what;
        Own own;
        bool chosen;  // the own list, or else the one beside the program
    } const cases[] = {
        {"an own list", Own::File, true},
        {"an empty own list, which fails as any empty list does", Own::EmptyFile, true},
        {"an own list that cannot be read, which fails as the system's would",
         Own::UnreadableFile, true},
        {"an own list through a link", Own::LinkToFile, true},
        {"a pipe, which reads as an unreadable list", Own::Fifo, true},
        {"a link to a device, which reads as an unreadable list", Own::LinkToDevice, true},
        {"no own list", Own::Nothing, false},
        {"a folder in the own list's place", Own::Folder, false},
        {"a link to a folder", Own::LinkToFolder, false},
        {"a link to an own list that is gone", Own::LinkToNothing, false},
        {"a link to itself", Own::LinkToItself, false},
        {"a file in place of the folder of the own list", Own::FileForItsFolder, false},
        // Whoever may look into any folder (root) finds the list there after all.
        {"an own list in a folder that may not be looked into", Own::FolderThatCannotBeLookedInto,
         false},
    };
    for (const Case& c : cases) {
        TempDir scratch;
        const auto config = scratch.Path() / "config";
        const auto own = config / "quiremont" / "quiremont.ini";
        fs::create_directories(own.parent_path());
        const auto beside = scratch.Write("beside.ini", "[General]\n");
        bool chosen = c.chosen;
        switch (c.own) {
            case Own::File: scratch.Write("config/quiremont/quiremont.ini", "[General]\n"); break;
            case Own::EmptyFile: scratch.Write("config/quiremont/quiremont.ini", ""); break;
            case Own::UnreadableFile:
                scratch.Write("config/quiremont/quiremont.ini", "[General]\n");
                fs::permissions(own, fs::perms::none);
                break;
            case Own::Nothing: break;
            case Own::Folder: fs::create_directory(own); break;
            case Own::LinkToFile: fs::create_symlink(beside, own); break;
            case Own::LinkToNothing: fs::create_symlink(scratch.Path() / "gone.ini", own); break;
            case Own::Fifo: ASSERT_EQ(mkfifo(own.c_str(), 0600), 0); break;
            case Own::LinkToDevice: fs::create_symlink("/dev/null", own); break;
            case Own::LinkToFolder: fs::create_directory_symlink(scratch.Path(), own); break;
            case Own::LinkToItself: fs::create_symlink(own, own); break;
            case Own::FileForItsFolder:
                fs::remove(own.parent_path());
                scratch.Write("config/quiremont", "[General]\n");
                break;
            case Own::FolderThatCannotBeLookedInto:
                scratch.Write("config/quiremont/quiremont.ini", "[General]\n");
                fs::permissions(own.parent_path(), fs::perms::none);
                chosen = access(own.c_str(), F_OK) == 0;
                break;
        }
        EXPECT_EQ(ChoosePriceList(config, beside), chosen ? own : beside) << c.what;
        // What is chosen, the loader reads; what is not, it would call missing.
        CalculatorState state;
        bool missing = false;
        try {
            LoadConfiguration(own, {}, state);
        } catch (const PriceListMissing&) {
            missing = true;
        } catch (const RangeError&) {
        }
        EXPECT_EQ(missing, !chosen) << c.what;
        fs::permissions(own.parent_path(), fs::perms::owner_all);
    }
}

// Without a settings folder of its own (HOME and XDG_CONFIG_HOME unset or relative: cron,
// a systemd unit, env -i) the program reads the list beside itself, even where the folder
// it was started from holds quiremont/quiremont.ini.
TEST(ChoosePriceList, WithoutAnAbsoluteSettingsFolderReadsTheListBesideTheProgram) {
    namespace fs = std::filesystem;
    TempDir scratch;
    const auto beside = scratch.Write("beside.ini", "[General]\n");
    fs::create_directories(scratch.Path() / "quiremont");
    fs::create_directories(scratch.Path() / "config" / "quiremont");
    scratch.Write("quiremont/quiremont.ini", "[General]\n");
    scratch.Write("config/quiremont/quiremont.ini", "[General]\n");
    const auto startedFrom = fs::current_path();
    fs::current_path(scratch.Path());
    const struct {
        const char* what;
        fs::path settings;
        fs::path chosen;
    } cases[] = {
        {"no settings folder", {}, beside},
        {"a relative settings folder", "config", beside},
        {"an absolute settings folder",
         scratch.Path() / "config",
         scratch.Path() / "config" / "quiremont" / "quiremont.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(ChoosePriceList(c.settings, beside), c.chosen) << c.what;
    fs::current_path(startedFrom);
}

}  // namespace
}  // namespace quiremont
