/*
 * Checks the debug drop-downs that change match settings, the relay host and the tier, and the one
 * that lists countries. The fixture creates each hook on an inactive node, so a test can supply
 * options and data before activating it. A choice then goes through the drop-down's change event
 * to the hook, which writes to static settings or to the relay. Because those settings outlive a
 * test, the fixture resets them at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TablesFixture.h"
#include "characters/view/TierCardVisual.h"
#include "devtools/hooks/GameFinishRulesChangeDropdown.h"
#include "match/driver/MatchSeams.h"
#include "match/relay/NetworkManager.h"
#include "options/DebugMenuOptions.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/ui/Dropdown.h"
#include "services/UserProfileData.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "tables/DataAssets.h"
#include "windows/match/CorvaTierCardDataLoader.h"

namespace {

using Corvalis::DevTools::DebugMenuOptions;
using Corvalis::Simulation::GameSettings;

// Owns the profile it returns, so a test can set the country code and the hook sees that same
// object.
class FakeDropdownProfiles final : public Corvalis::Match::IPlayerProfileManager {
public:
    Corvalis::Services::LocalPlayerProfileData& PlayerProfile() override { return profile; }
    Corvalis::Services::LocalPlayerProfileData profile;
};

// The bundled tables and data assets, a drop-down on the hook's node, and
// the match settings and PlayOnTier back to their start afterwards.
class DebugDropdowns : public TablesTest::TablesTest {
protected:
    void TearDown() override {
        GameSettings::Reset();
        DebugMenuOptions::Reset();
        // The tests install the address of a local object, which is gone once the test body ends,
        // so the loader must not keep it.
        Corvalis::UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(nullptr);
        TablesTest::TearDown();
    }

    // The hook T on a node whose drop-down it holds, created inactive so the
    // test can wire it before it wakes.
    template <class T>
    T* AddHook(const char* name) {
        Platform::GameObject* node = Platform::GameObject::Create(name);
        node->SetActive(false);
        auto* list = node->AddComponent<Platform::Dropdown>();
        auto* hook = node->AddComponent<T>();
        hook->dropdown = list;
        return hook;
    }
    // Chooses the way a user would, by opening the list and picking an entry, so the hook's change
    // handler takes part.
    static void Choose(Platform::Dropdown& list, int option) {
        list.Show();
        list.Select(option);
    }
};

TEST_F(DebugDropdowns, TheEndRuleFollowsTheOptionAndAnyOtherIsEndless) {
    auto* hook = AddHook<Corvalis::DevTools::GameFinishRulesChangeDropdown>("EndRules");
    Platform::Dropdown& list = *hook->dropdown;
    list.AddOptions(std::vector<std::string>{"Score", "Timer", "Score and timer", "Endless", "Other"});
    // The option is set without notice and the rule starts as NoCondition. A timer rule after the
    // first frame can therefore only come from the hook reading the current option.
    list.SetValueWithoutNotify(1);
    GameSettings::MatchEndCondition = std::make_shared<NoCondition>();
    hook->GetGameObject()->SetActive(true);
    Frames(1);
    EXPECT_TRUE(GameSettings::HasGameEndCondition<DurationIsOver>())
        << "the current option, applied at start";
    EXPECT_FALSE(GameSettings::HasGameEndCondition<ScoreReachedMax>());

    struct Case {
        int option;
        bool score;
        bool timer;
        bool endless;
    };
    // Option 2 must satisfy both queries at once. Each option differs from the one chosen before
    // it, and option 4 follows the timer, not "Endless", so the endless rule has to be set anew
    // and cannot be left over.
    const Case cases[] = {
        {0, true, false, false}, {2, true, true, false},  {3, false, false, true},
        {1, false, true, false}, {4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Choose(list, c.option);
        EXPECT_EQ(GameSettings::HasGameEndCondition<ScoreReachedMax>(), c.score);
        EXPECT_EQ(GameSettings::HasGameEndCondition<DurationIsOver>(), c.timer);
        EXPECT_EQ(GameSettings::HasGameEndCondition<EndlessCondition>(), c.endless);
    }
    // A match made endless does not end however far the score goes.
    Choose(list, 3);
    GameState state;
    state.PlayerOne.Score = 99;
    EXPECT_FALSE(GameSettings::MatchEndCondition->IsSatisfied(state));
}

TEST_F(DebugDropdowns, TheRegionOptionPicksTheRelaysHostForTheNextMatch) {
    auto* hook = AddHook<Corvalis::DevTools::ServerChangeDropdown>("Region");
    Platform::Dropdown& list = *hook->dropdown;
    list.AddOptions(std::vector<std::string>{"Europe", "Asia", "Other"});
    hook->GetGameObject()->SetActive(true);
    // The choice must pass without a relay, and the relay created afterwards is found by the next
    // choice.
    Choose(list, 1);  // no match scene: nothing to set
    auto* relay =
        Platform::GameObject::Create("NetworkManager")->AddComponent<Corvalis::Match::NetworkManager>();
    Choose(list, 0);
    EXPECT_EQ(relay->HostName(), Corvalis::Match::NetworkManager::EuropeHostName);
    // The third option has no host of its own and ends up at the Asian one.
    Choose(list, 2);
    EXPECT_EQ(relay->HostName(), Corvalis::Match::NetworkManager::AsiaHostName);
    // Goes back to Europe first. Otherwise the host would already be the Asian one and the next
    // choice would prove nothing.
    Choose(list, 0);
    Choose(list, 1);
    EXPECT_EQ(relay->HostName(), Corvalis::Match::NetworkManager::AsiaHostName);
}

TEST_F(DebugDropdowns, TheTierListNamesEveryCardAndAChoiceSetsTheInstantMatchTier) {
    // The visual types are registered before the data file that uses them is added.
    Corvalis::Characters::RegisterTierCardVisualTypes();
    ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddDataFile(::TablesTest::BundledContent() /
                                                                 "DataAssets" / "TiersCardVisual.json"));
    FakeDropdownProfiles profiles;
    Corvalis::UI::CorvaTierCardDataLoader::InstallPlayerProfileManager(&profiles);
    auto* loader = GetEngine().CreateAsset<Corvalis::UI::CorvaTierCardDataLoader>("TierCards");
    auto* hook = AddHook<Corvalis::DevTools::TierToDropdownComponent>("Tiers");
    // Wired before activation, because the list is filled as the hook wakes: the options are read
    // below without a frame having run.
    hook->tierCardDataLoader = loader;
    hook->GetGameObject()->SetActive(true);
    std::vector<std::string> shown;
    for (const auto& option : hook->dropdown->Options()) shown.push_back(option.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"tier1", "tier2", "tier3", "tier4", "tier5", "tier6"}));
    // The stored tier is the option's index, counted from 0, so choosing "tier5" stores 4.
    Choose(*hook->dropdown, 4);
    EXPECT_EQ(DebugMenuOptions::PlayOnTier, 4);
    Choose(*hook->dropdown, 0);
    EXPECT_EQ(DebugMenuOptions::PlayOnTier, 0);
}

TEST_F(DebugDropdowns, TheCountryListSelectsThePlayersCountryIgnoringCase) {
    const auto* countries = Corvalis::Configuration::CountryInfoCollection::Values();
    ASSERT_NE(countries, nullptr);
    const auto all = countries->ItemsOf<Corvalis::Configuration::CountryInfo>();
    // The player's country is the third entry. Index 2 also differs from the first option, so its
    // selection can be told apart from an untouched list.
    ASSERT_GT(all.size(), 2u);
    FakeDropdownProfiles profiles;
    std::string code = all[2]->Code();
    // The code is lowered so that only a comparison ignoring case can match it. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    profiles.profile.CountryCode = code;

    auto* hook = AddHook<Corvalis::DevTools::DebugCountryCode>("Country");
    hook->Construct(&profiles);
    hook->GetGameObject()->SetActive(true);
    Frames(1);
    // A reference into the drop-down, not a copy. It remains valid after the hook is destroyed,
    // since the drop-down is its own component, and the last check relies on it to show that the
    // entries stay.
    const auto& options = hook->dropdown->Options();
    ASSERT_EQ(options.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(options[i].text, all[i]->Code());
    EXPECT_EQ(hook->dropdown->Value(), 2);
    EXPECT_EQ(hook->dropdown->OnValueChanged.HandlerCount(), 1u);
    Platform::Object::DestroyImmediate(hook);
    EXPECT_EQ(options.size(), all.size());
}

}  // namespace
