#pragma once

#include <filesystem>
#include <utility>

#include "core/Configuration.h"
#include "platform/NumberLocale.h"
#include "ui/MainUnit.h"

namespace quiremont {

// What the program hands the main window to read its price list with, for a file of
// the test's own.
inline TMainForm::ConfigurationReader ReadingFrom(std::filesystem::path file,
                                                  NumberLocale locale = {}) {
    return [file = std::move(file), locale](CalculatorState& loaded) {
        LoadConfiguration(file, locale, loaded);
    };
}

}  // namespace quiremont
