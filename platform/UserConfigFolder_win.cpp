/*
 * Gives an empty path without looking at the environment at all.
 */
#include "platform/UserConfigFolder.h"

namespace quiremont {

std::filesystem::path UserConfigFolder() { return {}; }

}  // namespace quiremont
