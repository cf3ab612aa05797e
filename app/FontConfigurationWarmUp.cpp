#include "app/FontConfigurationWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace quiremont {

FontConfigurationWarmUp::FontConfigurationWarmUp() {
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself when it first needs it.
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp() { Finish(); }

void FontConfigurationWarmUp::Finish() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace quiremont
