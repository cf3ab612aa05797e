#pragma once

#include <sstream>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace quiremont::test {

// The headers and keys of a file of these bytes in file order, as ParseIni's handlers
// see them: "[name]" for a header, "section/key=value" for a key, a line each.
inline std::string HandedKeys(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    std::string handed;
    ParseIni(
        in,
        [&](std::string_view section, std::string_view key, std::string_view value) {
            handed +=
                std::string(section) + "/" + std::string(key) + "=" + std::string(value) + "\n";
            return true;
        },
        [&](std::string_view section) {
            handed += "[" + std::string(section) + "]\n";
            return true;
        });
    return handed;
}

}  // namespace quiremont::test
