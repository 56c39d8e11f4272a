/*
 * Drives the game's consent state, its settings rows and its ads and tracking adapters over one
 * GdprManager whose native bridge is scripted. A bridge answer fills the manager's cache, the
 * adapters and the state read that cache, and a fake records each hook the flow calls, so the
 * tests can compare whole call sequences. Popups do not block: the fake keeps the two button
 * callbacks, and a test presses a button by running one. Answers have to be scripted before the
 * call that fetches them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "PrivacyFixture.h"
#include "accounts/privacy/GdprManager.h"
#include "accounts/privacy/IDFA.h"
#include "app/install/GameMenuServices.h"
#include "app/install/GamePrivacy.h"
#include "app/states/privacy/GdprState.h"
#include "core/states/ZQStatesManager.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakeUserPrivacy.h"

namespace PrivacyTest {
namespace {

namespace Gdpr = Platform::Native::ZrGdpr;
using Corvalis::States::GdprState;
using Orvex::StatesManager::ZQStatesManager;
using Orvex::UserPrivacy::GdprManager;

// The game's privacy service set up as after a session, over the scripted
// bridge: the set-up fetch answers with `startingRecords` (none cached when
// empty) and later fetches with `laterRecords`.
class GamePrivacy : public PrivacyTest {
protected:
    // The order matters. SetupGdpr fetches during the call, so the first script has to be in place
    // before it and the second only after it. Clearing the device last leaves just the bridge
    // calls a test causes itself.
    void SetUpService(std::vector<FakeConsentRecord> startingRecords,
                      std::vector<FakeConsentRecord> laterRecords = {}) {
        gdpr.SetConsentsAnswer(0, std::move(startingRecords));
        manager.SetupGdpr("user", "token");
        gdpr.SetConsentsAnswer(0, std::move(laterRecords));
        device.ClearCalls();
    }

    // Declaration order carries the lifetimes: the manager is built over the two fakes and the
    // record over the manager, so each is destroyed before what it was built over.
    CorvaTest::FakeUserPrivacyImplementation privacy;
    CorvaTest::FakeUserAccountDeletionImplementation deletion;
    // The endpoint must not be empty, because SetupGdpr makes no bridge call without one and the
    // cache would stay empty in every test.
    GdprManager manager{privacy, deletion, [] { return std::string("https://plinth.example"); }};
    Corvalis::Install::GameGdprConsentRecord record{manager};
};

// The consent state alone in a state machine made by a container, over the
// game's consent record on the privacy service.
class ConsentState : public GamePrivacy {
protected:
    // The three bindings match the three arguments the other tests pass to GdprState by hand: the
    // state machine, the privacy hooks and the consent record.
    ConsentState() {
        states = Platform::GameObject::Create("States")->AddComponent<ZQStatesManager>();
        container.Bind<ZQStatesManager>().FromInstance(states);
        container.Bind<Corvalis::Services::IUserPrivacyImplementation>().FromInstance(&privacy);
        container.Bind<Corvalis::States::IGdprConsentRecord>().FromInstance(&record);
        setup.RegisterState<GdprState>(true,
                                       Orvex::StatesManager::ZQStatesCachingMode::KeepInstanceAfterExit);
    }
    // Enters the state; true once it has settled there.
    bool Enter() {
        // The active type alone is not enough, since the machine could still be in a transition.
        // Waiting for Idle as well means the enter step has finished before a test looks at the
        // recorded calls.
        states->Initialize(&instantiator, &setup);
        return FramesUntil(
            [&] {
                return states->ActiveStateType() == Orvex::StatesManager::StateType(typeid(GdprState)) &&
                       states->InternalState() == ZQStatesManager::InternalStates::Idle;
            },
            20);
    }

    // Declared ahead of the set-up and the instantiator, which are both constructed from it and so
    // have to be destroyed first.
    Platform::DiContainer container;
    Orvex::StatesManager::ZQStatesContainerManagerSetup setup{container};
    Orvex::StatesManager::ZQStatesContainerInstantiator instantiator{container};
    ZQStatesManager* states = nullptr;
};

// The popup needs an open gate and a cache that wants an answer. With the gate open, a refusal the
// service still asks about ends in "ask", while a given consent ends in "completed" even though
// its record asks too. A closed gate ends in "completed" whatever is cached.
TEST_F(ConsentState, AsksOnlyWhenTheGameAndTheCachedConsentBothAsk) {
    const struct {
        const char* name;
        bool gate;
        std::vector<FakeConsentRecord> cached;
        // The hooks expected in order. The last one tells the outcome: "ask" means the popup was
        // requested, "completed" that the flow moved on without it.
        std::vector<std::string> calls;
    } cases[] = {
        {"nothing cached, gate open", true, {}, {"enter", "gate", "ask"}},
        {"gate closed, nothing cached", false, {}, {"enter", "gate", "completed"}},
        {"gate closed, the service asks",
         false,
         {TargetedAdsRecord(NotSeen, true, false)},
         {"enter", "gate", "completed"}},
        {"given, the service asks",
         true,
         {TargetedAdsRecord(Answered, true, true)},
         {"enter", "gate", "completed"}},
        {"refused, the service does not ask",
         true,
         {TargetedAdsRecord(Answered, false, false)},
         {"enter", "gate", "completed"}},
        {"refused, the service asks",
         true,
         {TargetedAdsRecord(Answered, true, false)},
         {"enter", "gate", "ask"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks, service and state are new for each case, so neither a cached consent nor a
        // recorded call carries over from the case before.
        CorvaTest::FakeUserPrivacyImplementation hooks;
        hooks.gate = c.gate;
        GdprManager service(hooks, deletion, [] { return std::string("https://plinth.example"); });
        gdpr.SetConsentsAnswer(0, c.cached);
        service.SetupGdpr("user", "token");
        Corvalis::Install::GameGdprConsentRecord consent(service);
        // Built and entered by hand, without initializing the state machine, so the hooks come
        // from this one call and no frames have to run.
        GdprState state(*states, hooks, consent);
        // Entering completes at once, whatever is shown.
        Platform::Task<void> entered = state.InternalOnStateEnter();
        EXPECT_TRUE(entered.IsCompletedSuccessfully());
        EXPECT_EQ(hooks.calls, c.calls);
        // The last record decides, and an empty list counts as no consent: {} gives false, and a
        // single record with consentIsGiven 1 gives true.
        EXPECT_EQ(service.Consent().GetTargetedAdsConsent(),
                  !c.cached.empty() && c.cached.back().consentIsGiven != 0);
    }
}

TEST_F(ConsentState, WithNothingCachedTheAnswerIsSentAndTheFlowMovesOn) {
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        privacy.calls.clear();
        device.ClearCalls();
        // Later fetches answer with no records as well, so the refetch after the accepted pass
        // caches nothing and the rejected pass again starts with nothing cached, although both
        // share one manager.
        SetUpService({});
        GdprState state(*states, privacy, record);
        Platform::Task<void> entered = state.InternalOnStateEnter();
        ASSERT_TRUE(entered.IsCompletedSuccessfully()) << "the state does not wait for the popup";
        accept ? privacy.confirm() : privacy.cancel();
        const std::string answer = accept ? "true" : "false";
        EXPECT_EQ(privacy.calls,
                  (std::vector<std::string>{"enter", "gate", "ask", "apply " + answer, "completed"}));
        EXPECT_EQ(EntryPointsCalled(),
                  (std::vector<std::string>{"zr_gdpr_setUserAnswer", "zr_gdpr_fetchCurrentConsents"}))
            << "nothing was cached, so the answer is due";
        // The first argument is the consent type, 1 for targeted ads, and the second is the answer
        // as 1 or 0.
        EXPECT_EQ(device.Calls().front().arguments, (std::vector<std::string>{"1", accept ? "1" : "0"}));
        Platform::Task<void> exited = state.InternalOnStateExit();
        EXPECT_TRUE(exited.IsCompletedSuccessfully());
        EXPECT_EQ(privacy.calls.back(), "exit");
    }
}

// A given consent keeps the popup away, so the machine settles in the state with no button
// pressed.
TEST_F(ConsentState, TheStateMachineEntersItOverTheGameBindings) {
    SetUpService({TargetedAdsRecord(Answered, false, true)});
    ASSERT_TRUE(Enter());
    EXPECT_EQ(privacy.calls, (std::vector<std::string>{"enter", "gate", "completed"}));
}

TEST_F(GamePrivacy, TheSettingsRowsShowTheServicesConsentAndItsPopups) {
    // Nothing is cached at first, and the given consent arrives only with the refetch that follows
    // the first answer.
    SetUpService({}, {TargetedAdsRecord(Answered, false, true)});
    Corvalis::Install::GameSettingsPrivacy settings(manager, nullptr);
    EXPECT_FALSE(settings.GetTargetedAdsConsent()) << "nothing cached yet";
    std::vector<std::string> closed;
    // Reads the setting at the moment of closing, which shows that the refetch has already
    // replaced the cache when the callback runs.
    const auto onClose = [&](bool consent) {
        closed.push_back(std::string(consent ? "closed true" : "closed false") + " cached " +
                         (settings.GetTargetedAdsConsent() ? "true" : "false"));
    };
    settings.ShowTargetedAdsConsentPopup(onClose);
    privacy.confirm();
    // The service now holds a refusal.
    gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(Answered, false, false)});
    // The cache still holds a given consent here, so cancelling is a different answer. It is sent,
    // and its refetch picks up the refusal scripted above.
    settings.ShowTargetedAdsConsentRevokePopup(onClose);
    privacy.cancel();
    EXPECT_EQ(privacy.calls, (std::vector<std::string>{"ask", "apply true", "revoke", "apply false"}))
        << "the flow's completion (which leaves the state) is never run from the settings";
    EXPECT_EQ(closed, (std::vector<std::string>{"closed true cached true", "closed false cached false"}));
    EXPECT_EQ(device.CallCount(Gdpr::SetUserAnswer), 2u);
}

TEST_F(GamePrivacy, TheAdsReadTheCachedConsentAndTheTrackingPromptIsTheLibrarys) {
    // Created before the set-up on purpose: the same adapter turns from false to true, so it reads
    // the manager's cache when asked and keeps no value from its construction.
    Corvalis::Install::GameTargetedAdsConsent ads(manager);
    EXPECT_FALSE(ads.GetTargetedAdsConsent()) << "before any fetch";
    SetUpService({TargetedAdsRecord(Answered, false, true)});
    EXPECT_TRUE(ads.GetTargetedAdsConsent());
    Corvalis::Install::GameTrackingPrompt prompt;
    prompt.ShowATTPopup();
    EXPECT_TRUE(Orvex::UserPrivacy::IDFA::hasShownATTPopup());
}

}  // namespace
}  // namespace PrivacyTest
