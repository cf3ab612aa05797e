#pragma once

#include <QTabWidget>

#include <stdexcept>

#include "core/CalculatorState.h"
#include "core/Configuration.h"
#include "platform/NumberLocale.h"
#include "tests/support/FakeMessageBoxes.h"
#include "ui/MainUnit.h"

namespace quiremont::test {

// The main window on the sample price list, created and shown as at start-up.
struct ShownMainWindow {
    ShownMainWindow() {
        LoadConfiguration(QUIREMONT_SAMPLE_PRICE_LIST, {}, state);
        window.FormCreate();
        window.show();
    }

    QTabWidget& Pages() {
        auto* pages = window.findChild<QTabWidget*>();
        if (pages == nullptr) throw std::runtime_error("the main window has no pages");
        return *pages;
    }

    FakeMessageBoxes boxes;
    CalculatorState state;
    TMainForm window{state, NumberLocale{}, boxes};
};

}  // namespace quiremont::test
