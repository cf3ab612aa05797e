#include "app/PriceListChoice.h"

#include <system_error>

namespace quiremont {

std::filesystem::path ChoosePriceList(const std::filesystem::path& userConfigFolder,
                                      const std::filesystem::path& besideProgram) {
    if (userConfigFolder.empty()) return besideProgram;
    auto own = userConfigFolder / "quiremont" / "quiremont.ini";
    std::error_code cannotLook;
    const auto status = std::filesystem::status(own, cannotLook);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) return own;
    return besideProgram;
}

}  // namespace quiremont
