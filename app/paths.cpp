/*
 * Joins the executable's folder with a name that brings its own leading backslash, in the caller's
 * buffer.
 */
#include "paths.h"

#include <cstring>

bool PathBesideExecutable(const char* executablePath, const char* relativeName, char* out,
                          size_t outSize) noexcept {
    if (outSize == 0) return false;
    out[0] = '\0';
    const char* lastBackslash = std::strrchr(executablePath, '\\');
    if (lastBackslash == nullptr) return false;
    const size_t folderLength = static_cast<size_t>(lastBackslash - executablePath);
    const size_t nameLength = std::strlen(relativeName);
    // The + 1 is for the terminator: "C:\app\cv.exe" (folder 6) with "\DTFont1.fnt" (12) needs 19.
    if (folderLength + nameLength + 1 > outSize) return false;
    std::memcpy(out, executablePath, folderLength);
    std::memcpy(out + folderLength, relativeName, nameLength + 1);
    return true;
}
