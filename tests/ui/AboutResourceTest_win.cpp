// The About window on Windows: its title takes the version from the executable's
// VERSIONINFO resource, and a copy stripped of its resources
// (tests/ui/CMakeLists.txt) gives the system error with Windows' code.

#include <windows.h>

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/ExecutablePath.h"
#include "platform/SystemError.h"
#include "tests/support/TempDir.h"
#include "ui/AboutUnit.h"

namespace quiremont {
namespace {

class AboutResource : public testing::Test {
protected:
    AboutResource() : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder_.Path());
        folder_.Write("Project1.ico", test::ReadWholeFile(QUIREMONT_ICON_FILE));
    }
    ~AboutResource() override { std::filesystem::current_path(saved_); }

    QString Title() const { return form_.findChild<QLabel*>("Label1")->text(); }
    bool HasPicture() const { return !form_.findChild<QLabel*>("Image1")->pixmap().isNull(); }

    test::TempDir folder_;
    TAboutForm form_;

private:
    std::filesystem::path saved_;
};

TEST_F(AboutResource, TitleShowsTheFileVersionOfTheResource) {
    form_.FormCreate();
    EXPECT_EQ(Title(), "Quiremont v2.10.3.4");
    EXPECT_TRUE(HasPicture());
}

TEST_F(AboutResource, WithoutTheResourceTheTitleKeepsItsDesignTextAndTheErrorHasItsCode) {
    const auto copy = RunningExecutablePath().parent_path() / "about_without_resource.exe";
    try {
        form_.FormCreate(copy);
        FAIL() << "no error without a version resource";
    } catch (const SystemError& error) {
        EXPECT_EQ(error.Code(), ERROR_RESOURCE_DATA_NOT_FOUND);
        EXPECT_EQ(std::string(error.what()).rfind("System Error.  Code: 1812.\n", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(Title(), "Quiremont v0.5.1.0");
    EXPECT_FALSE(HasPicture());
}

// The program ships Qt's DLLs, so the window names Qt and its licence; in Windows' own
// Tahoma it shows whole, under the notice and above the button bar.
TEST(AboutQtLicence, QtAndItsLicenceShowWholeUnderTheNotice) {
    TAboutForm form;
    form.show();  // captions are fitted as the window shows
    const auto* line = form.findChild<QLabel*>("Label4");
    const auto* notice = form.findChild<QLabel*>("Label3");
    const auto* bar = form.findChild<QWidget*>("Panel2");
    ASSERT_TRUE(line && notice && bar);
    EXPECT_TRUE(line->text().contains("Qt")) << line->text().toStdString();
    EXPECT_TRUE(line->text().contains("GNU LGPL v3")) << line->text().toStdString();
    EXPECT_GT(line->y(), notice->geometry().bottom());
    EXPECT_LE(line->geometry().bottom(), bar->y());
    const QFontMetrics metrics(line->font());
    EXPECT_LE(metrics.horizontalAdvance(line->text()), line->width());
    EXPECT_LE(metrics.height(), line->height());
}

}  // namespace
}  // namespace quiremont
