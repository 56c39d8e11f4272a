// The tutorial match state and the steps framing the in-match tutorials, on
// the real state machine, game manager, tutorial match scene and driver, and
// the game's window manager, on the manual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TutorialGameFixture.h"
#include "app/install/SceneLoader.h"
#include "app/states/TutorialMatchState.h"
#include "app/states/startup/RoutineTask.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchScene.h"
#include "match/flow/GameManager.h"
#include "match/hud/MatchButtons.h"
#include "match/hud/MatchControls.h"
#include "match/hud/Overlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/Pointer.h"
#include "platform/routines/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/FakeMatchFlowSeams.h"
#include "support/FakeOstrel.h"
#include "support/SimulationFakes.h"
#include "tutorial/HighlightManager.h"
#include "tutorial/StepCompletedTick.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSequences.h"
#include "tutorial/match/TutorialMatchSteps.h"
#include "tutorial/steps/OverlayStepInfo.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MatchWindows.h"
#include "windows/states/MatchStateSeams.h"
#include "windowscore/Fade.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"
#include "windowscore/WindowTemplateParts.h"

namespace TutorialTest {
namespace {

namespace S = Corvalis::States;
using Corvalis::Install::SceneLoader;
using Corvalis::UI::Window;
using Orvex::StatesManager::ZQState;
using Orvex::StatesManager::ZQStatesManager;
using Orvex::Tornel::Physics::ZRFloat;

constexpr const char* TutorialScene = M::MatchScene::TutorialSceneName;
constexpr const char* EmptyScene = "TutorialMatchWithoutDriver";

class RoutineHost final : public Platform::Component {};

// The state the first normal match's matchmaking stands for: it records
// whether the tutorial's exit had run to its end when it was entered.
struct NextStateProbe {
    bool entered = false;
    bool sceneLoadedAtEntry = true;
    bool tutorialWindowOpenAtEntry = true;
};
NextStateProbe* probe = nullptr;

class NextState final : public ZQState {
public:
    explicit NextState(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        probe->entered = true;
        probe->sceneLoadedAtEntry = SceneLoader::IsSceneLoaded(Orvex::Core::SceneReference(TutorialScene));
        probe->tutorialWindowOpenAtEntry = Window::TutorialMatch()->IsOpen();
        return Platform::Task<void>::CompletedTask();
    }
};

class MenuState final : public ZQState {
public:
    explicit MenuState(Platform::DiContainer& c) : ZQState(c.Resolve<ZQStatesManager>()) {}
};

// The match flow's states: the tutorial match through the application's own
// mapping, the matchmaking of the first normal match as NextState.
class FlowStates final : public M::IMatchFlowStates {
public:
    explicit FlowStates(ZQStatesManager& manager) : manager_(manager), real_(manager) {}
    void TransitionTo(M::MatchFlowState state) override {
        requested.push_back(state);
        if (state == M::MatchFlowState::Matchmaking) {
            manager_.TransitionTo<NextState>();
        } else {
            real_.TransitionTo(state);
        }
    }
    [[nodiscard]] bool IsActive(M::MatchFlowState state) const override {
        if (state == M::MatchFlowState::Matchmaking)
            return dynamic_cast<NextState*>(manager_.GetActiveState());
        return real_.IsActive(state);
    }
    [[nodiscard]] int Count(M::MatchFlowState state) const {
        return static_cast<int>(std::count(requested.begin(), requested.end(), state));
    }

