/*
 * Runs the tutorial's special steps against the real characters window and a real match state, and
 * checks what they change there. The fixture registers the window as a template, seeds a saved
 * selection with its equipment, and starts each routine on a host node, counting frames until it
 * ends. Tests arrange ownership in the wallet first, then open the window, then run the step,
 * because the steps act on the window and items they find at that moment. The results are read
 * back through the tagged nodes, the swipe switch, the buttons' states, the log and the analytics
 * events. The last test creates the same steps from authored content instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharactersUiFixture.h"
#include "TutorialGameFixture.h"
#include "characters/CharacterManager.h"
#include "characters/UpgradeManager.h"
#include "characters/ui/CharactersWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/routines/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "support/FakeOstrel.h"
#include "support/FakePresentationServices.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/special/SpecialSteps.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

namespace TutorialTest {
namespace {

namespace CUI = Corvalis::Characters::UI;
using Corvalis::Characters::TabID;
using Corvalis::UI::Window;
using Orvex::Tornel::Physics::ZRFloat;

// MenuStep() hands this tag to the step and Tagged() searches for it, so both sides have to use
// the same constant.
constexpr const char* CardTag = "TutorialCharacterCard";

class StepHost final : public Platform::Component {};

// The game with the characters window as a template of the game's window
// manager (the test scene of the characters screens), the selection and
// equipment saved, and steps run on a host node as a sequence runs them.
class SpecialSteps : public TutorialGame {
protected:
    // Templates and saved values are put in place here, before SetUp() installs the window
    // catalog, so that the window can be built when a test opens it.
    SpecialSteps() {
        AbilitySystem::RegisterAbilityDataAssetTypes();
        (void)Orvex::UI::UIType::Of<CUI::CharactersWindow>();
        Platform::Prefab::Register(CharactersUiTest::WindowSlotKey,
                                   [](Platform::GameObject& root) { CharactersUiTest::BuildSlot(root); });
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/Characters", [](Platform::GameObject& root) {
                root.AddComponent<Platform::Canvas>();
                root.AddComponent<Platform::CanvasGroup>();
                CharactersUiTest::BuildWindow(root, *root.AddComponent<CUI::CharactersWindow>());
            });
        settings.settings = {{"character_id", "character_ace"}, {"jersey_id", "jersey_001"},
                             {"wrists_id", "wrists_001"},       {"shoes_id", "shoes_001"},
                             {"shorts_id", "shorts_001"},       {"racket_frame_id", "racket_frame_001"}};
        // The equipment named in the settings is also owned at level 1, so the saved selection
        // refers to items the player has.
        for (const char* owned :
             {"jersey_001", "wrists_001", "shoes_001", "shorts_001", "racket_frame_001"}) {
            wallet.Set(owned, "level", 1);
        }
        profile.level = 20;
        host = Platform::GameObject::Create("Host")->AddComponent<StepHost>();
    }
    void SetUp() override {
        TutorialGame::SetUp();
        Corvalis::UI::GameWindowTemplates::InstallCatalog();
    }
    // The slot prefab is registered anew by the constructor for each test, so it is taken out
    // again here, before the base fixture shuts down.
    void TearDown() override {
        Platform::Prefab::Unregister(CharactersUiTest::WindowSlotKey);
        TutorialGame::TearDown();
    }

    // Both values are overwritten on each call, so leaving out the cards sets them to 0 even if
    // the character had some before.
    void Own(const std::string& character, std::int64_t level, std::int64_t cards = 0) {
        wallet.Set(character, "level", level);
        wallet.Set(character, "cards", cards);
    }
    // The characters window open on its characters tab.
    CUI::CharactersWindow* OpenCharactersTab() {
        EXPECT_TRUE(ui.Open(*Window::Characters()));
        auto* window = Window::GetOpenInstance<CUI::CharactersWindow>();
        EXPECT_NE(window, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so a missing window is
        // recorded as a failure and handed back as null for the caller to assert on.
        if (window == nullptr) return nullptr;
        EXPECT_TRUE(ui.Click(window->SelectionPanel()->tabTransitionInfo[0].TabButton.Get()));
        return window;
    }
    // The tag is set on the step's own info object, which the step owns; a test that has no use
    // for the shared card tag passes another one.
    template <class S>
    static std::unique_ptr<S> MenuStep(const std::string& tag = CardTag) {
        auto step = std::make_unique<S>();
        step->info = std::make_unique<T::MenuOverlayFTUEInfo>();
        step->info->actionButtonTag = tag;
        return step;
    }
    // The step is only borrowed, so the caller has to keep it alive until its routine has ended.
    Platform::Coroutine Run(T::TutorialStep& step) { return host->StartCoroutine(step.ExecuteRoutine()); }
    // Runs the step's routine to its end; the frames it took (-1: not within `maxFrames`).
    int FramesOf(T::TutorialStep& step, int maxFrames = 200) {
        Platform::Coroutine run = Run(step);
        // The check comes after the frame, so a routine that ends during the first frame gives 1,
        // and so does one that was finished as soon as it started. The result 0 is not possible.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frames(1);
            if (run.IsDone()) return frame;
        }
        return -1;
    }
    static std::vector<std::string> Tagged() {
        std::vector<std::string> ids;
        for (Platform::GameObject* node : Platform::GameObject::FindGameObjectsWithTag(CardTag)) {
            // A tagged node that is no character slot is listed by its node name, so a mark on the
            // wrong node shows up in the comparison instead of being dropped.
            auto* slot = node->GetComponent<CUI::CharacterSlot>();
            ids.push_back(slot != nullptr ? slot->ProductID() : node->Name());
        }
        return ids;
    }
    static std::vector<std::string> EquipableIds() {
        std::vector<std::string> ids;
        for (auto* item :
             Corvalis::Characters::CharacterManager::Instance().GetAllEquipableItems(TabID::Characters)) {
            ids.push_back(item->ProductId());
        }
        return ids;
    }
    static bool Swiping(const CUI::CharactersWindow& window) {
        return window.SelectionPanel()->GetCharactersScrollAdapter()->DragEnabled();
    }
    // Whether each button of the window reacts.
    static std::vector<bool> Reacting(const CUI::CharactersWindow& window) {
        // One flag is stored per button found under the window's node. The wait test compares
        // against the number of flags taken earlier, so it also relies on no button being added or
        // removed in between.
        std::vector<bool> states;
        for (Platform::Button* button :
             window.GetGameObject()->GetComponentsInChildren<Platform::Button>(true)) {
            states.push_back(button->Interactable());
        }
        return states;
    }

    CorvaTest::FakePresentation presentation;
    StepHost* host = nullptr;
};

TEST_F(SpecialSteps, TheEquipStepMarksTheFirstEquipableCharacterThatIsNotSelected) {
    for (const char* owned : {"character_ace", "character_blaze", "character_luna"}) Own(owned, 1);
    // The expected characters are taken from the manager's own order, so the cases below name
    // positions in that list and not fixed ids.
    const std::vector<std::string> ids = EquipableIds();
    ASSERT_EQ(ids.size(), 3u);
    struct Case {
        std::size_t selected;
        std::size_t marked;
    };
    // With position 1 selected, the first entry that is not selected is position 0. With position
    // 0 selected, the step has to pass over it and mark position 1.
    for (const Case& c : {Case{1, 0}, Case{0, 1}}) {
        SCOPED_TRACE(ids[c.selected]);
        // The selection is changed before the window opens, so that the window is built on it.
        settings.settings["character_id"] = ids[c.selected];
        CUI::CharactersWindow* window = OpenCharactersTab();
        ASSERT_NE(window, nullptr);
        // Swiping is switched on explicitly, so finding it off after the step can only be the
        // step's doing.
        window->SelectionPanel()->SetDragEnable(true);
        auto step = MenuStep<T::CharacterEquipFTUEInitializeStep>();
        EXPECT_EQ(FramesOf(*step), 1) << "the step ends after one frame";
        // The whole list is compared, so a second marked card, or a mark left over from the first
        // pass, fails as well.
        EXPECT_EQ(Tagged(), std::vector<std::string>{ids[c.marked]});
        EXPECT_FALSE(Swiping(*window)) << "tab swiping is off";
        EXPECT_FALSE(step->info->ActionButton()) << "no button discovery of its own";

        // The finalize step turns swiping on again.
        auto finalize = MenuStep<T::CharacterUpgradeFTUEFinalizeStep>();
        EXPECT_EQ(FramesOf(*finalize), 1);
        EXPECT_TRUE(Swiping(*window));
        // The window is closed so that the next pass opens it again with the other selection.
        ASSERT_TRUE(ui.Settle(Window::Characters()->ExitTopAsync()));
    }
}

TEST_F(SpecialSteps, TheUpgradeStepMarksTheFirstUpgradeReadyCharacter) {
    for (const char* id : {"character_ace", "character_blaze", "character_luna"}) {
        for (std::int32_t level = 1; level <= 5; ++level) {
            // Prices exist for levels 1 to 5 of all three characters, so what tells the characters
            // apart is the number of cards they hold.
            wallet.prices[Corvalis::Characters::UpgradeManager::GetTransactionID(id, level)] = {10, 0};
        }
    }
    Own("character_ace", 1);
    Own("character_blaze", 1);
    // Only this character has cards, 100000 against a price of 10, while the other two have 0. It
    // is the only one ready, although it is named last.
    Own("character_luna", 1, 100000);
    const auto ready =
        Corvalis::Characters::UpgradeManager::Instance().GetAllUpgradeReadyItems(TabID::Characters);
    // If more than one character were ready, the expected mark would depend on the list's order,
    // so the setup is confirmed before the step runs.
    ASSERT_EQ(ready.size(), 1u);
    CUI::CharactersWindow* window = OpenCharactersTab();
    ASSERT_NE(window, nullptr);
    auto step = MenuStep<T::CharacterUpgradeFTUEInitializeStep>();
    EXPECT_EQ(FramesOf(*step), 1);
    EXPECT_EQ(Tagged(), std::vector<std::string>{"character_luna"});
    EXPECT_FALSE(Swiping(*window));
}

TEST_F(SpecialSteps, TheWaitStepHoldsEveryButtonUntilTheUpgradeAnimationEnds) {
    Own("character_ace", 1);
    CUI::CharactersWindow* window = OpenCharactersTab();
    ASSERT_NE(window, nullptr);
    // Only the number of buttons is used later, not their states: the test expects all of them off
    // during the wait and all of them on afterwards.
    const std::vector<bool> before = Reacting(*window);
    ASSERT_FALSE(before.empty());
    auto step = MenuStep<T::CharacterUpgradeFTUEWaitForUpgradeAnimation>("");
    // Each run waits for an animation of its own.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        Platform::Coroutine routine = Run(*step);
        Frames(30);
        // In the second run the step has already seen one completion, so this fails if the routine
        // does not start its wait afresh.
        EXPECT_FALSE(routine.IsDone());
        EXPECT_EQ(Reacting(*window), std::vector<bool>(before.size(), false));
        // Completion is raised by hand, so no animation has to play. The step notes it at once,
        // but its routine only gets to act on it in the next frame, which is why a frame passes
        // before IsDone() is checked.
        window->CharacterInfoCard()->UpgradeAnimationComplete();
        EXPECT_TRUE(step->IsUpgradeComplete());
        Frames(1);
        EXPECT_TRUE(routine.IsDone());
        EXPECT_EQ(Reacting(*window), std::vector<bool>(before.size(), true));
        EXPECT_EQ(window->CharacterInfoCard()->OnUpgradeAnimationComplete.HandlerCount(), 0u)
            << "the handler unsubscribed itself";
    }
}

TEST_F(SpecialSteps, AStepWithoutTheWindowItExpectsWarnsAndEndsAfterOneFrame) {
    struct Case {
        const char* name;
        // The owned step makes a case movable but not copyable, so the cases are pushed one at a
        // time and visited by reference.
        std::unique_ptr<T::TutorialStep> step;
        const char* warning;
    };
    std::vector<Case> cases;
    cases.push_back({"equip", MenuStep<T::CharacterEquipFTUEInitializeStep>(),
                     "CharacterEquipFTUEInitializeStep: the menu window is not the characters window."});
    cases.push_back({"upgrade", MenuStep<T::CharacterUpgradeFTUEInitializeStep>(),
                     "CharacterUpgradeFTUEInitializeStep: the menu window is not the characters window."});
    cases.push_back(
        {"wait", MenuStep<T::CharacterUpgradeFTUEWaitForUpgradeAnimation>(),
         "CharacterUpgradeFTUEWaitForUpgradeAnimation: the menu window is not the characters window."});
    cases.push_back({"finalize", MenuStep<T::CharacterUpgradeFTUEFinalizeStep>(),
                     "CharacterUpgradeFTUEFinalizeStep: the menu window is not the characters window."});
    cases.push_back({"block", MenuStep<T::BlockAutoGoToMainMenuFTUEStep>(),
                     "BlockAutoGoToMainMenuFTUEStep: the menu window is not the match result window."});
    // The first pass has no characters window open, so all five steps miss theirs. The second
    // opens it, which leaves only the block step without the window it needs.
    for (bool charactersOpen : {false, true}) {
        if (charactersOpen) {
            Own("character_ace", 1);
            ASSERT_NE(OpenCharactersTab(), nullptr);
        }
        for (Case& c : cases) {
            // With the characters window open only the block step misses its window.
            if (charactersOpen && std::string(c.name) != "block") continue;
            SCOPED_TRACE(c.name);
            // Clearing the log first means that the warning found below was written by this run
            // and not by an earlier case.
            log.Clear();
            EXPECT_EQ(FramesOf(*c.step), 1);
            EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, std::string("[Tutorial] ") + c.warning));
        }
    }
    // A step that gave up must not have marked a card either, even with the characters window
    // open.
    EXPECT_TRUE(Tagged().empty());
}

TEST_F(SpecialSteps, TheFillStepFillsTheBarUnlessTheAbilityIsActiveThenRunsTheGameplayStep) {
    CorvaTest::FakeOstrel ostrel;
    windows.open = false;
    StartMatch();
    // A fatal failure inside StartMatch() only leaves that helper, so the test has to stop itself
    // before it touches the state.
    ASSERT_FALSE(HasFatalFailure());
    AbilitySystem::AbilityState& ability = *GameStateExtensions::GetPlayerState(State(), 0).AbilityState();
    const ZRFloat maximum = ability.BarState.Maximum();
    for (bool active : {false, true}) {
        SCOPED_TRACE(active);
        ability.IsActive = active;
        // Both passes start from an empty bar, so the value read afterwards is due to the step
        // alone.
        ability.BarState.Current = ZRFloat::Zero;
        auto step = std::make_unique<T::FillSkillFTUEStep>();
        step->info = std::make_unique<T::GameplayFTUEStandardInfo>();
        step->info->AnalyticsTag = "skill_filled";
        step->info->StopMatch = false;
        // The fake keeps the events of both passes, so each pass counts from the number already
        // sent.
        const std::size_t sent = ostrel.SentEvents().size();
        // The gameplay step's wait: the standard routine's 0.5 s of 20 ms
        // frames and the frame of its hand-over (this run's own, as the serve
        // step's).
        EXPECT_EQ(FramesOf(*step), 25 + 1);
        // An inactive ability goes from 0 to 0.9 of the maximum, which is short of full. An active
        // one keeps its 0, yet the gameplay step that follows still runs and reports.
        EXPECT_EQ(ability.BarState.Current, active ? ZRFloat::Zero : maximum * ZRFloat(0.9f));
        ASSERT_EQ(ostrel.SentEvents().size(), sent + 1) << "the gameplay step ran to its funnel report";
        EXPECT_EQ(ostrel.SentEvents().back().json, R"({"step":"skill_filled"})");
    }
    ability.IsActive = false;
}

TEST_F(SpecialSteps, TheContentNamesTheSixClasses) {
    for (const char* name :
         {"CharacterEquipFTUEInitializeStep", "CharacterUpgradeFTUEInitializeStep",
          "CharacterUpgradeFTUEWaitForUpgradeAnimation", "CharacterUpgradeFTUEFinalizeStep",
          "BlockAutoGoToMainMenuFTUEStep", "FillSkillFTUEStep"}) {
        SCOPED_TRACE(name);
        const nlohmann::json value = {{"class", name}, {"info", {{"ActionButtonTag", CardTag}}}};
        std::unique_ptr<T::TutorialStep> step = T::TutorialContentRegistry::Game().CreateStep(value, "step");
        // The cast also yields null when the registry returned no step, so the check below covers
        // both an unknown class and one without an info.
        auto* described = dynamic_cast<T::TutorialInfoStep*>(step.get());
        ASSERT_NE(described, nullptr);
        ASSERT_NE(described->StepInfo(), nullptr);
        EXPECT_EQ(described->StepInfo()->ActionButtonTag(), CardTag);
    }
}

}  // namespace
}  // namespace TutorialTest
