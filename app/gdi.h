#pragma once
// Scoped GDI handles: whatever a call makes is released when the call ends.
#include "win.h"

class WindowDC {
public:
    explicit WindowDC(HWND window) noexcept : window_(window), dc_(GetWindowDC(window)) {}
    ~WindowDC() { Release(); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    void Release() noexcept {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
        dc_ = nullptr;
    }
    operator HDC() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

class MemoryDC {
public:
    explicit MemoryDC(HDC reference) noexcept : dc_(CreateCompatibleDC(reference)) {}
    ~MemoryDC() {
        if (dc_ != nullptr) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    operator HDC() const noexcept { return dc_; }

private:
    HDC dc_;
};

// Owns a GDI object and keeps it selected into a DC while it lives; at the
// end the DC's previous object goes back in before the object is deleted.
// Windows refuses to delete an object that is still selected (Wine only
// postpones it), so the two steps are one type and cannot come apart.
template <typename Handle>
class SelectedGdiObject {
public:
    SelectedGdiObject(HDC dc, Handle handle) noexcept
        : dc_(dc), handle_(handle), previous_(handle != nullptr ? SelectObject(dc, handle) : nullptr) {}
    ~SelectedGdiObject() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
        if (handle_ != nullptr) DeleteObject(handle_);
    }
    SelectedGdiObject(const SelectedGdiObject&) = delete;
    SelectedGdiObject& operator=(const SelectedGdiObject&) = delete;
    explicit operator bool() const noexcept { return handle_ != nullptr; }

private:
    HDC dc_;
    Handle handle_;
    HGDIOBJ previous_;
};