    std::vector<M::MatchFlowState> requested;

private:
    ZQStatesManager& manager_;
    S::MatchFlowStates real_;
};

class FakeCompletionReporter final : public T::ITutorialCompletionReporter {
public:
    void OnTutorialCompleted() override { frames.push_back(Platform::Time::FrameCount()); }
    std::vector<std::int64_t> frames;
};

class TutorialMatch : public TutorialGame {
protected:
    TutorialMatch() {
        probe = &next;
        (void)Orvex::UI::UIType::Of<Corvalis::UI::Fade>();
        (void)Orvex::UI::UIType::Of<M::Overlay>();
        Corvalis::UI::GameWindowTemplates::RegisterTemplate("Windows/Fade", [](Platform::GameObject& root) {
            root.AddComponent<Platform::Canvas>();
            root.AddComponent<Platform::CanvasGroup>();
            auto* fade = root.AddComponent<Corvalis::UI::Fade>();
            fade->image = root.AddComponent<Platform::Image>();
        });
        Corvalis::UI::MatchWindowTemplates::Register();
        // The tutorial match window with the match's action buttons in it.
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            Corvalis::UI::MatchWindowTemplates::TutorialMatchId, [](Platform::GameObject& root) {
                Corvalis::UI::WindowTemplateParts::AddWindow<Corvalis::UI::TutorialMatchWindow>(root);
                for (const char* name : {"JumpButton", "SmashButton"}) {
                    Platform::GameObject* node = Platform::GameObject::Create(name);
                    node->SetParent(&root);
                    node->AddComponent<Orvex::UI::OnClickButton>();
                }
            });
        // The match scene's registration brings the tutorial match scene.
        M::MatchScene::Register();
        M::GameScene::Register();
        Platform::Engine::RegisterScene(EmptyScene, [](Platform::Scene&) {});
        T::TutorialManager::Instance()->SetTutorialMatchScene(TutorialScene);
        services.Bind<T::ITutorialCompletionReporter>().FromInstance(&reporter);
        host = Platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
        states = Platform::GameObject::Create("MainStatesManager")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(states);
        setup.RegisterState<MenuState>(true);
        setup.RegisterState<S::TutorialMatchState>(
            false, Orvex::StatesManager::ZQStatesCachingMode::KeepInstanceAfterExit);
        setup.RegisterState<NextState>();
        flowStates = std::make_unique<FlowStates>(*states);
    }
    void SetUp() override {
        TutorialGame::SetUp();
        Corvalis::UI::GameWindowTemplates::InstallCatalog();
        states->Initialize(&instantiator, &setup);
        GetEngine().LoadScene(M::GameScene::SceneName, Platform::LoadSceneMode::Additive);
        Frames(3);
        game = M::GameManager::Instance();
        ASSERT_NE(game, nullptr);
        auto gameServices = flow.Services();
        gameServices.States = flowStates.get();
        game->Construct(gameServices);
    }
    void TearDown() override {
        probe = nullptr;
        TutorialGame::TearDown();
    }

    [[nodiscard]] static bool SceneLoaded(const char* name = TutorialScene) {
        return SceneLoader::IsSceneLoaded(Orvex::Core::SceneReference(name));
    }
    [[nodiscard]] static int LoadedCopies(const std::string& name) {
        int copies = 0;
        for (Platform::Scene* scene : SceneLoader::GetLoadedScenes()) copies += scene->Name() == name ? 1 : 0;
        return copies;
    }
    [[nodiscard]] bool InTutorialMatch() const {
        return dynamic_cast<S::TutorialMatchState*>(states->GetActiveState()) != nullptr;
    }
    Platform::Coroutine Start(Platform::Enumerator routine) {
        return host->StartCoroutine(std::move(routine));
    }
    // Runs until `run` ended; the frames it took (-1: not within `maxFrames`).
    int FramesUntilDone(const Platform::Coroutine& run, int maxFrames = 800) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frames(1);
            if (run.IsDone()) return frame;
        }
        return -1;
    }
    static std::unique_ptr<T::GameplayFTUEStandardInfo> Positions(Platform::Vector2 player,
                                                                  Platform::Vector2 ball) {
        auto info = std::make_unique<T::GameplayFTUEStandardInfo>();
        info->PlayerPosition = player;
        info->BallPosition = ball;
        return info;
    }
    // The controls tutorial's first step run to its end: the tutorial match plays.
    void EnterTutorialMatch() {
        T::ControlsFTUEInitializeStep step;
        step.info = Positions({-3, 0}, {-2, 4});
        ASSERT_GT(FramesUntilDone(Start(step.ExecuteRoutine())), 0);
        driver = M::MatchManager::Instance();
        ASSERT_NE(driver, nullptr);
    }
    [[nodiscard]] static bool IsAt(const Orvex::Tornel::Physics::FixedVector2& position, float x, float y) {
        return position.X() == ZRFloat(x) && position.Y() == ZRFloat(y);
    }

    NextStateProbe next;
    FakeCompletionReporter reporter;
    CorvaTest::AppCallLog calls;
    CorvaTest::FakeMatchFlowSeams flow{calls};
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* states = nullptr;
    std::unique_ptr<FlowStates> flowStates;
    M::GameManager* game = nullptr;
    RoutineHost* host = nullptr;
};

