// The design face, added to fontconfig's fonts on the warm-up thread before the
// application object exists, as the program's start does it.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/FontConfigurationWarmUp.h"
#include "ui/DefaultFont.h"

namespace quiremont {
namespace {

bool DesignFaceInstalled() { return QFileInfo::exists(QString::fromStdString(DesignFontFile())); }

// Asks fontconfig's current configuration (the nullptr given to FcFontList) for the files of the
// family's faces; a null font set gives an empty list.
std::vector<std::string> FilesOfFamily(const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Only the file property is asked for; the nullptr ends the variadic list.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::vector<std::string> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
            // The string belongs to the pattern, so it is copied before the font set is destroyed.
            files.emplace_back(reinterpret_cast<const char*>(file));
        }
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

TEST(FontConfigurationWarmUpTest, FontconfigListsTheDesignFaceForThisProcess) {
    if (!DesignFaceInstalled()) GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
    const std::vector<std::string> files = FilesOfFamily("Tahoma");
    // Compared as whole strings: fontconfig must list the path spelled exactly as DesignFontFile()
    // gives it.
    EXPECT_NE(std::find(files.begin(), files.end(), DesignFontFile()), files.end());
}

TEST(FontConfigurationWarmUpTest, QtDrawsInTheDesignFaceWithoutRegisteringItAgain) {
    if (!DesignFaceInstalled()) GTEST_SKIP() << "Tahoma (fonts-wine) is not installed";
    EXPECT_EQ(QFontInfo(DefaultFont()).family(), "Tahoma");
    // Qt numbers application fonts from 0, so no families under id 0 means that none was
    // registered.
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(0).isEmpty())
        << "Qt registered the face as an application font of its own";
}

}  // namespace
}  // namespace quiremont

int main(int argc, char* argv[]) {
    // What the warm-up waits for: a UTF-8 locale, and no launcher's start-up id.
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("DESKTOP_STARTUP_ID");
    unsetenv("XDG_ACTIVATION_TOKEN");
    // Takes up the LC_ALL set above, so it has to follow that setenv.
    std::setlocale(LC_ALL, "");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The environment is settled by now, because setenv is not safe beside another thread's
    // getenv.
    quiremont::FontConfigurationWarmUp fontConfiguration(quiremont::DesignFontFile());
    QApplication application(argc, argv);
    fontConfiguration.Finish();
    // QApplication has already taken Qt's own options out of argv; GoogleTest parses what is left.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
