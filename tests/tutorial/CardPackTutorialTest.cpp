#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "match/hud/Overlay.h"
#include "options/DeveloperSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "screens/CardPackScreensFixture.h"
#include "services/SaveData.h"
#include "support/FakeOstrel.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/TutorialConstants.h"
#include "tutorial/TutorialContentLoader.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/triggers/TutorialMatchEventsListener.h"
#include "ui/UIType.h"
#include "windowscore/GameWindowTemplates.h"

// A card-pack tutorial played as a player would: the bundled tutorials on the
// game's tutorial manager and triggers, over the card-pack screens on the
// loopback backend; the player presses each button the tutorial highlights.
namespace CardPackScreensTest {
namespace {

namespace T = Corvalis::Tutorial;
using TutorialId = T::TutorialConstants::TutorialId;
using Corvalis::Services::SaveData;

// The overlay's class and template, known before the window registry's
// entries are registered (the card-pack screens' fixture registers them as
// it is made). The overlay closes its own layer through `exit`.
struct OverlayWindow {
    OverlayWindow() {
        (void)Orvex::UI::UIType::Of<Corvalis::Match::Overlay>();
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/Overlay", [this](Platform::GameObject& root) {
                Corvalis::Match::Overlay::BuildTemplate(root);
                root.GetComponent<Corvalis::Match::Overlay>()->windowExit = exit.get();
            });
    }
    std::unique_ptr<Corvalis::Match::UIManagerOverlayExit> exit;
};

class CardPackTutorial : protected OverlayWindow, public CardPackScreens {
protected:
    void SetUp() override {
        CardPackScreens::SetUp();
        exit = std::make_unique<Corvalis::Match::UIManagerOverlayExit>(
            ui.Manager(), static_cast<int>(Window::Overlay()->layer));
        Corvalis::UI::GameWindowTemplates::InstallCatalog();
        Platform::Resources::AddDataFolder(std::filesystem::path(CORVA_CONTENT_DIR) / "Resources");
        T::HighlightManager::InstallCatalog();
        Corvalis::DevTools::DeveloperSettings::Reset();
        for (const T::TutorialConstantInfo& row : T::TutorialConstants::tutorials())
            Setting(row.GetTutorialId(), "0");
        std::ifstream file(std::filesystem::path(CORVA_CONTENT_DIR) / "Resources" / "TutorialSequences.json");
        const nlohmann::json document = nlohmann::json::parse(file, nullptr, false);
        ASSERT_TRUE(document.contains("data"));
        manager = T::TutorialManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->SetTutorials(T::TutorialContentLoader::Read(document["data"]).tutorials);
        manager->GetGameObject()->AddComponent<T::TutorialMatchEventsListener>();
    }
    void TearDown() override {
        manager->CancelTutorial();
        manager->SetTutorials({});
        Corvalis::DevTools::DeveloperSettings::Reset();
        SaveData::Instance().ClearCachedInfo();
        CardPackScreens::TearDown();
    }

    static void Setting(const std::string& key, const std::string& value) {
        SaveData::UserSettingsData().UserSettings[key] = value;
    }
    static std::string Stored(TutorialId id) {
        return SaveData::UserSettingsData().GetUserSetting(T::TutorialConstants::GetId(id));
    }
    static void Complete(TutorialId id) { Setting(T::TutorialConstants::GetId(id), "1"); }

    // Runs frames until `condition` holds. The bubble's outro has no clip
    // here: the end of the outro an exit plays is reported at once.
    bool Until(const std::function<bool()>& condition) {
        return Frames([&] {
            auto* overlay = Window::GetOpenInstance<Corvalis::Match::Overlay>();
            if (overlay != nullptr && !overlay->Info().has_value()) {
                overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
            }
            return condition();
        });
    }
    // Waits for the tutorial's highlight to point at an active, interactable
    // button and presses it; the tag of the node pressed ("" when none came).
    std::string PressHighlighted() {
        Platform::Button* button = nullptr;
        Platform::GameObject* target = nullptr;
        Until([&] {
            T::HighlightManager* highlight = T::HighlightManager::Instance();
            if (highlight == nullptr || !highlight->IsHighlightActive()) return false;
            target = highlight->CurrentInfo().TargetTransform.Get();
            button = target != nullptr ? target->GetComponentInChildren<Platform::Button>(true) : nullptr;
            return button != nullptr && button->IsActiveAndEnabled() && button->Interactable();
        });
        if (button == nullptr) return "";
        const std::string tag = target->Tag();
        EXPECT_TRUE(ui.Click(button)) << tag;
        return tag;
    }
    std::vector<std::string> FunnelSteps() const {
        std::vector<std::string> steps;
        for (const auto& sent : ostrel.SentEvents()) {
            if (sent.type == "tutorial_funnel") steps.push_back(sent.json);
        }
        return steps;
    }

