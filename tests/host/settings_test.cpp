/*
 * Tests the settings table of fifteen names, each bound in a fixed order to a ClockSettingsRecord
 * member through a member pointer, and the record's initial values. It also tests TakeStoredValue,
 * which accepts only a value of exactly four bytes, QuoteExecutablePath, which wraps a path in
 * quotes and counts its terminator in bytes or UTF-16 units, and ToggledFlag's two results.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SettingsTable, NamesOrderAndInitialValues) {
    const char* names[] = {"TextColor", "Transparent", "AutoRun",  "CDLonoff", "DTConoff",
                           "XLocation", "YLocation",   "FontUsed", "WinType",  "SpeakTime",
                           "ShowHow",   "Dswitch",     "Rswitch",  "VistaAero", "NoInfoText"};
    ASSERT_EQ(kSettingCount, sizeof names / sizeof names[0]);
    const ClockSettingsRecord initial = InitialSettings();
    for (size_t i = 0; i < kSettingCount; ++i) {
        EXPECT_STREQ(kSettingFields[i].name, names[i]);
        EXPECT_EQ(initial.*kSettingFields[i].member, std::string(names[i]) == "YLocation" ? 10 : 0) << names[i];
    }
    // Every field of the record is named exactly once.
    ClockSettingsRecord marks{};
    // Each member pointer adds one to its field. Read back as plain int32_t values, every field
    // must then hold exactly 1, so a field that is missed or named twice fails.
    for (const SettingField& field : kSettingFields) ++(marks.*field.member);
    const int32_t* raw = reinterpret_cast<const int32_t*>(&marks);
    for (size_t i = 0; i < sizeof marks / sizeof(int32_t); ++i) EXPECT_EQ(raw[i], 1) << i;
}

TEST(TakeStoredValue, OnlyExactlyFourBytes) {
    // The first four bytes are little-endian, giving 0x12345678; the rest only matter to the
    // wrong-size cases.
    const unsigned char bytes[8] = {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB, 0xCC, 0xDD};
    for (uint32_t size : {0u, 1u, 2u, 3u, 5u, 8u}) {
        int32_t fields[3] = {111, 222, 333};
        // The neighbouring fields check that a refused size writes nothing, not even to the
        // target.
        EXPECT_FALSE(TakeStoredValue(bytes, size, fields[1])) << size;
        EXPECT_EQ(fields[0], 111);
        EXPECT_EQ(fields[1], 222) << size;
        EXPECT_EQ(fields[2], 333);
    }
    int32_t fields[3] = {111, 222, 333};
    EXPECT_TRUE(TakeStoredValue(bytes, 4, fields[1]));
    EXPECT_EQ(fields[1], 0x12345678);
    EXPECT_EQ(fields[0], 111);
    EXPECT_EQ(fields[2], 333);
}

TEST(QuoteExecutablePath, QuotesAndCountsTerminator) {
    const char path[] = "C:\\Program Files\\Caldrin Veda\\CaldrinVeda.exe";
    char out[128];
    const size_t bytes = QuoteExecutablePath(path, std::strlen(path), out, sizeof out);
    EXPECT_EQ(bytes, std::strlen(path) + 3);
    EXPECT_EQ(std::string(out), std::string("\"") + path + "\"");
    EXPECT_EQ(out[bytes - 1], '\0');
}

TEST(QuoteExecutablePath, WidePathsCountCharacters) {
    const std::u16string path = u"C:\\\u6e2c\u8a66\\CaldrinVeda.exe";
    char16_t out[32];
    // The count is in char16_t units, not bytes: the path plus two quotes and a terminator.
    EXPECT_EQ(QuoteExecutablePath(path.c_str(), path.size(), out, 32), path.size() + 3);
    EXPECT_EQ(std::u16string(out), u"\"" + path + u"\"");
}

TEST(QuoteExecutablePath, RefusesWhatDoesNotFit) {
    char out[16];
    std::memset(out, 'x', sizeof out);
    // The output needs the path plus two quotes and a NUL, so 16 units hold at most 13 characters.
    const std::string fits(13, 'a');  // 13 + 3 = 16
    EXPECT_EQ(QuoteExecutablePath(fits.c_str(), fits.size(), out, sizeof out), 16u);
    std::memset(out, 'x', sizeof out);
    const std::string tooLong(14, 'a');
    char guarded[20];
    std::memset(guarded, 'x', sizeof guarded);
    // At 17 units needed against 16 given, the call returns 0, and all 20 guard bytes stay 'x'.
    EXPECT_EQ(QuoteExecutablePath(tooLong.c_str(), tooLong.size(), guarded, 16), 0u);
    for (char c : guarded) EXPECT_EQ(c, 'x');
    // Even an empty path needs 3 units, so 2 is refused.
    EXPECT_EQ(QuoteExecutablePath("", 0, out, 2), 0u);
}

TEST(ToggledFlag, FieldFollowsTheTick) {
    EXPECT_EQ(ToggledFlag(false), -1);
    EXPECT_EQ(ToggledFlag(true), 0);
}
