/*
 * Holds the table that pairs each registry value name with a field of the settings record and its
 * start value. It builds the process-wide record from that table, and keeps the rule for taking
 * stored values and the atomic access to SpeakTime.
 */
#include "settings.h"

#include <cstring>

const SettingField kSettingFields[kSettingCount] = {
    {"TextColor", &ClockSettingsRecord::TextColor, 0},
    {"Transparent", &ClockSettingsRecord::Transparent, 0},
    {"AutoRun", &ClockSettingsRecord::AutoRun, 0},
    {"CDLonoff", &ClockSettingsRecord::CDLonoff, 0},
    {"DTConoff", &ClockSettingsRecord::DTConoff, 0},
    {"XLocation", &ClockSettingsRecord::XLocation, 0},
    {"YLocation", &ClockSettingsRecord::YLocation, 10},
    {"FontUsed", &ClockSettingsRecord::FontUsed, 0},
    {"WinType", &ClockSettingsRecord::WinType, 0},
    {"SpeakTime", &ClockSettingsRecord::SpeakTime, 0},
    {"ShowHow", &ClockSettingsRecord::ShowHow, 0},
    {"Dswitch", &ClockSettingsRecord::Dswitch, 0},
    {"Rswitch", &ClockSettingsRecord::Rswitch, 0},
    {"VistaAero", &ClockSettingsRecord::VistaAero, 0},
    {"NoInfoText", &ClockSettingsRecord::NoInfoText, 0},
};

ClockSettingsRecord InitialSettings() noexcept {
    ClockSettingsRecord record{};
    for (const SettingField& field : kSettingFields) record.*field.member = field.initial;
    return record;
}

ClockSettingsRecord ClockSettings = InitialSettings();

bool TakeStoredValue(const void* bytes, uint32_t size, int32_t& field) noexcept {
    // Any other size, an 8-byte value for one, returns false and the field keeps its value.
    if (size != sizeof(int32_t)) return false;
    std::memcpy(&field, bytes, sizeof(int32_t));
    return true;
}

// Relaxed atomics: readers on other threads see a whole value, with no ordering against other
// fields.
int32_t LoadSpeakTime() noexcept { return __atomic_load_n(&ClockSettings.SpeakTime, __ATOMIC_RELAXED); }

void StoreSpeakTime(int32_t value) noexcept { __atomic_store_n(&ClockSettings.SpeakTime, value, __ATOMIC_RELAXED); }
