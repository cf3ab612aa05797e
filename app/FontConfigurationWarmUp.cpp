#include "app/FontConfigurationWarmUp.h"

#include <fontconfig/fontconfig.h>
#include <langinfo.h>
#include <strings.h>

#include <cstdlib>
#include <system_error>

namespace quiremont {
namespace {

// While its application object starts, Qt changes what the whole process shares: it
// takes a launcher's start-up id out of the environment, and under a locale that is
// not UTF-8 it switches the character type to one that is. fontconfig reads both, so
// it is read early only when Qt will change neither.
bool QtLeavesTheProcessAlone() {
    if (std::getenv("DESKTOP_STARTUP_ID") || std::getenv("XDG_ACTIVATION_TOKEN")) return false;
    const char* codeset = nl_langinfo(CODESET);
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

}  // namespace

FontConfigurationWarmUp::FontConfigurationWarmUp(std::string fontFile) {
    if (!QtLeavesTheProcessAlone()) return;  // Qt reads the configuration when it needs it
    try {
        thread_ = std::thread([fontFile = std::move(fontFile)] {
            FcInit();
            // A file that is not there is not added; nothing else to do.
            FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(fontFile.c_str()));
        });
    } catch (const std::system_error&) {
        // No thread to spare: the same.
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() { Finish(); }

void FontConfigurationWarmUp::Finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quiremont
