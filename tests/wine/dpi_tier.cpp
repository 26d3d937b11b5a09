// The program at the display scaling of its Wine prefix: CV_DPI is the DPI
// that the prefix was booted with (LogPixels), and the same checks run at
// every DPI of the table in cmake/windows.cmake. Every size is compared with
// its 96-DPI counterpart, scaled.
// This file holds what the prefix and the shipped program declare; beside
// it, dpi_tier_caption.cpp (the caption overlay), dpi_tier_desktop_clock.cpp
// (the desktop clock) and dpi_tier_dialogs.cpp (the dialogs and the tray icon).
#include <gtest/gtest.h>

#include <string>

#include "dpi_tier.h"
#include "support.h"

namespace {

// What the shipped program declares, read back the way the system reads it
// when the program starts: from the activation context of its manifest.
// (Wine runs every program DPI aware, so the awareness itself shows nothing here.)
std::wstring ManifestSetting(const wchar_t* nameSpace, const wchar_t* name) {
    const std::string exe = ProgramFolder() + "\\CaldrinVeda.exe";
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE handle = CreateActCtxA(&context);
    if (handle == INVALID_HANDLE_VALUE) return L"<no manifest>";
    wchar_t value[128] = {};
    SIZE_T written = 0;
    const bool found = QueryActCtxSettingsW(0, handle, nameSpace, name, value, 128, &written) != FALSE;
    ReleaseActCtx(handle);
    return found ? value : L"<not set>";
}

TEST(DpiTier, ProgramDeclaresPerMonitorAwarenessWithFallbacks) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY)), TierDpi()) << "LogPixels of the prefix";
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

}  // namespace