    CorvaTest::FakeOstrel ostrel;
    T::TutorialManager* manager = nullptr;
};

TEST_F(CardPackTutorial, TheLockedPackIsUnlockedThenOpenedAtOnceAndTheOpeningIsReported) {
    // A player past the tutorial match who saw the first pack won and
    // tapped it from the main menu.
    Complete(TutorialId::Control);
    Complete(TutorialId::Serve);
    Complete(TutorialId::Gacha01FirstPackWon);
    Complete(TutorialId::Gacha02StartUnlockPack);
    player.level = 1;  // the gem layout once unlocking
    rewards.ScriptGacha([this](
                            const gacha::client_request& request) -> std::optional<gacha::server_response> {
        gacha::server_response response;
        if (request.has_slot_chest_unlock_request_data()) {
            response.mutable_slot_chest_unlock_response_data()->set_result(
                gacha::slot_chest_unlock_response::success);
            *response.mutable_slot_chest_unlock_response_data()->mutable_slot() =
                RewardsTest::Unlocking(1, BasicPack, ServerIn(900));
            return response;
        }
        if (request.has_slot_chest_break_lock_request_data()) {
            *response.mutable_slot_chest_break_lock_response_data()->mutable_open_response() = OpenAnswer(
                1, gacha::chest_open_response::success,
                ::CardPacksTest::WalletUpdateBytes({{"gem", "amount", -10, 90}, {"coin", "amount", 40, 40}}));
            return response;
        }
        return std::nullopt;
    });
    walletAnswer = {Change("gem", 100, 90), Change("coin", 0, 40)};
    ListSlots({Locked(1, BasicPack), Free(2), Free(3)});
    GachaSlotView* slot = View(OpenMenu(), 0);
    ASSERT_NE(slot, nullptr);

    // The popup's entry starts the tutorial of the unlock.
    ASSERT_TRUE(ui.Click(slot->Button()));
    ASSERT_TRUE(Frames([] { return Window::GachaVictoryPackPopup()->IsOpen(); }));
    EXPECT_EQ(manager->RunningTutorialId(), "gacha_press_unlock_pack_ftue");
    EXPECT_EQ(PressHighlighted(), CardPackScreenTemplates::StartUnlockButtonTag);

    // The unlocking pack chains into the tutorial of the opening for gems.
    ASSERT_TRUE(Until([this] { return manager->RunningTutorialId() == "gacha_press_open_now_pack_ftue"; }));
    EXPECT_EQ(Stored(TutorialId::Gacha03PressUnlockPack), "1");
    EXPECT_EQ(PressHighlighted(), CardPackScreenTemplates::OpenButtonTag);

    // The opening window's entry starts the report of the opening.
    ASSERT_TRUE(Until([] { return Window::GachaOpenPack()->IsOpen(); }));
    ASSERT_TRUE(Until([] { return Stored(TutorialId::Gacha06ReportOpenPack) == "1"; }));
    EXPECT_FALSE(manager->IsAnyTutorialPlaying());
    EXPECT_EQ(Stored(TutorialId::Gacha04PressOpenNowPack), "1");
    EXPECT_EQ(Stored(TutorialId::Gacha05PressOpenPack), "0") << "the pack never waited ready in its popup";
    EXPECT_EQ(FunnelSteps(), std::vector<std::string>{R"({"step":"12_first_pack_opened"})"});
    EXPECT_FALSE(T::HighlightManager::Instance()->IsHighlightActive());
    EXPECT_FALSE(Window::Overlay()->IsOpen());
}

}  // namespace
}  // namespace CardPackScreensTest
