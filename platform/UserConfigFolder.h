#pragma once

#include <filesystem>

namespace quiremont {

// The folder that holds the user's own settings, where the platform has one apart from
// the program's:
//   - Linux: $XDG_CONFIG_HOME, or $HOME/.config when XDG_CONFIG_HOME is unset or empty
//     (the XDG Base Directory rule, which also has a relative XDG_CONFIG_HOME ignored,
//     as if unset). Empty when the rule leads to no absolute folder: HOME unset, empty
//     or relative as well.
//   - Windows: empty; a Windows program keeps its settings beside itself.
// Only the environment is read; the folder need not exist.
std::filesystem::path UserConfigFolder();

}  // namespace quiremont
