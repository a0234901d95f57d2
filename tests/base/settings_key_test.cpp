// Registry paths of the settings as groups of the settings store.
#include <gtest/gtest.h>

#include "base/SettingsKey.h"

namespace {

TEST(SettingsKey, RegistryPathsBecomeGroupsOfTheSettingsFile)
{
    // The cases show the Software\Zelvar prefix dropped without regard to case. A Sonarklink key
    // loses its own name, leaving Settings at the top, and empty pieces from doubled or edge
    // backslashes are skipped. Keys outside the prefix keep every piece, joined by slashes.
    const struct {
        std::u16string key;
        std::string group;
    } cases[] = {
        {u"Software\\Zelvar\\ZvUpgrade\\Settings\\ConnWizard", "ZvUpgrade/Settings/ConnWizard"},
        {u"Software\\Zelvar\\ZvUpgrade\\Settings", "ZvUpgrade/Settings"},
        {u"Software\\Zelvar\\Sonarklink\\Settings", "Settings"},
        {u"Software\\Zelvar\\Sonarklink\\Settings\\LiveView", "Settings/LiveView"},
        {u"software\\ZELVAR\\sonarklink\\Settings", "Settings"},
        {u"\\Software\\Zelvar\\\\ZvUpgrade\\Settings\\", "ZvUpgrade/Settings"},
        {u"Software\\Other\\Tool", "Software/Other/Tool"},
        {u"Software\\Zelvar", ""},
        {u"", ""},
    };
    // The streamed group text labels which case failed.
    for (const auto& c : cases) EXPECT_EQ(SettingsGroupOfKey(c.key), c.group) << c.group;
}

}  // namespace
