/*
 * Tests PathBesideExecutable, which keeps the executable path's folder up to its last backslash
 * and appends a relative name that begins with a backslash. The cases cover dots and spaces in
 * folder names, an exact output capacity that counts the terminator, and an executable with no
 * folder at all. They also cover UTF-16 folders joined to an ASCII name. Every refusal checked
 * here leaves an empty string in the output.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(PathBesideExecutable, ReplacesTheFileName) {
    char out[128];
    ASSERT_TRUE(PathBesideExecutable("C:\\Tools\\CaldrinVeda.exe", "\\male\\timeis.wav", out, sizeof out));
    EXPECT_STREQ(out, "C:\\Tools\\male\\timeis.wav");
    ASSERT_TRUE(PathBesideExecutable("C:\\a b\\c.d\\x.exe", "\\DTFont1.fnt", out, sizeof out));
    EXPECT_STREQ(out, "C:\\a b\\c.d\\DTFont1.fnt");
}

TEST(PathBesideExecutable, RefusesWhatDoesNotFit) {
    const std::string folder = "C:\\" + std::string(100, 'f');
    const std::string exe = folder + "\\CaldrinVeda.exe";
    const char name[] = "\\female\\fortyfive.wav";  // the longest sound name, 21 characters
    // The capacity must hold the folder, the name and the terminator: 103 + 21 + 1 = 125 units
    // here.
    const size_t needed = folder.size() + std::strlen(name) + 1;
    std::string out(needed + 8, 'x');
    EXPECT_TRUE(PathBesideExecutable(exe.c_str(), name, &out[0], needed));
    EXPECT_EQ(std::string(out.c_str()), folder + name);
    out.assign(needed + 8, 'x');
    // One unit short fails; only out[0] becomes NUL, and the 'x' fill past it shows nothing else
    // was written.
    EXPECT_FALSE(PathBesideExecutable(exe.c_str(), name, &out[0], needed - 1));
    EXPECT_EQ(out[0], '\0');
    for (size_t i = 1; i < out.size(); ++i) EXPECT_EQ(out[i], 'x') << i;
}

TEST(PathBesideExecutable, NeedsAFolder) {
    char out[64] = "junk";
    // Without a backslash there is no folder to keep, so the call fails and empties the output.
    EXPECT_FALSE(PathBesideExecutable("CaldrinVeda.exe", "\\male\\one.wav", out, sizeof out));
    EXPECT_STREQ(out, "");
}

// Windows' wide paths: the folder's units are copied as they are, so a name
// in any script survives; the relative name is plain ASCII.
TEST(PathBesideExecutable, WidePathsKeepEveryUnit) {
    const std::u16string exe = u"C:\\\u0141\u00f3d\u017a \u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u6e2c\u8a66\\CaldrinVeda.exe";
    char16_t out[64];
    ASSERT_TRUE(PathBesideExecutable(exe.c_str(), "\\male\\timeis.wav", out, 64));
    EXPECT_EQ(std::u16string(out), u"C:\\\u0141\u00f3d\u017a \u0414\u043c\u0438\u0442\u0440\u0438\u0439 \u6e2c\u8a66\\male\\timeis.wav");
    // The folder alone is 18 units and the name 16, so 20 units cannot hold the result.
    EXPECT_FALSE(PathBesideExecutable(exe.c_str(), "\\male\\timeis.wav", out, 20));
    EXPECT_EQ(out[0], u'\0');
}