TEST_F(TutorialMatch, TheFirstStepEntersThePlayingTutorialMatchAndSetsTheFirstLesson) {
    T::ControlsFTUEInitializeStep step;
    step.info = Positions({-3, 0}, {-2, 4});
    Platform::Coroutine run = Start(step.ExecuteRoutine());
    std::int64_t playingFrame = -1;
    // The state of the frame in which the lesson was set (the match plays on).
    std::optional<GameState> lesson;
    for (int frame = 0; frame < 800 && !run.IsDone(); ++frame) {
        Frames(1);
        M::MatchManager* playing = M::MatchManager::Instance();
        if (playingFrame < 0 && playing != nullptr && playing->IsPlaying)
            playingFrame = Platform::Time::FrameCount();
        driver = playing;
        if (!lesson && playing != nullptr && playing->StateManager() != nullptr &&
            State().PlayerTwo.IsActionInputLocked) {
            lesson = State();
            // The wait tests once per frame: the lesson is set by the next one.
            EXPECT_EQ(Platform::Time::FrameCount() - playingFrame, 1);
        }
    }
    ASSERT_TRUE(run.IsDone());
    ASSERT_GE(playingFrame, 0);
    // The fade-in (0.2 s) follows the start of play; the rest takes no time.
    const std::int64_t fadeFrames = Platform::Time::FrameCount() - playingFrame;
    // The fade-in's 10 frames of 20 ms, and the frame in which the step
    // sees it ended.
    EXPECT_EQ(fadeFrames, 10 + 1);

    EXPECT_EQ(flowStates->requested, std::vector<M::MatchFlowState>{M::MatchFlowState::TutorialMatch});
    EXPECT_TRUE(InTutorialMatch());
    EXPECT_TRUE(SceneLoaded());
    EXPECT_FALSE(SceneLoaded(M::MatchScene::SceneName)) << "the normal match scene is not used";
    // The tutorial match request: tutorial mode, the tutorial tier, no rematch.
    const M::MatchInfo& request = game->CurrentMatchInfo();
    EXPECT_EQ(request.GameMode, M::GameMode::Tutorial());
    EXPECT_FALSE(request.IsRematch);
    const auto tutorialTier = Corvalis::UI::CorvaTierCardDataLoader::GetTutorialTier();
    ASSERT_EQ(request.CorvaTierCardData == nullptr, tutorialTier == nullptr);
    if (tutorialTier != nullptr && tutorialTier->TierInfoEntity != nullptr) {
        ASSERT_NE(request.CorvaTierCardData->TierInfoEntity, nullptr);
        EXPECT_EQ(request.CorvaTierCardData->TierInfoEntity->Id(), tutorialTier->TierInfoEntity->Id());
    }
    driver = M::MatchManager::Instance();
    EXPECT_TRUE(driver->IsTutorial());
    EXPECT_TRUE(driver->IsPlaying);
    // No matchmaking, no lobby.
    EXPECT_TRUE(calls.WithPrefix("matchmaking.").empty());
    EXPECT_TRUE(Window::TutorialMatch()->IsOpen());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    EXPECT_FALSE(Window::Match()->IsOpen());
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());

    // The lesson's scene: the bot locked off the court, the player and the
    // shuttle in place, the buttons and the score board hidden.
    ASSERT_TRUE(lesson.has_value());
    EXPECT_TRUE(IsAt(lesson->PlayerTwo.Position, 999, 999));
    EXPECT_TRUE(IsAt(lesson->PlayerOne.Position, -3, 0));
    EXPECT_TRUE(IsAt(lesson->BallState.Position, -2, 4));
    EXPECT_EQ(lesson->BallState.LastPlayerIdToTouch, -1);
    EXPECT_TRUE(driver->IsPlaying) << "the match keeps playing after the step";
    auto* window = Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>();
    ASSERT_NE(window, nullptr);
    const auto buttons =
        window->GetGameObject()->GetComponentsInChildren<Orvex::UI::BindActionToButton>(true);
    EXPECT_EQ(buttons.size(), 2u);
    for (const Orvex::UI::BindActionToButton* button : buttons) {
        EXPECT_FALSE(button->IsEnabled());
    }
    const auto* background = Window::GetOpenInstance<Corvalis::UI::MatchBackgroundWindow>();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(background->Scoreboard.Get(), nullptr);
    EXPECT_FALSE(background->Scoreboard->ActiveSelf());
}

