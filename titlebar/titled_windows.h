#pragma once
// The windows whose titles the clock has written, so that the clock can be
// taken out of them again when it stops writing: at exit, at the end of the
// session, and when the title text mode or the clock is switched off. A
// window that leaves the foreground keeps its last clock text until then.
//
// The list is bounded, to the windows written most recently: it lives in a
// fixed array, since it is filled on the 100 ms path, and a clean-up that
// must end within about a second has no use for more.
#include <cstddef>
#include <cstdint>

constexpr size_t kTitledWindowsMax = 64;
// How long the whole clean-up may take, in milliseconds.
constexpr uint32_t kTitleGiveBackLimitMs = 1000;

class TitledWindows {
public:
    // The clock was written into window's title: it becomes the most recent,
    // and when the list is full the oldest is forgotten. 0 is no window.
    void Remember(uintptr_t window) noexcept {
        if (window == 0) return;
        size_t at = 0;
        while (at < count_ && windows_[at] != window) ++at;
        if (at == count_) {
            if (count_ == kTitledWindowsMax) at = 0;  // the oldest goes
            else ++count_;
        }
        for (; at + 1 < count_; ++at) windows_[at] = windows_[at + 1];
        windows_[count_ - 1] = window;
    }

    // Hands every window over, the most recent first, and forgets them all.
    // Returns how many were put into out.
    size_t TakeAll(uintptr_t (&out)[kTitledWindowsMax]) noexcept {
        const size_t taken = count_;
        for (size_t i = 0; i < taken; ++i) out[i] = windows_[taken - 1 - i];
        count_ = 0;
        return taken;
    }

    size_t Count() const noexcept { return count_; }

private:
    uintptr_t windows_[kTitledWindowsMax] = {};  // oldest first
    size_t count_ = 0;
};

// Milliseconds left of a budget of budgetMs that began at start, at now
// (both of a wrapping 32-bit tick count); 0 once it is spent.
constexpr uint32_t TimeLeftMs(uint32_t start, uint32_t now, uint32_t budgetMs) noexcept {
    return now - start >= budgetMs ? 0 : budgetMs - (now - start);
}
