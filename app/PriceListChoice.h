#pragma once

#include <filesystem>

namespace quiremont {

// The price list the program reads: the author's own,
// <userConfigFolder>/quiremont/quiremont.ini, when it is there; otherwise `besideProgram`,
// the one beside the executable. "There" is the loader's own answer (PriceListIsThere), so
// that a list of one's own that cannot be read fails as the system's would; one the loader
// would call missing leaves the choice to the system's, which is then the file named when
// that is missing too. An empty or relative `userConfigFolder` (Windows, or no home)
// chooses `besideProgram`.
std::filesystem::path ChoosePriceList(const std::filesystem::path& userConfigFolder,
                                      const std::filesystem::path& besideProgram);

}  // namespace quiremont