TEST_F(TutorialMatch, TheLastStepReportsCompletionAndTheFirstMatchLeavesTheTutorialMatchFirst) {
    EnterTutorialMatch();
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "replayed");
        T::ControlsFTUEFinishStep finish;
        const std::int64_t started = Platform::Time::FrameCount();
        const int frames = FramesUntilDone(Start(finish.ExecuteRoutine()));
        // Reported each run, at once (the attribution manager keeps the
        // once-only flag); the match requested 0.5 s later, every run.
        ASSERT_EQ(reporter.frames.size(), static_cast<std::size_t>(run + 1));
        EXPECT_EQ(reporter.frames.back(), started) << "reported as the step starts, before a frame runs";
        EXPECT_EQ(frames, 25) << "0.5 s of 20 ms frames";
        EXPECT_EQ(flowStates->Count(M::MatchFlowState::Matchmaking), run + 1);
        EXPECT_EQ(game->CurrentMatchInfo().GameMode, M::GameMode::NormalMode());
        EXPECT_FALSE(game->CurrentMatchInfo().IsRematch);
        if (run > 0) break;
        ASSERT_TRUE(FramesUntil([&] { return next.entered; }, 400));
        // The exit ran to its end before the next state's entry.
        EXPECT_FALSE(next.sceneLoadedAtEntry);
        EXPECT_FALSE(next.tutorialWindowOpenAtEntry);
        EXPECT_FALSE(Window::MatchBackground()->IsOpen());
        EXPECT_EQ(M::MatchManager::Instance(), nullptr);
    }
}

TEST_F(TutorialMatch, EnteringWithTheSceneLoadedRunsEveryStepWithoutASecondCopy) {
    GetEngine().LoadScene(TutorialScene, Platform::LoadSceneMode::Additive);
    Frames(2);
    ASSERT_EQ(LoadedCopies(TutorialScene), 1);
    EnterTutorialMatch();
    EXPECT_EQ(LoadedCopies(TutorialScene), 1);
    EXPECT_TRUE(InTutorialMatch());
    EXPECT_TRUE(driver->IsPlaying);
    EXPECT_TRUE(Window::TutorialMatch()->IsOpen());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
}

// The exit routine's two guards, each case on a loaded tutorial match scene.
TEST_F(TutorialMatch, TheExitRoutineHidesOnlyAnOpenLoadingWindowAndUnloadsOnlyALoadedScene) {
    struct Case {
        const char* name;
        bool loadingOpen;
        bool unloadedElsewhere;
    };
    for (const Case& c : {Case{"loading open", true, false}, Case{"loading closed", false, false},
                          Case{"scene unloaded elsewhere", false, true}}) {
        SCOPED_TRACE(c.name);
        GetEngine().LoadScene(TutorialScene, Platform::LoadSceneMode::Additive);
        Frames(2);
        ASSERT_TRUE(SceneLoaded());
        if (c.loadingOpen) ASSERT_TRUE(ui.Settle(Corvalis::UI::LoadingWindow::ShowAsync()));
        if (c.unloadedElsewhere) {
            GetEngine().UnloadScene(TutorialScene);
            Frames(2);
            ASSERT_FALSE(SceneLoaded());
        }
        Platform::Task<void> exit =
            S::RunRoutineAsTask(S::TutorialMatchState::ExitTutorialMatchStateRoutine());
        ASSERT_TRUE(FramesUntil([&] { return exit.IsCompleted(); }, 200));
        EXPECT_TRUE(exit.IsCompletedSuccessfully());
        EXPECT_FALSE(Window::LoadingWindow()->IsOpen());
        EXPECT_FALSE(SceneLoaded());
        EXPECT_TRUE(SceneLoaded(M::GameScene::SceneName)) << "only the tutorial scene goes";
    }
}

TEST_F(TutorialMatch, ASceneWithoutADriverFailsTheEntry) {
    T::TutorialManager::Instance()->SetTutorialMatchScene(EmptyScene);
    Platform::Task<void> enter = S::RunRoutineAsTask(S::TutorialMatchState::EnterTutorialMatchStateRoutine());
    ASSERT_TRUE(FramesUntil([&] { return enter.IsCompleted(); }, 200));
    ASSERT_TRUE(enter.IsFaulted());
    try {
        enter.GetResult();
        FAIL();
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), S::TutorialMatchState::NoDriverMessage);
    }
}

// The serve lesson's opening on the playing tutorial match: the standard
// routine (default description, the match left running), then the pause
// 0.5 s after the serve is reached.
TEST_F(TutorialMatch, TheServeStepWaitsForAServeThenPausesHalfASecondIntoIt) {
    EnterTutorialMatch();
    T::ServeFTUEInitializeStep serve;
    serve.info = std::make_unique<T::GameplayFTUEStandardInfo>();
    serve.info->StopMatch = false;
    Platform::Coroutine run = Start(serve.ExecuteRoutine());
    // The standard routine's default wait, 0.5 s, with the match running
    // and no serve: the step keeps waiting, the match plays.
    Frames(60);
    ASSERT_FALSE(run.IsDone());
    EXPECT_TRUE(driver->IsPlaying);
    State().GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::Serving);
    const int frames = FramesUntilDone(run);
    // The frame in which the step sees the serve, then 0.5 s of 20 ms frames.
    EXPECT_EQ(frames, 1 + 25);
    EXPECT_FALSE(driver->IsPlaying);
}

