/*
 * Reads the price list on a worker thread into loaded_ and failure_. TakeInto reads the two only
 * after the join, so they need no lock.
 */
#include "core/ConfigurationLoad.h"

#include <system_error>
#include <utility>

#include "core/Configuration.h"

namespace quiremont {

ConfigurationLoad::ConfigurationLoad(std::filesystem::path file, NumberLocale locale)
    : file_(std::move(file)), locale_(std::move(locale)) {
    try {
        thread_ = std::thread([this] { Load(); });
    } catch (const std::system_error&) {
        // Out of threads: TakeInto reads the file itself.
    }
}

ConfigurationLoad::~ConfigurationLoad() {
    if (thread_.joinable()) thread_.join();
}

void ConfigurationLoad::Load() noexcept {
    try {
        LoadConfiguration(file_, locale_, loaded_);
    } catch (...) {
        // Kept for TakeInto: an exception that left this noexcept function would end the program.
        failure_ = std::current_exception();
    }
}

void ConfigurationLoad::TakeInto(CalculatorState& state) {
    if (taken_) {
        LoadConfiguration(file_, locale_, state);  // read again, as the first time
        return;
    }
    taken_ = true;
    if (thread_.joinable()) {
        thread_.join();
    } else {
        Load();
    }
    // Moved before the rethrow, so that a list with a negative count still hands over its counts
    // and PriceDate.
    state.Prices = std::move(loaded_.Prices);
    state.LuluIndex = loaded_.LuluIndex;
    if (failure_) std::rethrow_exception(failure_);
}

}  // namespace quiremont
