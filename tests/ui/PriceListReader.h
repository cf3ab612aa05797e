#pragma once

#include <filesystem>
#include <utility>

#include "core/Configuration.h"
#include "platform/NumberFormat.h"
#include "ui/MainUnit.h"

namespace quiremont {

// What the program hands the main window to read its price list with, for a file of
// the test's own.
inline TMainForm::ConfigurationReader ReadingFrom(std::filesystem::path file,
                                                  NumberFormat format = {}) {
    return [file = std::move(file), format](CalculatorState& loaded) {
        LoadConfiguration(file, format, loaded);
    };
}

}  // namespace quiremont
