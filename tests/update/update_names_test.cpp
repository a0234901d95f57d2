// The meaning of file names on the update server: installer versions,
// firmware package versions per component kind, type-code folders and the
// names that may be used as files at all.
#include "update/UpdateNames.h"

#include <gtest/gtest.h>

#include "base/Text.h"

namespace {

using Update::componentFirmware;
using Update::componentOs;

struct InstallerCase {
    std::u16string name;
    CVersion expected;
};

TEST(UpdateNames, InstallerVersion)
{
    const InstallerCase cases[] = {
        {u"Sonarklink_V_2_4_5_0.exe", CVersion(2, 4, 5, 0)},
        {u"Sonarklink_Setup_V_2_4_4_0.exe", CVersion(2, 4, 4, 0)},
        {u"X_V_3_0_1.exe", CVersion(3, 0, 1, 0)},            // three parts: the fourth is 0
        {u"X_V_1_2_3_4_5.exe", CVersion(1, 2, 3, 4)},        // five parts: the first four
        {u"X_V_2_1.exe", CVersion::FromRaw((2ULL << 32) | 1)},  // two numbers are the 32-bit halves
        {u"X_V_7.exe", CVersion::FromRaw(7)},
        {u"_V_1.exe", CVersion::FromRaw(1)},                 // just longer than 5 characters
        {u"Sonarklink_V_-1.exe", CVersion()},                // not the largest version there is
        {u"a_V_2_4_5_0_V_9_9_9_9.exe", CVersion(2, 4, 5, 0)},  // the first "_V_" counts
        {u"X_V_2_4_5_0.tar.exe", CVersion(2, 4, 5, 0)},      // up to the first "."
        {u"X_V_2_70000_0.exe", CVersion()},                   // a part above 65535
        {u"Sonarklink_2_4_5_0.exe", CVersion()},             // no "_V_"
        {u"Sonarklink_v_2_4_5_0.exe", CVersion()},           // "_V_" in capitals only
        {u"Sonarklink_V_2_4_5_0.EXE", CVersion()},           // ".exe" in lower case only
        {u"Sonarklink_V_2_4_5_0.exe.sha256", CVersion()},
        {u"Sonarklink_V_2_4_5_0.msi", CVersion()},
        {u"Setup.1_V_2_4_5_0.exe", CVersion()},              // the first "." comes before the version
        {u"X_V_.exe", CVersion()},
        {u"_V_.exe", CVersion()},
        {u"", CVersion()},
    };
    for (const auto& c : cases) EXPECT_EQ(Update::InstallerVersion(c.name), c.expected) << Text::ToUtf8(c.name);
}

struct PackageCase {
    std::u16string name;
    CVersion firmware;
    CVersion os;
};

TEST(UpdateNames, FirmwarePackageVersionPerKind)
{
    const CVersion v125(1, 2, 5, 0);
    const PackageCase cases[] = {
        {u"Lab-V1.2.5_FW.lod", v125, CVersion()},
        {u"Lab-V1.2.5_APP.lod", v125, CVersion()},
        {u"Lab-V1.2.5_OS.lod", CVersion(), v125},
        {u"Lab-V1.2.5.lod", v125, v125},                 // no kind token: both kinds
        {u"Lab-V1_2_5_FW.lod", v125, CVersion()},        // "_" separates as well
        {u"Lab-V1.2.5.7_OS.lod", CVersion(), CVersion(1, 2, 5, 7)},
        {u"Lab-V1.2.5_FW_extra.lod", v125, CVersion()},  // only the first other token is the kind
        {u"Lab-V1..2.5_FW.lod", v125, CVersion()},       // empty pieces are skipped
        {u"Lab-V1.2.5_fw.lod", CVersion(), CVersion()},  // kind tokens in capitals only
        {u"Lab-V1.2.5_BETA.lod", CVersion(), CVersion()},
        {u"Lab-V1.2.5_FW.LOD", CVersion(), CVersion()},  // must end in "lod"
        {u"Lab-V1.2.5_FWlod", CVersion(), CVersion()},   // "FWlod" is the kind token
        {u"Lab-1.2.5_FW.lod", CVersion(), CVersion()},   // no "-V"
        {u"Lab-v1.2.5_FW.lod", CVersion(), CVersion()},
        {u"Lab-Vx1.2.5.lod", CVersion(), CVersion()},    // no digits before the kind token
        {u"A-V2-V3.lod", CVersion(), CVersion()},        // "2-V3" is a kind token after the first "-V"
        {u"-V1.2.3lod", CVersion(), CVersion()},
        {u"Lab-V1.2.5_FW.lod.bak", CVersion(), CVersion()},
        {u"-Vlod", CVersion(), CVersion()},              // no version parts
        {u"lod", CVersion(), CVersion()},
        {u"", CVersion(), CVersion()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Update::FirmwarePackageVersion(c.name, componentFirmware), c.firmware) << Text::ToUtf8(c.name);
        EXPECT_EQ(Update::FirmwarePackageVersion(c.name, componentOs), c.os) << Text::ToUtf8(c.name);
        EXPECT_EQ(Update::FirmwarePackageVersion(c.name, 3), CVersion()) << Text::ToUtf8(c.name);
    }
}

TEST(UpdateNames, TypeCodeIsEightLowerCaseHexDigits)
{
    EXPECT_EQ(Update::TypeCodeText(0x09020001), u"09020001");
    EXPECT_EQ(Update::TypeCodeText(0xABCDEF12), u"abcdef12");
    EXPECT_EQ(Update::TypeCodeText(0x1F), u"0000001f");
}

TEST(UpdateNames, SafeRemoteNames)
{
    for (const char16_t* good : {u"Sonarklink_V_2_4_5_0.exe", u"a b.lod", u"..hidden", u"Ü.exe"})
        EXPECT_TRUE(Update::IsSafeRemoteName(good)) << Text::ToUtf8(good);
    for (const char16_t* bad : {u"", u".", u"..", u"../x.exe", u"a/b", u"a\\b", u"x\r\nDELE y", u"tab\there"})
        EXPECT_FALSE(Update::IsSafeRemoteName(bad)) << Text::ToUtf8(bad);
    EXPECT_TRUE(Update::IsSafeRemoteName(std::u16string(255, u'a')));
    EXPECT_FALSE(Update::IsSafeRemoteName(std::u16string(256, u'a')));
}

}  // namespace