TEST_F(TutorialMatch, TheServeStepWhoseStandardRoutineEndsDuringAServePausesHalfASecondLater) {
    EnterTutorialMatch();
    State().GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::Serving);
    T::ServeFTUEInitializeStep serve;
    serve.info = std::make_unique<T::GameplayFTUEStandardInfo>();
    serve.info->StopMatch = false;
    const int frames = FramesUntilDone(Start(serve.ExecuteRoutine()));
    // 0.5 s of the standard routine, then 0.5 s at the serve.
    // 25 frames each; the two frames of hand-over between them and at the
    // end are this run's own (a change detector: taken from its output).
    EXPECT_EQ(frames, 25 + 25 + 2);
    EXPECT_FALSE(driver->IsPlaying);
}

TEST_F(TutorialMatch, TheStepClassesAreKnownToTheContent) {
    T::TutorialContentRegistry registry;
    T::RegisterGameTutorialClasses(registry);
    for (const char* name :
         {"ControlsFTUEInitializeStep", "ControlsFTUEFinishStep", "ServeFTUEInitializeStep"}) {
        EXPECT_TRUE(registry.HasStep(name)) << name;
    }
}

// ---- the bundled in-match tutorials -------------------------------------------

// The game's tutorial content on the real windows: the bundled sequences and
// tutorial match scene in the manager, the tutorial match window as its
// template builds it (the tagged controls and the check mark), the overlay's
// speech bubble and the highlight.
class BundledTutorials : public TutorialMatch {
protected:
    BundledTutorials() {
        Corvalis::UI::GameWindowTemplates::RegisterTemplate(
            "Windows/Overlay", [this](Platform::GameObject& root) {
                M::Overlay::BuildTemplate(root);
                root.GetComponent<M::Overlay>()->windowExit = overlayExit.get();
            });
        Corvalis::UI::MatchWindowTemplates::Register();
        Corvalis::UI::MatchWindowTemplates::SetStepCompletedTickPart(&T::StepCompletedTick::AddTo);
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        T::HighlightManager::InstallCatalog();
        T::TutorialSequences::RegisterResourceType();
    }
    void SetUp() override {
        TutorialMatch::SetUp();
        overlayExit = std::make_unique<M::UIManagerOverlayExit>(ui.Manager(),
                                                                static_cast<int>(Window::Overlay()->layer));
        const T::TutorialSequences* bundled = T::TutorialSequences::Bundled();
        ASSERT_NE(bundled, nullptr) << "the bundled tutorial content does not load";
        content = bundled->Content;
        manager = T::TutorialManager::Instance();
        manager->SetTutorials(content.tutorials);
        manager->SetTutorialMatchScene(content.tutorialMatchScene);
    }
    void TearDown() override {
        Corvalis::UI::MatchWindowTemplates::SetStepCompletedTickPart(nullptr);
        TutorialMatch::TearDown();
    }

    [[nodiscard]] const T::TutorialStepCollection* Sequence(TutorialId id) const {
        for (const auto& sequence : content.tutorials) {
            if (sequence->tutorialId == id) return sequence.get();
        }
        return nullptr;
    }
    // The ActionButtonTag of each step of the sequence that has one, in order.
    [[nodiscard]] std::vector<std::string> Tags(TutorialId id) const {
        std::vector<std::string> tags;
        if (const T::TutorialStepCollection* sequence = Sequence(id)) {
            for (const auto& step : sequence->Steps) {
                const auto* described = dynamic_cast<const T::TutorialInfoStep*>(step.get());
                const T::ITutorialStepInfo* info = described != nullptr ? described->StepInfo() : nullptr;
                if (info != nullptr && !info->ActionButtonTag().empty())
                    tags.push_back(info->ActionButtonTag());
            }
        }
        return tags;
    }

    std::unique_ptr<M::UIManagerOverlayExit> overlayExit;
    T::TutorialContent content;
    T::TutorialManager* manager = nullptr;
    CorvaTest::FakeOstrel ostrel;
};

