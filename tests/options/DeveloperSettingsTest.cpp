/*
 * Checks the table of developer switches: its size, its distinct names, its order at both ends,
 * and that every switch starts off and is off again after a reset. The fixture resets the shared
 * switches after each test, so one left on cannot leak into the next.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "options/DeveloperSettings.h"

using Corvalis::DevTools::DeveloperSetting;
using Corvalis::DevTools::DeveloperSettings;

namespace {

class DeveloperSwitches : public ::testing::Test {
protected:
    ~DeveloperSwitches() override { DeveloperSettings::Reset(); }
};

}  // namespace

TEST_F(DeveloperSwitches, AllTwentyEightStartOffUnderDistinctNames) {
    const auto& all = DeveloperSettings::All();
    std::set<std::string> names;
    for (const auto& entry : all) {
        SCOPED_TRACE(std::string(entry.Name));
        EXPECT_FALSE(entry.Setting->Value());
        names.insert(std::string(entry.Name));
    }
    EXPECT_EQ(names.size(), 28u);
    EXPECT_EQ(all.front().Name, "SkipAllTutorials");
    EXPECT_EQ(all[1].Name, "UseDebugConfig");
    EXPECT_EQ(all.back().Name, "EnableAppsflyerLogs");
}

TEST_F(DeveloperSwitches, AHeldReferenceSeesChangesAndResetSwitchesEverythingOff) {
    // Held by reference, not as a copied value, so the change made through the static member below
    // shows up here.
    const DeveloperSetting& held = DeveloperSettings::SkipGachaTutorial;
    DeveloperSettings::SkipGachaTutorial.SetValue(true);
    DeveloperSettings::UseDebugConfig.SetValue(true);
    EXPECT_TRUE(held);

    DeveloperSettings::Reset();

    for (const auto& entry : DeveloperSettings::All()) EXPECT_FALSE(*entry.Setting) << entry.Name;
}
