#pragma once
// Files that ship beside the executable.
#include <cstddef>

// Large enough for any path GetModuleFileName can report (32,767 characters).
constexpr size_t kPathBufferSize = 32768;

// The executable's folder followed by relativeName (plain ASCII, such as
// "\male\one.wav"), whose leading backslash takes the place of the one
// before the executable's file name. Returns false, leaving out as an empty
// string, when there is no backslash or the result does not fit into outSize
// characters. Char is char for a code-page path, a 16-bit unit for a wide one:
// only the wide path names a folder outside the ANSI code page.
template <typename Char>
bool PathBesideExecutable(const Char* executablePath, const char* relativeName, Char* out,
                          size_t outSize) noexcept {
    if (outSize == 0) return false;
    out[0] = 0;
    size_t folderLength = 0;
    bool found = false;
    for (size_t i = 0; executablePath[i] != 0; ++i)
        if (executablePath[i] == static_cast<Char>('\\')) {
            folderLength = i;
            found = true;
        }
    if (!found) return false;
    size_t nameLength = 0;
    while (relativeName[nameLength] != '\0') ++nameLength;
    if (folderLength + nameLength + 1 > outSize) return false;
    for (size_t i = 0; i < folderLength; ++i) out[i] = executablePath[i];
    for (size_t i = 0; i <= nameLength; ++i) out[folderLength + i] = static_cast<Char>(relativeName[i]);
    return true;
}
