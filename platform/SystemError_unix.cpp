#include "platform/SystemError.h"

#include <system_error>

namespace quiremont {
namespace {

std::string SystemMessage(int code) { return std::generic_category().message(code); }

}  // namespace

SystemError::SystemError(int code)
    : std::runtime_error("System Error.  Code: " + std::to_string(code) + ".\n" +
                         SystemMessage(code)),
      code_(code) {}

FileOpenError::FileOpenError(const std::string& fileName, int code)
    : FileOpenError(fileName, SystemMessage(code)) {}

FileOpenError::FileOpenError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("Cannot open file \"" + fileName + "\". " + reason) {}

}  // namespace quiremont
