#pragma once
// The persisted settings record. Platform-free: the registry code lives in
// settings_win.cpp, the rules about what a stored value may do live here.
#include <cstddef>
#include <cstdint>

struct ClockSettingsRecord {
    int32_t TextColor;    // COLORREF of the desktop clock
    int32_t Transparent;  // desktop clock translucent when non-zero
    int32_t AutoRun;      // 1 while the Run value is ours
    int32_t CDLonoff;     // title bar clock off when non-zero
    int32_t DTConoff;     // desktop clock off when non-zero
    int32_t XLocation;    // 0: not placed yet
    int32_t YLocation;
    int32_t FontUsed;     // 0 digital set, anything else standard set
    int32_t WinType;      // classic caption mode when non-zero
    int32_t SpeakTime;    // 0 silent, 1 male, 2 female (read by worker threads)
    int32_t ShowHow;      // -1: info page suppressed
    int32_t Dswitch;      // leave the date out of the title bar line
    int32_t Rswitch;      // leave the free memory out of the title bar line
    int32_t VistaAero;    // 1: clock written into the title text
    int32_t NoInfoText;   // 1: calendar hides its help
};

struct SettingField {
    const char* name;
    int32_t ClockSettingsRecord::*member;
    int32_t initial;
};

constexpr size_t kSettingCount = 15;
// Registry value names in the order they are written and read.
extern const SettingField kSettingFields[kSettingCount];

// The one process-wide record.
extern ClockSettingsRecord ClockSettings;

// The record as a fresh process holds it before anything is loaded.
ClockSettingsRecord InitialSettings() noexcept;

// A stored value is taken only when it is exactly a field's 4 bytes, of any
// registry type; anything else leaves the field as it was.
bool TakeStoredValue(const void* bytes, uint32_t size, int32_t& field) noexcept;

// The Run value: the executable path in double quotes with its terminator.
// Returns the characters to store (pathLength + 3), or 0 when the quoted form
// does not fit into outSize characters; nothing is written past outSize.
// Char is a 16-bit unit for the wide path that Windows starts the program by.
template <typename Char>
size_t QuoteExecutablePath(const Char* path, size_t pathLength, Char* out, size_t outSize) noexcept {
    if (outSize < 3 || pathLength > outSize - 3) return 0;
    out[0] = static_cast<Char>('"');
    for (size_t i = 0; i < pathLength; ++i) out[i + 1] = path[i];
    out[pathLength + 1] = static_cast<Char>('"');
    out[pathLength + 2] = 0;
    return pathLength + 3;
}

// Toggled flags store 0 or -1 so that field and tick always agree, whatever
// a hand-edited registry held before: removing the tick clears the field.
constexpr int32_t ToggledFlag(bool wasTicked) noexcept { return wasTicked ? 0 : -1; }

// SpeakTime is read by announcer threads while the menu may change it.
int32_t LoadSpeakTime() noexcept;
void StoreSpeakTime(int32_t value) noexcept;
