/*
 * Taps a button that opens the characters window while a character is ready to unlock, and follows
 * the order of events in one journal. The tap sends the unlock request and shows the loading
 * window; the characters window opens only once Answer has delivered the reply, and then the
 * loading window is hidden. The second test destroys the button between tap and reply.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Pointer.h"
#include "support/FakeWindowSeams.h"
#include "windowscore/OpenWindowOnClick.h"

namespace {

using Journal = std::vector<std::string>;

// One character that has collected the cards of its first level.
class CharactersButton : public CharactersTest::CollectionTest {
protected:
    CharactersButton() {
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        Table("CharacterInfo", R"([{"id": "ace", "productName": "ace", "unlockTier": "tier1"}])");
        Table("EquipmentsInfo", "[]");
        Table("CharactersMaxUpgradeLevels", R"([{"product_name": "ace", "max_upgrade_level": 5}])");
        UseTables();
        AddCollection("button-characters", "Characters",
                      {{"CharacterData", "ace", R"({"productId": "ace"})"}});
        AddCollection("button-equipment", "Equipments", {});
        EXPECT_TRUE(CharactersTest::C::Characters::Load("button-characters"));
        EXPECT_TRUE(CharactersTest::C::Equipments::Load("button-equipment"));
        wallet.Set("ace", "level", 0);
        // The 10 cards match the 10 in the price of the step to level 1 set below, so the tap
        // finds something to unlock.
        wallet.Set("ace", "cards", 10);
        wallet.prices[CharactersTest::C::UpgradeManager::GetTransactionID("ace", 1)] = {10, 0};
        button = Platform::GameObject::Create("Characters")
                     ->AddComponent<Corvalis::UI::OpenCharactersWindowOnClick>();
        button->window = &characters;
        // Set against the expected result: the journal must still say replace-top.
        button->replaceTop = false;
    }
    void Answer() {
        CharactersTest::Response answer;
        answer.mutable_success();
        // Guards the index below. A failure here leaves only this helper, so the calling test goes
        // on to its journal checks.
        ASSERT_EQ(requests.pending.size(), 1u);
        requests.pending[0].SetResult(std::optional<CharactersTest::Response>(answer));
        // Gives the code waiting on the reply frames to run in before the journal is read.
        Frames(2);
    }

    CorvaTest::FakeWindowCommands commands;
    // Writes to the journal inside commands, so it must be declared after it.
    CorvaTest::FakeWindowEntry characters{"Characters", commands.journal};
    Corvalis::UI::OpenCharactersWindowOnClick* button = nullptr;
    Platform::ScriptedPointer finger;
};

TEST_F(CharactersButton, UnlocksFirstUnderTheLoadingWindowThenReplacesTheTop) {
    finger.Tap(*button->GetGameObject());
    EXPECT_EQ(requests.sent, std::vector<std::string>{"ace"});
    // Before the reply only the loading window has been asked for.
    EXPECT_EQ(commands.journal, Journal{"show-loading"});
    Answer();
    EXPECT_EQ(commands.journal, (Journal{"show-loading", "Characters replace-top", "hide-loading"}))
        << "it always replaces, whatever replaceTop says";
}

TEST_F(CharactersButton, TheLoadingWindowIsHiddenEvenWhenTheButtonWentMeanwhile) {
    finger.Tap(*button->GetGameObject());
    Platform::Object::Destroy(button->GetGameObject());
    // Lets the destruction take effect before the reply arrives. From here on the button pointer
    // must not be used.
    Frames(1);
    Answer();
    EXPECT_EQ(commands.journal, (Journal{"show-loading", "Characters replace-top", "hide-loading"}));
}

}  // namespace
