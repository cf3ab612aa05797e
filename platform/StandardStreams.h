#pragma once

#include <filesystem>

namespace quiremont {

// Standard input and output as a command-line program needs them:
//   - Linux: they carry bytes as they are already; nothing to do.
//   - Windows: their C runtime text mode would turn "\n" into "\r\n" on the way out and
//     stop reading at a Ctrl+Z, so both are put in binary mode.
void UseBinaryStandardStreams();

// Whether standard output is the file at `file` under any of its names (on Linux the
// same device and inode, on Windows the same volume and file index). False when either
// cannot be looked at.
bool StandardOutputIsFile(const std::filesystem::path& file);

}  // namespace quiremont
