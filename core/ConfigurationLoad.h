#pragma once

#include <exception>
#include <filesystem>
#include <thread>

#include "core/CalculatorState.h"
#include "platform/NumberLocale.h"

namespace quiremont {

// LoadConfiguration on a thread of its own, started at once, so that a long price list
// is read while the windows are being built. Where no thread can be started the file
// is read when it is taken.
class ConfigurationLoad {
public:
    ConfigurationLoad(std::filesystem::path file, NumberLocale locale);
    ~ConfigurationLoad();
    ConfigurationLoad(const ConfigurationLoad&) = delete;
    ConfigurationLoad& operator=(const ConfigurationLoad&) = delete;

    // Waits for the load and leaves `state` as LoadConfiguration leaves a fresh state:
    // what was read moves in, then what the load threw is thrown again. Each later call
    // is LoadConfiguration itself.
    void TakeInto(CalculatorState& state);

private:
    void Load() noexcept;

    std::filesystem::path file_;
    NumberLocale locale_;
    CalculatorState loaded_;
    std::exception_ptr failure_;
    bool taken_ = false;
    std::thread thread_;
};

}  // namespace quiremont
