/*
 * Takes the first absolute folder that two environment variables offer, in order; an unset, empty
 * or relative value falls through to the next step.
 */
#include "platform/UserConfigFolder.h"

#include <cstdlib>

namespace quiremont {
namespace {

std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return {};
    std::filesystem::path folder(value);
    // An empty value makes an empty path, which is not absolute either.
    return folder.is_absolute() ? folder : std::filesystem::path();
}

}  // namespace

std::filesystem::path UserConfigFolder() {
    if (auto folder = AbsoluteFromEnvironment("XDG_CONFIG_HOME"); !folder.empty()) return folder;
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / ".config";
    return {};
}

}  // namespace quiremont