TEST_F(BundledTutorials, TheContentLoadsWithTheGameRegistryAndNamesTheRegisteredTutorialScene) {
    EXPECT_EQ(content.tutorialMatchScene, M::MatchScene::TutorialSceneName);
    EXPECT_TRUE(Platform::Engine::IsSceneRegistered(content.tutorialMatchScene));
    // The in-match tutorials frame their lessons with their own steps.
    const T::TutorialStepCollection* controls = Sequence(TutorialId::Control);
    ASSERT_NE(controls, nullptr);
    ASSERT_GE(controls->Steps.size(), 3u);
    EXPECT_NE(dynamic_cast<const T::ControlsFTUEInitializeStep*>(controls->Steps.front().get()), nullptr);
    EXPECT_NE(dynamic_cast<const T::ControlsFTUEFinishStep*>(controls->Steps.back().get()), nullptr);
    EXPECT_FALSE(controls->triggerCompletionEvent) << "the serve lesson waits for the first match";
    const T::TutorialStepCollection* serve = Sequence(TutorialId::Serve);
    ASSERT_NE(serve, nullptr);
    ASSERT_FALSE(serve->Steps.empty());
    EXPECT_NE(dynamic_cast<const T::ServeFTUEInitializeStep*>(serve->Steps.front().get()), nullptr);
    // Each tutorial at most once.
    std::set<TutorialId> ids;
    for (const auto& sequence : content.tutorials) EXPECT_TRUE(ids.insert(sequence->tutorialId).second);
}

TEST_F(BundledTutorials, EveryTextKeyTheStepsNameIsInEveryBundledLanguage) {
    std::vector<std::pair<std::string, nlohmann::json>> languages;
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(CORVA_CONTENT_DIR) + "/Localization")) {
        std::ifstream in(file.path());
        languages.emplace_back(file.path().filename().string(), nlohmann::json::parse(in));
    }
    ASSERT_GE(languages.size(), 7u);
    std::size_t keys = 0;
    for (const auto& sequence : content.tutorials) {
        for (const auto& step : sequence->Steps) {
            const auto* described = dynamic_cast<const T::TutorialInfoStep*>(step.get());
            const auto* info = dynamic_cast<const T::OverlayStepInfo*>(
                described != nullptr ? described->StepInfo() : nullptr);
            if (info == nullptr) continue;
            for (const std::string& key : {info->SpeechBubbleText, info->CloseText}) {
                if (key.empty()) continue;
                ++keys;
                for (const auto& [name, texts] : languages) {
                    EXPECT_TRUE(texts.contains(key) && !texts[key].get<std::string>().empty())
                        << key << " in " << name;
                }
            }
        }
    }
    EXPECT_GE(keys, 8u) << "the controls lessons and the serve name their texts";
}

