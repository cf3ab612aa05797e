#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/IniFile.h"

namespace quiremont::test {

// The headers and keys ParseIni hands on from `source` (a stream or a file's path) in
// file order: "[name]" for a header, "section/key=value" for a key, a line each.
template <typename Source>
std::string HandedKeysOf(Source&& source) {
    std::string handed;
    ParseIni(
        source,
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

// The same for a file of these bytes, read from a stream.
inline std::string HandedKeys(std::string_view bytes) {
    std::istringstream in{std::string(bytes)};
    return HandedKeysOf(in);
}

}  // namespace quiremont::test
