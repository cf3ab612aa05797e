#pragma once

#include <stdexcept>
#include <string>

namespace quiremont {

// An operating-system call failed. The text gives the code and the system's own
// message: "System Error.  Code: <n>." followed by a line break and the message.
// The code is an errno value on Linux, a Windows error code (GetLastError) on Windows.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(int code);
    int Code() const { return code_; }

private:
    int code_;
};

// A file could not be opened for reading; the text names the file and the reason, given
// as an errno value (the C library's, on both platforms) or as text.
class FileOpenError : public std::runtime_error {
public:
    FileOpenError(const std::string& fileName, int code);
    FileOpenError(const std::string& fileName, const std::string& reason);
};

}  // namespace quiremont