// The controls lessons point at the tutorial match window's controls, the
// serve lesson (played in a normal match) at the match window's as well.
TEST_F(BundledTutorials, EveryControlTheMatchTutorialsPointAtIsAButtonOfTheirWindows) {
    struct Case {
        const char* window;
        Window* (*entry)();
        Platform::Component* (*open)();
        std::vector<TutorialId> tutorials;
    };
    const Case cases[] = {
        {"tutorial match window",
         &Window::TutorialMatch,
         [] {
             return static_cast<Platform::Component*>(
                 Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>());
         },
         {TutorialId::Control, TutorialId::Serve}},
        {"match window",
         &Window::Match,
         [] {
             return static_cast<Platform::Component*>(Window::GetOpenInstance<Corvalis::UI::MatchWindow>());
         },
         {TutorialId::Serve}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(ui.Open(*c.entry()));
        Frames(2);
        const Platform::Component* window = c.open();
        ASSERT_NE(window, nullptr);
        const Platform::GameObject* root = window->GetGameObject();
        if (c.entry == &Window::TutorialMatch) {
            const auto* tutorialWindow = static_cast<const Corvalis::UI::TutorialMatchWindow*>(window);
            EXPECT_NE(dynamic_cast<const T::StepCompletedTick*>(tutorialWindow->StepCompletedTick()), nullptr)
                << "the check mark is the tutorial's tick";
        }
        for (TutorialId id : c.tutorials) {
            const std::vector<std::string> tags = Tags(id);
            EXPECT_FALSE(tags.empty());
            for (const std::string& tag : tags) {
                const Platform::GameObject* carrier = nullptr;
                for (const Platform::Button* button : root->GetComponentsInChildren<Platform::Button>(true)) {
                    if (button->GetGameObject()->Tag() == tag) carrier = button->GetGameObject();
                }
                EXPECT_NE(carrier, nullptr) << tag;
            }
        }
        ASSERT_TRUE(ui.Settle(c.entry()->ExitTopAsync()));
    }
}

// Who gets the controls tutorial when the start-up ends: a new player; not a
// player who completed it, nor one who has played matches already.
TEST_F(BundledTutorials, ANewPlayerStartsTheControlsTutorialAndNoOtherPlayerDoes) {
    struct Case {
        const char* name;
        bool completed;
        std::uint32_t matches;
        bool starts;
    };
    for (const Case& c : {Case{"new player", false, 0, true}, Case{"completed it", true, 0, false},
                          Case{"played before", false, 4, false}}) {
        SCOPED_TRACE(c.name);
        manager->CancelTutorial();
        Setting(T::TutorialConstants::GetId(TutorialId::Control), c.completed ? "1" : "0");
        profiles.profile.SetTotalMatches(c.matches);
        const bool started = manager->TryStartTutorial();
        EXPECT_EQ(started && manager->RunningTutorialId() == "controls_ftue", c.starts);
        manager->CancelTutorial();
        Frames(1);
    }
}

// The controls tutorial played as a player would: each control the step
// points at is tapped while its bubble shows, until the first normal match
// is asked for.
TEST_F(BundledTutorials, TheControlsTutorialPlayedByTappingEachPointedControlEndsInTheFirstMatch) {
    ASSERT_TRUE(manager->TryStartTutorial());
    ASSERT_EQ(manager->RunningTutorialId(), "controls_ftue");
    Platform::ScriptedPointer finger;
    std::vector<std::string> tapped;
    int checkMarks = 0;
    bool markShown = false;
    int bubbleFrames = 0;
    // Whether each movement arrow shows (drawn and taking input) at the last
    // frame of the tutorial match window.
    bool leftShows = false;
    bool rightShows = false;
    const auto shows = [](const Orvex::UI::BindActionToButton* button) {
        if (button == nullptr || !button->IsActiveAndEnabled() || button->CanvasRenderers().empty())
            return false;
        for (const auto& renderer : button->CanvasRenderers()) {
            if (renderer.Get() == nullptr || renderer->Cull()) return false;
        }
        return true;
    };
    for (int frame = 0; frame < 20000 && !next.entered; ++frame) {
        Frames(1);
        // A tap before the step waits is lost (the step only listens once it
        // waits): tap again every few frames while the bubble shows.
        const Platform::GameObject* target =
            T::HighlightManager::Instance()->CurrentInfo().TargetTransform.Get();
        bubbleFrames = T::TutorialController::IsOverlayOpen() ? bubbleFrames + 1 : 0;
        if (target != nullptr && bubbleFrames > 0 && bubbleFrames % 10 == 0) {
            if (tapped.empty() || tapped.back() != target->Tag()) tapped.push_back(target->Tag());
            finger.Tap(*const_cast<Platform::GameObject*>(target));
        }
        auto* window = Window::TutorialMatch()->IsOpen()
                           ? Window::GetOpenInstance<Corvalis::UI::TutorialMatchWindow>()
                           : nullptr;
        const Platform::Component* tick = window != nullptr ? window->StepCompletedTick() : nullptr;
        const bool shown = tick != nullptr && tick->GetGameObject()->ActiveSelf();
        if (shown && !markShown) ++checkMarks;
        markShown = shown;
        if (window != nullptr) {
            const M::MatchControls controls = M::MatchControls::Find(*window->GetGameObject());
            leftShows = shows(controls.Left);
            rightShows = shows(controls.Right);
        }
    }
    ASSERT_TRUE(next.entered) << "the first normal match was not reached; tapped " << tapped.size();
    EXPECT_TRUE(leftShows) << "the lessons show the left arrow";
    EXPECT_TRUE(rightShows) << "the lessons show the right arrow";

    EXPECT_EQ(tapped, Tags(TutorialId::Control)) << "each pointed control, in the lessons' order";
    // Every lesson's check mark played its spawn to the end.
    EXPECT_EQ(checkMarks, static_cast<int>(Tags(TutorialId::Control).size()));
    EXPECT_FALSE(markShown);
    // The end: completion stored, "tutorial_completed" once, the first normal
    // match on the tutorial tier asked of the match flow.
    EXPECT_EQ(SaveData::UserSettingsData().UserSettings["controls_ftue"], "1");
    EXPECT_FALSE(manager->IsAnyTutorialPlaying()) << "nothing chained";
    EXPECT_EQ(reporter.frames.size(), 1u);
    EXPECT_EQ(flowStates->Count(M::MatchFlowState::Matchmaking), 1);
    EXPECT_EQ(game->CurrentMatchInfo().GameMode, M::GameMode::NormalMode());
    // The lessons' funnel steps, in order.
    std::vector<std::string> funnel;
    for (const auto& sent : ostrel.SentEvents()) {
        if (sent.type == "tutorial_funnel")
            funnel.push_back(nlohmann::json::parse(sent.json).value("step", ""));
    }
    EXPECT_EQ(funnel,
              (std::vector<std::string>{"01_controls_ftue_started", "02_controls_ftue_shots_done",
                                        "03_controls_ftue_super_smash_done", "04_controls_ftue_completed"}));
}

// The serve lesson in the first normal match: it starts while the match
// repositions before play, stops the match at the serve with its bubble on
// the clear shot, and lets the match go on from the player's serve.
TEST_F(BundledTutorials, TheServeTutorialHoldsTheFirstMatchAtTheServeUntilThePlayerServes) {
    Complete(TutorialId::Control);
    // The first match's rules lesson (at the first change of a bar) has been
    // seen: only the serve lesson plays here.
    Complete(TutorialId::Rules);
    EXPECT_FALSE(manager->TryStartTutorial()) << "no match: no serve lesson";
    M::MatchScene::Register();
    GetEngine().LoadScene(M::MatchScene::SceneName, Platform::LoadSceneMode::Additive);
    Frames(1);
    driver = M::MatchManager::Instance();
    ASSERT_NE(driver, nullptr);
    auto card = std::make_shared<M::CorvaTierCardData>();
    card->TierInfoEntity = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    card->GameplayTierSetting =
        Corvalis::Configuration::ReadRow<Corvalis::Configuration::GameplayTierSettings>("tier1");
    Platform::Coroutine start = Start(driver->StartMatchRoutine({M::GameMode::NormalMode(), card, false}));
    ASSERT_GT(FramesUntilDone(start, 400), 0);
    ASSERT_NE(driver->StateManager(), nullptr);
    ASSERT_TRUE(State().IsRepositioning());
    ASSERT_EQ(State().PlayerIdWithBall, 0) << "the first matches are the player's serve";
    ASSERT_TRUE(ui.Open(*Window::Match()));

    ASSERT_TRUE(manager->TryStartTutorial());
    ASSERT_EQ(manager->RunningTutorialId(), "serve_ftue");
    Frames(30);
    driver->Play();  // the start of play, after the match's countdown

    Platform::ScriptedPointer finger;
    std::vector<std::string> tapped;
    bool heldAtTheServe = false;
    int bubbleFrames = 0;
    for (int frame = 0; frame < 3000 && manager->IsAnyTutorialPlaying(); ++frame) {
        Frames(1);
        const Platform::GameObject* target =
            T::HighlightManager::Instance()->CurrentInfo().TargetTransform.Get();
        bubbleFrames = T::TutorialController::IsOverlayOpen() ? bubbleFrames + 1 : 0;
        if (bubbleFrames > 0 && !driver->IsPlaying && State().IsServing()) heldAtTheServe = true;
        if (target != nullptr && bubbleFrames > 0 && bubbleFrames % 10 == 0) {
            if (tapped.empty() || tapped.back() != target->Tag()) tapped.push_back(target->Tag());
            finger.Tap(*const_cast<Platform::GameObject*>(target));
        }
    }
    ASSERT_FALSE(manager->IsAnyTutorialPlaying());
    EXPECT_TRUE(heldAtTheServe) << "the bubble showed with the match standing at the serve";
    EXPECT_EQ(tapped, Tags(TutorialId::Serve));
    EXPECT_EQ(SaveData::UserSettingsData().UserSettings["serve_ftue"], "1");
    EXPECT_TRUE(driver->IsPlaying) << "the match goes on";
    // The player's clear shot serves.
    ASSERT_TRUE(FramesUntil([&] { return !State().IsServing(); }, 100));
    std::vector<std::string> funnel;
    for (const auto& sent : ostrel.SentEvents()) {
        if (sent.type == "tutorial_funnel")
            funnel.push_back(nlohmann::json::parse(sent.json).value("step", ""));
    }
    EXPECT_EQ(funnel, (std::vector<std::string>{"06_serve_ftue_started", "07_serve_ftue_served"}));
}

}  // namespace
}  // namespace TutorialTest
