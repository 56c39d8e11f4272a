/*
 * Reads the bundled tutorial sequences in two ways: as raw JSON, to inspect the fields of their
 * steps, and through the game's loader, to get sequences that can be asked CanStart. Two tests
 * compare the content with the localisation files and with the tags found on the windows. The
 * parameterised test takes each row of StartCases, runs its arrangement on a new fixture and
 * compares CanStart with the row's expectation. The arrangements build on one another, so a change
 * to an inner one reaches every moment made from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CharactersUiFixture.h"
#include "TutorialGameFixture.h"
#include "characters/UpgradeManager.h"
#include "characters/ui/CharactersWindow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "rewards/cardpacks/GachaService.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "rewards/screens/GachaVictoryPackPopup.h"
#include "simulation/abilities/AbilityData.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/stamina/StaminaState.h"
#include "support/FakePresentationServices.h"
#include "tutorial/TutorialContentLoader.h"
#include "tutorial/TutorialStepCollection.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/Window.h"

// The game's authored tutorials as the bundled content holds them: they load
// with the game's classes, their texts are in every language, the nodes they
// point at are on the windows they act on, and each starts at its moment.
namespace TutorialTest {
namespace {

namespace CUI = Corvalis::Characters::UI;
namespace gacha = zr_gacha::proto;
using Corvalis::UI::Window;
using Orvex::Tornel::Physics::ZRFloat;

const std::filesystem::path Content = CORVA_CONTENT_DIR;

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream stream(file);
    EXPECT_TRUE(stream.good()) << file;
    return nlohmann::json::parse(stream, nullptr, false);
}

// The tutorial content document of the bundled resource.
nlohmann::json BundledDocument() {
    return ReadJson(Content / "Resources" / "TutorialSequences.json")["data"];
}

// Every step of the bundled content with its sequence's id.
struct AuthoredStep {
    std::string tutorialId;
    std::string stepClass;
    nlohmann::json info;
};
// The steps come out in content order, those of one sequence next to each other, which the tag
// test needs to notice where a sequence ends. A sequence without Steps adds nothing, and a step
// without info gets an empty object; tutorialId and class have no such fallback and must be
// present.
std::vector<AuthoredStep> AuthoredSteps() {
    std::vector<AuthoredStep> steps;
    const nlohmann::json document = BundledDocument();
    for (const nlohmann::json& sequence : document["tutorials"]) {
        for (const nlohmann::json& step : sequence.value("Steps", nlohmann::json::array())) {
            steps.push_back(
                {sequence["tutorialId"], step["class"], step.value("info", nlohmann::json::object())});
        }
    }
    return steps;
}

// A slot table the tests fill as the server's slot list would.
class TutorialSlotTable final : public Orvex::Gacha::GachaService {
public:
    // Hands the list to the service's response handler, so the slots are filled by the service's
    // own code without a request being sent.
    void List(const std::vector<gacha::chest_slot>& slots) {
        gacha::chest_slots list;
        for (const gacha::chest_slot& slot : slots) *list.add_slots() = slot;
        OnGetSlotsResponse(list);
    }
};

// Open corresponds to the message's unlocked state, a pack that is ready to be opened.
enum class SlotState { Free, Locked, Unlocking, Open };

// Calling a mutable accessor is enough to make a message field present, so a free slot needs no
// further data.
gacha::chest_slot Slot(std::uint32_t index, SlotState state) {
    gacha::chest_slot slot;
    slot.set_index(index);
    switch (state) {
        case SlotState::Free:
            slot.mutable_state()->mutable_free();
            break;
        case SlotState::Locked:
            slot.mutable_state()->mutable_locked()->set_chest_id("pack_tier1_basic");
            break;
        case SlotState::Unlocking:
            slot.mutable_state()->mutable_unlocking()->set_chest_id("pack_tier1_basic");
            // The value fits an unsigned 32-bit field, whose maximum is 4294967295, but not a
            // signed one.
            slot.mutable_state()->mutable_unlocking()->set_unlock_timestamp(4102444800u);
            break;
        case SlotState::Open:
            slot.mutable_state()->mutable_unlocked()->set_chest_id("pack_tier1_basic");
            break;
    }
    return slot;
}

// The tutorial game with the bundled tutorials read through the game's
// registry, the game's window templates (the characters window from the
// characters screens' test scene, the only build of it), a card-pack slot
// table and characters whose upgrades cost 10 cards a level.
class GameTutorials : public TutorialGame {
public:
    // What the start-condition table's arrangements use.
    using TutorialGame::Complete;
    using TutorialGame::profiles;
    using TutorialGame::Setting;

protected:
    // Types, templates and the player's belongings are put in place here, before SetUp installs
    // the window catalogue and reads the tutorials.
    GameTutorials() {
        AbilitySystem::RegisterAbilityDataAssetTypes();
        (void)Orvex::UI::UIType::Of<CUI::CharactersWindow>();
        // The registration outlives the fixture object, so TearDown removes it under the same key
        // and the next test's constructor adds it again.
        Platform::Prefab::Register(CharactersUiTest::WindowSlotKey,
                                   [](Platform::GameObject& root) { CharactersUiTest::BuildSlot(root); });
        // The window component is added after the canvas parts, and BuildWindow receives that same
        // component to fill in.
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/Characters", [](Platform::GameObject& root) {
                root.AddComponent<Platform::Canvas>();
                root.AddComponent<Platform::CanvasGroup>();
                CharactersUiTest::BuildWindow(root, *root.AddComponent<CUI::CharactersWindow>());
            });
        Corvalis::UI::MatchWindowTemplates::Register();
        Corvalis::UI::MenuAndResultTemplates::Register();
        // The selected character and outfit. The equip cases depend on character_ace being the
        // selected one, since owning character_luna as well is what makes a second choice.
        settings.settings = {{"character_id", "character_ace"}, {"jersey_id", "jersey_001"},
                             {"wrists_id", "wrists_001"},       {"shoes_id", "shoes_001"},
                             {"shorts_id", "shorts_001"},       {"racket_frame_id", "racket_frame_001"}};
        // Every selected item other than the character is owned at level 1, to match the settings
        // above.
        for (const char* owned :
             {"jersey_001", "wrists_001", "shoes_001", "shorts_001", "racket_frame_001"}) {
            wallet.Set(owned, "level", 1);
        }
        // No cards yet: an upgrade stays out of reach until an arrangement hands some out.
        Own("character_ace", 1);
        profile.level = 20;
    }
    void SetUp() override {
        TutorialGame::SetUp();
        Corvalis::UI::GameWindowTemplates::InstallCatalog();
        slots = Platform::GameObject::Create("Slots")->AddComponent<TutorialSlotTable>();
        // Six characters with five levels each give 30 prices. Character_ace starts with 0 cards
        // and cannot pay 10; the 100000 cards of UpgradeAffordable can.
        for (const char* id : {"character_ace", "character_blaze", "character_luna", "character_titan",
                               "character_volt", "character_nova"}) {
            for (std::int32_t level = 1; level <= 5; ++level) {
                wallet.prices[Corvalis::Characters::UpgradeManager::GetTransactionID(id, level)] = {10, 0};
            }
        }
        content = T::TutorialContentLoader::Read(BundledDocument());
    }
    void TearDown() override {
        Platform::Prefab::Unregister(CharactersUiTest::WindowSlotKey);
        TutorialGame::TearDown();
    }

public:
    // Both values are written each time, so a call without a card count sets the cards to zero.
    void Own(const std::string& character, std::int64_t level, std::int64_t cards = 0) {
        wallet.Set(character, "level", level);
        wallet.Set(character, "cards", cards);
    }
    // The pointer refers into content, which keeps ownership, and is null when the bundled content
    // has no sequence with that id.
    T::TutorialStepCollection* Sequence(TutorialId id) {
        for (const auto& sequence : content.tutorials) {
            if (sequence->tutorialId == id) return sequence.get();
        }
        return nullptr;
    }

    // The situations the start tests are checked in.
    void Open(Window* (*entry)()) {
        // A fatal assertion in a helper ends only the helper, not the test that called it. The
        // start test therefore checks HasFatalFailure after its arrangement.
        ASSERT_NE(entry(), nullptr);
        ASSERT_TRUE(ui.Open(*entry()));
    }
    void OpenPackPopup(std::uint32_t slot) {
        // The slot has to be listed before this call, as FirstSlot does. The info is copied into
        // the callback, so the setup does not depend on this function's local variable.
        const Orvex::Gacha::GachaSlotInfo info =
            Orvex::Gacha::GachaService::GachaSlotsController()->GetGachaSlotInfo(slot);
        ASSERT_TRUE(ui.Settle(Window::EnterAsyncWithParameters<Corvalis::UI::GachaVictoryPackPopup>(
            [info](Corvalis::UI::GachaVictoryPackPopup* popup) { return popup->SetupAsync(0, info); })));
    }
    // The state goes to index 1, the slot that the popup arrangements open; the other two stay
    // free.
    void FirstSlot(SlotState state) {
        slots->List({Slot(1, state), Slot(2, SlotState::Free), Slot(3, SlotState::Free)});
    }
    // Marks the two tutorials of the tutorial match as done. The rules case that sets the serve
    // flag back to 0 shows that this matters: its sequence must then not start.
    void ThroughTutorialMatch() {
        Complete(TutorialId::Control);
        Complete(TutorialId::Serve);
    }
    // Leaves a match behind whose ability and stamina the arrangements can then set, so those
    // changes have to come after this call.
    void InMatch() {
        ThroughTutorialMatch();
        windows.open = false;  // the match stays prepared: its state is the tests'
        StartMatch();
    }
    // Dereferences the player's state without a check; the arrangements reach it only after
    // InMatch.
    AbilitySystem::AbilityState& Ability() { return *State().PlayerOne.AbilityState(); }
    void FillAbilityBar() { Ability().BarState.Current = Ability().BarState.Maximum(); }
    // Sets a share of the maximum: with a maximum of 100, a fraction of 0.25 leaves 25. The bar is
    // taken by reference so that the change reaches the match state.
    void StaminaAt(float fraction) {
        auto& bar = State().PlayerOne.StaminaState()->BarState;
        bar.Current = bar.Maximum() * ZRFloat(fraction);
    }

    CorvaTest::FakePresentation presentation;
    // Set in SetUp and not owned here: the component lives on the Slots object.
    TutorialSlotTable* slots = nullptr;
    T::TutorialContent content;
};

// Identifiers must be unique and sequences must have steps. The text keys are then gathered from
// the raw steps and looked up in each language file.
TEST_F(GameTutorials, TheBundledSequencesLoadWithTheGamesClassesAndEveryTextIsInEveryLanguage) {
    ASSERT_FALSE(content.tutorials.empty());
    std::set<std::string> ids;
    for (const auto& sequence : content.tutorials) {
        // The second member of insert's result is false when the id was already in the set, which
        // is how a duplicate shows.
        EXPECT_TRUE(ids.insert(sequence->TutorialId()).second) << sequence->TutorialId() << " twice";
        EXPECT_FALSE(sequence->Steps.empty()) << sequence->TutorialId();
    }
    // A set, so a text shared by several steps is looked up once per language.
    std::set<std::string> keys;
    for (const AuthoredStep& step : AuthoredSteps()) {
        for (const char* field : {"SpeechBubbleText", "CloseText"}) {
            if (step.info.contains(field)) keys.insert(step.info[field].get<std::string>());
        }
    }
    // Without any keys the loops below would pass while checking nothing.
    ASSERT_FALSE(keys.empty());
    int languages = 0;
    for (const auto& file : std::filesystem::directory_iterator(Content / "Localization")) {
        // Other files in the folder are neither read nor counted as languages.
        if (!file.path().filename().string().ends_with("_text.json")) continue;
        ++languages;
        const nlohmann::json texts = ReadJson(file.path());
        for (const std::string& key : keys) {
            SCOPED_TRACE(file.path().filename().string() + ": " + key);
            // Stops before the lookup below, because indexing a const JSON object requires the key
            // to exist.
            ASSERT_TRUE(texts.contains(key));
            EXPECT_FALSE(texts[key].get<std::string>().empty());
        }
    }
    // Also catches a folder where no file matched, in which case the loop would have checked
    // nothing. Adding a language means raising this number.
    EXPECT_EQ(languages, 7);
}

// The tags on the nodes of `root`'s tree, inactive ones included; each with
// whether its node (or a child) holds a button.
void CollectTags(const Platform::GameObject& root, std::map<std::string, bool>& tags) {
    // Visits a node before its children. When a tag occurs more than once in a tree, the node
    // visited last decides the button flag.
    if (!root.Tag().empty())
        tags[root.Tag()] = root.GetComponentInChildren<Platform::Button>(true) != nullptr;
    for (Platform::GameObject* child : root.Children()) CollectTags(*child, tags);
}

// Gathers the tags that each window carries, then goes through the authored steps and requires
// every ActionButtonTag to be found on some window, unless an earlier step of the same sequence
// has marked it.
TEST_F(GameTutorials, EveryTagAStepNamesIsOnTheWindowItActsOn) {
    namespace UI = Corvalis::UI;
    // The window each tag of the menu and in-match tutorials belongs to.
    const std::map<std::string, std::string> windowOf = {
        {UI::MatchWindowTemplates::AbilityButtonTag, "Match"},
        {UI::MatchWindowTemplates::AbilityBarTag, "Match"},
        {UI::MatchWindowTemplates::StaminaBarTag, "Match"},
        {UI::MatchWindowTemplates::ScoreboardTag, "MatchBackground"},
        {UI::MatchWindowTemplates::SetBreakTimerTag, "SetBreak"},
        {UI::MatchWindowTemplates::SnackUseButtonTag, "SetBreak"},
        {UI::MatchWindowTemplates::DrinkUseButtonTag, "SetBreak"},
        {UI::MenuAndResultTemplates::ResultPackPanelTag, "MatchResult"},
        {UI::MenuAndResultTemplates::ResultHomeButtonTag, "MatchResult"},
        {UI::MenuAndResultTemplates::FirstPackSlotTag, "MainMenu"},
        {UI::MenuAndResultTemplates::CharactersButtonTag, "MainMenu"},
        {UI::CardPackScreenTemplates::StartUnlockButtonTag, "GachaVictoryPackPopup"},
        {UI::CardPackScreenTemplates::OpenButtonTag, "GachaVictoryPackPopup"},
        {CUI::CharactersWindow::CharactersTabButtonTag, "Characters"},
        {CUI::CharactersWindow::UpgradeButtonTag, "Characters"},
        {CUI::CharactersWindow::SelectButtonTag, "Characters"},
        {CUI::CharactersWindow::CardCloseButtonTag, "Characters"},
        {CUI::CharactersWindow::ItemInfoTag, "Characters"},
        {CUI::CharactersWindow::AbilityInfoTag, "Characters"},
    };
    // The tags of each window's template; the characters window tags its
    // parts itself when it wakes, so it is opened.
    std::map<std::string, std::map<std::string, bool>> tagsOf;
    // TutorialMatch and GachaOpenPack are read too, although the table above expects no tag of
    // them: they still count as carriers.
    for (const char* name : {"Match", "MatchBackground", "TutorialMatch", "SetBreak", "MatchResult",
                             "MainMenu", "GachaVictoryPackPopup", "GachaOpenPack"}) {
        Platform::GameObject* root = Platform::Prefab::LoadTemplate("Windows/" + std::string(name));
        ASSERT_NE(root, nullptr) << name;
        CollectTags(*root, tagsOf[name]);
        // The tags have been copied into the map by now, so the tree can go before the next
        // template is loaded.
        Platform::Object::DestroyImmediate(root);
    }
    Open(&Window::Characters);
    auto* characters = Window::GetOpenInstance<CUI::CharactersWindow>();
    // Also stops the test when Open failed, since its own assertions only leave the helper.
    ASSERT_NE(characters, nullptr);
    CollectTags(*characters->GetGameObject(), tagsOf["Characters"]);

    int named = 0;
    std::set<std::string> markedAtRunTime;  // by a sequence's earlier step
    std::string sequence;
    for (const AuthoredStep& step : AuthoredSteps()) {
        // The marks are dropped where the sequence changes, so a tag marked in one tutorial does
        // not excuse the same tag in the next.
        if (step.tutorialId != sequence) {
            sequence = step.tutorialId;
            markedAtRunTime.clear();
        }
        // A step without the field gives an empty string and is skipped, as it points at no node.
        const std::string tag = step.info.value("ActionButtonTag", "");
        if (tag.empty()) continue;
        ++named;
        SCOPED_TRACE(sequence + " / " + step.stepClass + ": " + tag);
        // Such a step is the one that marks the tag, so no template has to carry it. Steps are
        // read in order, which means the mark excuses only the steps that follow.
        if (step.stepClass.ends_with("InitializeStep")) {
            markedAtRunTime.insert(tag);
            continue;
        }
        if (markedAtRunTime.contains(tag)) continue;
        std::vector<std::string> carriers;
        for (const auto& [window, tags] : tagsOf) {
            if (!tags.contains(tag)) continue;
            // The search continues after a hit, because several windows may carry the tag and each
            // of them is held to the button check.
            carriers.push_back(window);
            // A step that waits for a press points at a button.
            if (step.info.value("UseHighlightHand", false))
                EXPECT_TRUE(tags.at(tag)) << window << " has no button";
        }
        ASSERT_FALSE(carriers.empty()) << "no window carries the tag";
        // A tag without an entry in windowOf is satisfied by whichever window carries it; an entry
        // requires that particular window to be among the carriers.
        if (auto expected = windowOf.find(tag); expected != windowOf.end()) {
            // The window it acts on carries it (the tutorial match window
            // repeats the match window's controls).
            EXPECT_NE(std::find(carriers.begin(), carriers.end(), expected->second), carriers.end());
        }
    }
    // Fails if no step named a tag, since the checks in the loop would then never have run.
    EXPECT_GT(named, 0);
}

// ---- the moments each tutorial starts at ---------------------------------------------------------

struct StartCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    TutorialId id;
    // Brings the fixture to the situation; it runs inside the test, after SetUp.
    std::function<void(GameTutorials&)> arrange;
    // What CanStart must answer once the arrangement is done.
    bool starts;
};

// Joins the fixture with the table's row type. GoogleTest makes a new fixture object for each row,
// so no arrangement sees another's leftovers in the fixture's own members.
class StartConditions : public GameTutorials, public ::testing::WithParamInterface<StartCase> {};

// The trigger moments of the tutorials, as the table's arrangements.
struct Moments {
    // The moments are static functions on a fixture reference, so they fit a plain function
    // pointer and can be wrapped by Completed.
    static void SetBreak(GameTutorials& game) {
        GameTutorials& t = game;
        t.ThroughTutorialMatch();
        t.Open(&Window::SetBreak);
    }
    // The flag is stored after the window has opened, which is enough because CanStart is asked
    // only when the whole arrangement has run.
    static void SetBreakLearnt(GameTutorials& game) {
        SetBreak(game);
        GameTutorials::Complete(TutorialId::SetBreak);
    }
    static void FirstMatch(GameTutorials& game) { game.InMatch(); }
    // One match already counted makes the running one the second. FirstMatch leaves the count
    // alone, and the rules and skill-fill cases tell the two apart by it.
    static void SecondMatch(GameTutorials& game) {
        GameTutorials& t = game;
        t.InMatch();
        t.profiles.profile.SetTotalMatches(1);
    }
    // The bar is filled last, on the match that SecondMatch started.
    static void SkillReady(GameTutorials& game) {
        SecondMatch(game);
        game.FillAbilityBar();
    }
    // A quarter of the bar counts as low; the same match without this line is the case where the
    // tutorial must not start.
    static void LowStamina(GameTutorials& game) {
        SecondMatch(game);
        game.StaminaAt(0.25f);
    }
    // The first pack's flag is left unset, as this is the moment when its tutorial is due.
    static void ResultWithAPackWon(GameTutorials& game) {
        GameTutorials& t = game;
        t.ThroughTutorialMatch();
        t.FirstSlot(SlotState::Locked);
        t.Open(&Window::MatchResult);
    }
    // The same locked pack as on the result window, but with the first tutorial done and the main
    // menu open. The two moments serve as each other's negative case.
    static void MainMenuWithALockedPack(GameTutorials& game) {
        GameTutorials& t = game;
        t.ThroughTutorialMatch();
        GameTutorials::Complete(TutorialId::Gacha01FirstPackWon);
        t.FirstSlot(SlotState::Locked);
        t.Open(&Window::MainMenu);
    }
    // Goes through the main menu first, then marks its tutorial done and opens the popup for slot
    // 1.
    static void PopupOfTheLockedPack(GameTutorials& game) {
        GameTutorials& t = game;
        MainMenuWithALockedPack(game);
        GameTutorials::Complete(TutorialId::Gacha02StartUnlockPack);
        t.OpenPackPopup(1);
    }
    // Opens the popup without a main menu and with the first three pack tutorials done, so that
    // the slot's state decides between opening now and opening a ready pack.
    static void PopupOf(GameTutorials& game, SlotState state) {
        GameTutorials& t = game;
        t.ThroughTutorialMatch();
        for (TutorialId id : {TutorialId::Gacha01FirstPackWon, TutorialId::Gacha02StartUnlockPack,
                              TutorialId::Gacha03PressUnlockPack}) {
            GameTutorials::Complete(id);
        }
        t.FirstSlot(state);
        t.OpenPackPopup(1);
    }
    // Lists no slots: the report needs just the first pack's flag and the opening window.
    static void OpeningWindow(GameTutorials& game) {
        GameTutorials& t = game;
        GameTutorials::Complete(TutorialId::Gacha01FirstPackWon);
        t.Open(&Window::GachaOpenPack);
    }
    // Marks only the first and the last pack tutorial as done and leaves slot 1 free. The
    // character tutorials start from here.
    static void MainMenuAfterThePacks(GameTutorials& game) {
        GameTutorials& t = game;
        t.ThroughTutorialMatch();
        for (TutorialId id : {TutorialId::Gacha01FirstPackWon, TutorialId::Gacha06ReportOpenPack}) {
            GameTutorials::Complete(id);
        }
        t.FirstSlot(SlotState::Free);
        t.Open(&Window::MainMenu);
    }
    // Keeps character_ace at level 1 and changes only the cards, so the same menu without them is
    // the negative case.
    static void UpgradeAffordable(GameTutorials& game) {
        MainMenuAfterThePacks(game);
        game.Own("character_ace", 1, 100000);
    }
    // Character_luna comes at level 1, owned but not upgraded; the upgrade tutorial is already
    // done.
    static void SecondCharacterOwned(GameTutorials& game) {
        MainMenuAfterThePacks(game);
        GameTutorials::Complete(TutorialId::CharacterUpgrade);
        game.Own("character_luna", 1);
    }
};

// Runs `moment`, then marks the tutorial complete.
std::function<void(GameTutorials&)> Completed(TutorialId id, void (*moment)(GameTutorials&)) {
    // Both arguments are captured by value because the returned function runs long after this
    // call. The flag is stored after the moment, so the situation is otherwise the one passed in.
    // The id may also be another tutorial's: completing SkillActivation must keep
    // SkillActivationWithFill from starting.
    return [id, moment](GameTutorials& game) {
        moment(game);
        GameTutorials::Complete(id);
    };
}

TEST_P(StartConditions, HoldExactlyAtTheTutorialsMoment) {
    const StartCase& c = GetParam();
    c.arrange(*this);
    // Arrangements assert inside helpers, and such a failure would not stop this test by itself;
    // asking CanStart in a half-built situation would only mislead.
    ASSERT_FALSE(HasFatalFailure());
    T::TutorialStepCollection* sequence = Sequence(c.id);
    // Guards the call below and names the tutorial that the bundled content lacks.
    ASSERT_NE(sequence, nullptr) << T::TutorialConstants::GetId(c.id);
    EXPECT_EQ(sequence->CanStart(), c.starts);
}

using Id = TutorialId;
// Each tutorial has a row where it starts and rows where it must not: once completed, and at a
// moment that lacks something or comes at the wrong place. A new condition should get a row on
// both sides.
const StartCase StartCases[] = {
    {"set_break_at_the_set_break", Id::SetBreak, &Moments::SetBreak, true},
    {"set_break_completed", Id::SetBreak, Completed(Id::SetBreak, &Moments::SetBreak), false},
    {"set_break_in_the_match", Id::SetBreak, &Moments::FirstMatch, false},
    {"consumables_after_the_set_break_tutorial", Id::Consumables, &Moments::SetBreakLearnt, true},
    {"consumables_completed", Id::Consumables, Completed(Id::Consumables, &Moments::SetBreakLearnt), false},
    {"consumables_after_one_was_used", Id::Consumables,
     [](GameTutorials& game) {
         Moments::SetBreakLearnt(game);
         // A stored setting, not a completion flag, stops this one: the player has already used a
         // consumable.
         GameTutorials::Setting("has_used_consumables", "1");
     },
     false},
    {"consumables_before_the_set_break_tutorial", Id::Consumables, &Moments::SetBreak, false},
    {"rules_in_the_first_match", Id::Rules, &Moments::FirstMatch, true},
    {"rules_completed", Id::Rules, Completed(Id::Rules, &Moments::FirstMatch), false},
    {"rules_in_the_second_match", Id::Rules, &Moments::SecondMatch, false},
    {"rules_before_the_serve_tutorial", Id::Rules,
     [](GameTutorials& game) {
         Moments::FirstMatch(game);
         // Takes back the flag that FirstMatch stored, so it has to come after it.
         GameTutorials::Setting(T::TutorialConstants::GetId(Id::Serve), "0");
     },
     false},
    {"skill_with_a_full_bar", Id::SkillActivation, &Moments::SkillReady, true},
    {"skill_completed", Id::SkillActivation, Completed(Id::SkillActivation, &Moments::SkillReady), false},
    {"skill_with_the_bar_short_of_full", Id::SkillActivation, &Moments::SecondMatch, false},
    {"skill_after_a_charge_was_spent", Id::SkillActivation,
     [](GameTutorials& game) {
         Moments::SkillReady(game);
         // The bar stays full and only the number of charges drops by one, which shows that a full
         // bar alone does not start the tutorial.
         game.Ability().NumberOfCharges -= 1;
     },
     false},
    {"skill_fill_in_the_second_match", Id::SkillActivationWithFill, &Moments::SecondMatch, true},
    {"skill_fill_completed", Id::SkillActivationWithFill,
     Completed(Id::SkillActivationWithFill, &Moments::SecondMatch), false},
    {"skill_fill_once_the_skill_was_learnt", Id::SkillActivationWithFill,
     Completed(Id::SkillActivation, &Moments::SecondMatch), false},
    {"skill_fill_in_the_first_match", Id::SkillActivationWithFill, &Moments::FirstMatch, false},
    {"stamina_when_low", Id::Stamina, &Moments::LowStamina, true},
    {"stamina_completed", Id::Stamina, Completed(Id::Stamina, &Moments::LowStamina), false},
    {"stamina_when_full", Id::Stamina, &Moments::SecondMatch, false},
    {"first_pack_on_the_result_window", Id::Gacha01FirstPackWon, &Moments::ResultWithAPackWon, true},
    {"first_pack_completed", Id::Gacha01FirstPackWon,
     Completed(Id::Gacha01FirstPackWon, &Moments::ResultWithAPackWon), false},
    {"first_pack_at_the_main_menu", Id::Gacha01FirstPackWon, &Moments::MainMenuWithALockedPack, false},
    {"unlock_pack_at_the_main_menu", Id::Gacha02StartUnlockPack, &Moments::MainMenuWithALockedPack, true},
    {"unlock_pack_completed", Id::Gacha02StartUnlockPack,
     Completed(Id::Gacha02StartUnlockPack, &Moments::MainMenuWithALockedPack), false},
    {"unlock_pack_on_the_result_window", Id::Gacha02StartUnlockPack, &Moments::ResultWithAPackWon, false},
    {"unlock_pack_with_a_level_up_to_show", Id::Gacha02StartUnlockPack,
     [](GameTutorials& game) {
         Moments::MainMenuWithALockedPack(game);
         // Everything else is as in the starting case, so the pending level-up animation alone
         // holds the tutorial back.
         Corvalis::Services::SaveData::LevelUpData().SetPendingLevelUpAnimation(true);
     },
     false},
    {"press_unlock_in_the_popup", Id::Gacha03PressUnlockPack, &Moments::PopupOfTheLockedPack, true},
    {"press_unlock_completed", Id::Gacha03PressUnlockPack,
     Completed(Id::Gacha03PressUnlockPack, &Moments::PopupOfTheLockedPack), false},
    {"press_unlock_at_the_main_menu", Id::Gacha03PressUnlockPack,
     Completed(Id::Gacha02StartUnlockPack, &Moments::MainMenuWithALockedPack), false},
    {"open_now_in_the_popup_of_an_unlocking_pack", Id::Gacha04PressOpenNowPack,
     [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Unlocking); }, true},
    {"open_now_completed", Id::Gacha04PressOpenNowPack,
     Completed(Id::Gacha04PressOpenNowPack,
               [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Unlocking); }),
     false},
    {"open_now_in_the_popup_of_a_ready_pack", Id::Gacha04PressOpenNowPack,
     [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Open); }, false},
    {"open_pack_in_the_popup_of_a_ready_pack", Id::Gacha05PressOpenPack,
     [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Open); }, true},
    {"open_pack_completed", Id::Gacha05PressOpenPack,
     Completed(Id::Gacha05PressOpenPack,
               [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Open); }),
     false},
    {"open_pack_in_the_popup_of_an_unlocking_pack", Id::Gacha05PressOpenPack,
     [](GameTutorials& game) { Moments::PopupOf(game, SlotState::Unlocking); }, false},
    {"report_opening_in_the_opening_window", Id::Gacha06ReportOpenPack, &Moments::OpeningWindow, true},
    {"report_opening_completed", Id::Gacha06ReportOpenPack,
     Completed(Id::Gacha06ReportOpenPack, &Moments::OpeningWindow), false},
    {"report_opening_at_the_main_menu", Id::Gacha06ReportOpenPack,
     Completed(Id::Gacha01FirstPackWon, &Moments::MainMenuWithALockedPack), false},
    {"upgrade_at_the_main_menu_with_the_cards", Id::CharacterUpgrade, &Moments::UpgradeAffordable, true},
    {"upgrade_completed", Id::CharacterUpgrade, Completed(Id::CharacterUpgrade, &Moments::UpgradeAffordable),
     false},
    {"upgrade_without_the_cards", Id::CharacterUpgrade, &Moments::MainMenuAfterThePacks, false},
    {"upgrade_after_an_upgrade", Id::CharacterUpgrade,
     [](GameTutorials& game) {
         Moments::UpgradeAffordable(game);
         // Level 2 on any one character shows that an upgrade was made, even though character_ace
         // could still pay for its own.
         game.Own("character_luna", 2);
     },
     false},
    {"upgrade_on_the_result_window", Id::CharacterUpgrade,
     [](GameTutorials& game) {
         Moments::ResultWithAPackWon(game);
         // The cards are there as in the starting case, but the result window is open in place of
         // the main menu.
         game.Own("character_ace", 1, 100000);
         GameTutorials::Complete(Id::Gacha06ReportOpenPack);
     },
     false},
    {"equip_with_a_second_character", Id::CharacterEquip, &Moments::SecondCharacterOwned, true},
    {"equip_completed", Id::CharacterEquip, Completed(Id::CharacterEquip, &Moments::SecondCharacterOwned),
     false},
    {"equip_with_the_selected_character_only", Id::CharacterEquip,
     Completed(Id::CharacterUpgrade, &Moments::MainMenuAfterThePacks), false},
};

INSTANTIATE_TEST_SUITE_P(GameTutorials, StartConditions, ::testing::ValuesIn(StartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                             // The row's name replaces the default numeric suffix, so a failing
                             // case can be recognised and filtered by name.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace TutorialTest
