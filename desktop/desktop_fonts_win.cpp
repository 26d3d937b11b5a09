// The desktop clock's font sets and the private registration of their files.
#include "desktop_clock_win.h"

#include "../app/program_win.h"
#include "../app/paths.h"

namespace {

constexpr LOGFONTA Font(LONG height, const char (&face)[LF_FACESIZE]) {
    LOGFONTA font = {height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     CLEARTYPE_QUALITY, FIXED_PITCH, {}};
    for (int i = 0; i < LF_FACESIZE; ++i) font.lfFaceName[i] = face[i];
    return font;
}

constexpr char kBitwise[LF_FACESIZE] = "Bitwise";
constexpr char kWhiteRabbit[LF_FACESIZE] = "White Rabbit";

// The registered file, by full path: the current folder is not the
// program's folder when Windows starts it from the Run key at logon.
wchar_t currentFontPath[kPathBufferSize];

}  // namespace

const DesktopFontSet kDesktopFontSets[2] = {
    {"\\DTFont1.fnt", Font(40, kBitwise), Font(72, kBitwise)},
    {"\\DTFont2.fnt", Font(28, kWhiteRabbit), Font(54, kWhiteRabbit)},
};

const LOGFONTA* DesktopSmallFont = &kDesktopFontSets[0].small;
const LOGFONTA* DesktopLargeFont = &kDesktopFontSets[0].large;

void UnloadDesktopFont() {
    if (currentFontPath[0] != L'\0') RemoveFontResourceExW(currentFontPath, FR_PRIVATE, nullptr);
    currentFontPath[0] = L'\0';
}

bool SelectDesktopFontSet(int set) {
    UnloadDesktopFont();
    const DesktopFontSet& chosen = kDesktopFontSets[set == 0 ? 0 : 1];
    DesktopSmallFont = &chosen.small;
    DesktopLargeFont = &chosen.large;
    if (!FileBesideExecutable(chosen.file, currentFontPath, kPathBufferSize)) return false;
    return AddFontResourceExW(currentFontPath, FR_PRIVATE, nullptr) != 0;
}
