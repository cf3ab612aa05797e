#include "app/PriceListChoice.h"

#include "core/Configuration.h"

namespace quiremont {

std::filesystem::path ChoosePriceList(const std::filesystem::path& userConfigFolder,
                                      const std::filesystem::path& besideProgram) {
    // A relative own list would be looked for in whatever folder the program was started
    // from.
    if (!userConfigFolder.is_absolute()) return besideProgram;
    auto own = userConfigFolder / "quiremont" / "quiremont.ini";
    return PriceListIsThere(own) ? own : besideProgram;
}

}  // namespace quiremont
