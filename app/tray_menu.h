/*
 * Declares the command ids that the tray menu's items send and the row table the menu is built
 * from; a row with id 0 and null text is a separator.
 */
#pragma once
// The tray menu's rows and command ids.
#include <cstddef>
#include <cstdint>

enum MenuCommand : uint32_t {
    kCmdChooseColor = 1001,
    kCmdCalendar = 1002,
    kCmdExit = 1003,
    kCmdCopyTime = 1004,
    kCmdCopyDate = 1005,
    kCmdAbout = 1006,
    kCmdTransparency = 1007,
    kCmdDesktopClockOff = 1008,
    kCmdTitlebarClockOff = 1009,
    kCmdAutoStart = 1010,
    kCmdDigitalFont = 1011,
    kCmdStandardFont = 1012,
    kCmdClassicMode = 1013,
    kCmdSpeakMale = 1014,
    kCmdSpeakFemale = 1015,
    // 1016 is skipped, so the ids are not contiguous.
    kCmdDateOff = 1017,
    kCmdRamOff = 1018,
    kCmdAeroGlass = 1019,
};

struct TrayMenuRow {
    uint32_t id;       // 0 for a separator
    const char* text;  // nullptr for a separator
};

constexpr size_t kTrayMenuRowCount = 28;
extern const TrayMenuRow kTrayMenuRows[kTrayMenuRowCount];
