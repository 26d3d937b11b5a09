#pragma once
// Files that ship beside the executable.
#include <cstddef>

// Large enough for any path GetModuleFileNameA can report (32,767 characters).
constexpr size_t kPathBufferSize = 32768;

// The executable's folder followed by relativeName, whose leading backslash
// takes the place of the one before the executable's file name. Returns false,
// leaving out as an empty string, when there is no backslash or the result
// does not fit into outSize bytes.
bool PathBesideExecutable(const char* executablePath, const char* relativeName, char* out,
                          size_t outSize) noexcept;
