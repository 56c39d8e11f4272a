/*
 * Checks that debug toggles mirror the developer switches and write changes back to them. The
 * fixture wires each behaviour to its toggle on an inactive node and then activates it, so the
 * switch's value is read with the wiring complete. After that, a change of the toggle reaches the
 * switch through the toggle's change event.
 */
#include <gtest/gtest.h>

#include "HooksFixture.h"
#include "devtools/hooks/AUIToggleBehaviour.h"
#include "options/DeveloperSettings.h"
#include "platform/ui/Toggle.h"

namespace {

using Corvalis::DevTools::DeveloperSettings;

class DebugToggles : public HooksTests::HooksTest {
protected:
    // The behaviour T over a toggle on its node, woken once wired.
    template <class T>
    T* AddToggle() {
        Platform::GameObject* node = Platform::GameObject::Create("Toggle");
        node->SetActive(false);
        auto* toggle = node->AddComponent<Platform::Toggle>();
        auto* behaviour = node->AddComponent<T>();
        behaviour->toggle = toggle;
        node->SetActive(true);
        return behaviour;
    }
};

TEST_F(DebugToggles, EachToggleShowsItsSwitchAndWritesOnlyItsOwn) {
    // Set before the toggle exists, so that its first state can only come from the switch.
    DeveloperSettings::SkipAllTutorials.SetValue(true);
    auto* tutorial = AddToggle<Corvalis::DevTools::SkipTutorialToggleBehaviour>();
    auto* match = AddToggle<Corvalis::DevTools::SkipToMatchBehaviour>();
    auto* unlock = AddToggle<Corvalis::DevTools::UnlockAllCharactersAndEquipmentsToggleBehaviour>();
    EXPECT_TRUE(tutorial->toggle->IsOn());
    EXPECT_FALSE(match->toggle->IsOn());
    EXPECT_FALSE(unlock->toggle->IsOn());

    tutorial->toggle->SetIsOn(false);
    EXPECT_FALSE(DeveloperSettings::SkipAllTutorials.Value());
    EXPECT_FALSE(DeveloperSettings::InstantGameplayState.Value());
    EXPECT_FALSE(DeveloperSettings::UnlockAllTiers.Value());

    // This one toggle drives two switches, which must go on and off together while the other two
    // stay as they were.
    match->toggle->SetIsOn(true);
    EXPECT_TRUE(DeveloperSettings::InstantGameplayState.Value());
    EXPECT_TRUE(DeveloperSettings::UnlockAllTiers.Value());
    EXPECT_FALSE(DeveloperSettings::SkipAllTutorials.Value());
    EXPECT_FALSE(DeveloperSettings::UnlockAllCharactersAndEquipments.Value());
    match->toggle->SetIsOn(false);
    EXPECT_FALSE(DeveloperSettings::InstantGameplayState.Value());
    EXPECT_FALSE(DeveloperSettings::UnlockAllTiers.Value());

    unlock->toggle->SetIsOn(true);
    EXPECT_TRUE(DeveloperSettings::UnlockAllCharactersAndEquipments.Value());
    EXPECT_FALSE(DeveloperSettings::InstantGameplayState.Value());
}

TEST_F(DebugToggles, DisposeRemovesEveryChangeHandler) {
    auto* unlock = AddToggle<Corvalis::DevTools::UnlockAllCharactersAndEquipmentsToggleBehaviour>();
    int others = 0;
    // A handler that does not belong to the behaviour. Dispose clears the toggle's whole event, so
    // this one goes silent too; code sharing the toggle must not count on its subscription
    // outliving the behaviour.
    auto other = unlock->toggle->OnValueChanged.Subscribe([&](bool) { ++others; });
    unlock->Dispose();
    unlock->toggle->SetIsOn(true);
    EXPECT_FALSE(DeveloperSettings::UnlockAllCharactersAndEquipments.Value());
    EXPECT_EQ(others, 0);
    EXPECT_EQ(unlock->toggle->OnValueChanged.HandlerCount(), 0u);
}

}  // namespace
