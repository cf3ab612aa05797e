#pragma once

#include <filesystem>

#include "platform/NumberLocale.h"
#include "ui/MessageBoxes.h"

namespace quiremont {

// The program after its application object exists, in this order: the main window is
// created, `priceList` is loaded and the window's creation handler shows it (a missing
// list is shown in the "Error" box and ends the program with status 1, before any window
// shows), the About window is created hidden,
// then the main window shows and the event loop runs until it closes. Returns the exit
// status.
int RunQuiremont(MessageBoxes& boxes, const std::filesystem::path& priceList,
                 const NumberLocale& locale);

}  // namespace quiremont
