#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/ProcessSetup.h"

namespace quiremont {
namespace {

// A desktop session names its bus: the variable, or the bus socket in the runtime folder.
void KeepQtFromLaunchingASessionBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

void SetUpProcess() {
    std::signal(SIGPIPE, SIG_IGN);
    KeepQtFromLaunchingASessionBus();
}

}  // namespace quiremont
