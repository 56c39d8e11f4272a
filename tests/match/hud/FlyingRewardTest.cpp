/*
 * Runs reward icons from a start node to a target on a stepped clock and checks in which frame
 * they arrive, pulse, vanish and report their end. Three fixtures build on one another: the first
 * drives a single behaviour or its controller, the second adds audio, a HUD panel and the currency
 * event to reach the animator by reward id, and the third adds the results HUD with fake window
 * and profile objects. Frame numbers count from the call that starts the animation, so a test must
 * not step the clock between that call and its measurement.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/events/EventDispatcher.h"
#include "match/hud/HUDAnimationController.h"
#include "match/hud/HUDPanel.h"
#include "match/results/FlyingReward.h"
#include "match/results/FlyingRewardsAnimator.h"
#include "match/view/AudioEvents.h"
#include "match/view/AudioSampleList.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Effects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"

using namespace Corvalis::Match;
using Platform::GameObject;

namespace {

// A template tree: a root node, with a particle effect of `seconds` when given.
GameObject* Template(const std::string& key, float seconds = 0) {
    // The builder runs later, inside MakeTemplate's machinery, so it captures the key and seconds
    // by value.
    return Platform::Prefab::MakeTemplate(key, [key, seconds](GameObject* parent) {
        GameObject* node = GameObject::Create(key);
        node->SetParent(parent);
        // Zero seconds means a plain image, as for the icon. A positive value becomes the particle
        // duration, which the tests read back as the effect's length, such as 0.5 for the burst.
        if (seconds > 0) {
            node->AddComponent<Platform::Graphics::ParticleSystem>()->main.duration = seconds;
        } else {
            node->AddComponent<Platform::Image>();
        }
        return node;
    });
}

// Gives the tests one reward item with round timings. The target is 10 units away, so the flight
// takes 0.5 s at 20 units per second; changing the distance shifts the expected frames in this
// fixture's tests and in those built on it.
class FlyingRewards : public CorvaTest::CoreTest {
protected:
    FlyingRewards() {
        start = GameObject::Create("Start");
        end = GameObject::Create("End");
        end->SetWorldPosition({10, 0, 0});
        item.Id = "coin";
        item.FlyingRewardTemplate = Platform::Handle<GameObject>(Template("Test/Icon"));
        // The burst outlasts the landing effects on purpose of the numbers: icons are gone at 1.2
        // s, so a landing effect is over by 1.5 s, while the burst runs until 1.7 s and decides
        // the end.
        item.OnDestroyAnimationTemplate = Platform::Handle<GameObject>(Template("Test/Burst", 0.5f));
        item.LandingObjectTemplate = Platform::Handle<GameObject>(Template("Test/Landing", 0.3f));
        // With no random spread in speed the arrival frame is the same on each run; the exact
        // frame counts below depend on it.
        item.FlyingRewardAnimationSettings.RandomVelocityDelta = 0;
    }

    // Setup receives the item as it stands at this call, so a test that changes the item's
    // settings or templates must do so first.
    FlyingRewardBehaviour* MakeBehaviour() {
        auto* behaviour = GameObject::Create("Behaviour")->AddComponent<FlyingRewardBehaviour>();
        behaviour->Setup(item, start, end);
        return behaviour;
    }
    // The frames of 20 ms until `done` holds (-1: not within `maxFrames`).
    // The timeline sums each frame's float delta, 0.02f: 50 frames give
    // 0.9999996, short of 1.0 s, which is reached in the 51st; a tween or
    // the sequence whose end is within 1e-4 s ends, so 1.1, 1.2 and 1.7 s
    // (55, 60 and 85 frames sum to 1.0999995, 1.1999995, 1.699999) end in
    // those frames.
    int FramesWhen(const std::function<bool()>& done, int maxFrames = 400) {
        for (int i = 0; i < maxFrames; ++i) {
            // The condition is checked before each step, so 0 means it already held, and a
            // predicate may keep its own records because it runs once per frame. It is not checked
            // after the last step: with a limit of 400, a condition first true after frame 400
            // gives -1.
            if (done()) return i;
            Frames(1);
        }
        return -1;
    }

    GameObject* start = nullptr;
    GameObject* end = nullptr;
    FlyingRewardCollectionItem item;
};

TEST_F(FlyingRewards, IconsFlyPulseAndVanishOnTheTimeline) {
    FlyingRewardBehaviour* behaviour = MakeBehaviour();
    EXPECT_FLOAT_EQ(behaviour->OnDestroyAnimationDuration(), 0.5f);
    EXPECT_FLOAT_EQ(behaviour->LandingObjectAnimationDuration(), 0.3f);
    const std::int64_t f0 = Platform::Time::FrameCount();
    std::int64_t arrived = -1;
    behaviour->StartAnimation([&] { arrived = Platform::Time::FrameCount() - f0; });
    GameObject* node = behaviour->GetGameObject();
    ASSERT_EQ(node->ChildCount(), 6u);
    // A handle rather than a pointer, because the icon is destroyed while the loop still samples
    // it; Get then gives null and the scale counts as 0.
    Platform::Handle<GameObject> icon(node->Children().front());
    EXPECT_FLOAT_EQ(behaviour->SmallerFlyingDuration(), 0.5f);  // 10 units at 20 per second
    float largest = 0;
    std::int64_t largestAt = -1;
    const auto watch = [&] {
        const float scale = icon.Get() != nullptr ? icon.Get()->LocalScale().x : 0;
        // Strictly greater, so the frame kept is the first one at the peak and not a later one
        // with the same scale.
        if (scale > largest) {
            largest = scale;
            largestAt = Platform::Time::FrameCount() - f0;
        }
        return node->ChildCount() == 0;
    };
    const int gone = FramesWhen(watch);
    // The first arrival at 0.5 + 0.5 s, the pulse's top 0.1 s later, the
    // icons gone at its end 0.1 s after that.
    EXPECT_EQ(arrived, 51);
    // Compared exactly, not approximately: the largest sampled scale has to be the tween's end
    // value itself. A pulse that turned back without landing on its top would show a smaller
    // number.
    EXPECT_EQ(largest, 1.3f) << "the pulse's half ends at its top";
    EXPECT_EQ(largestAt, 55);
    EXPECT_EQ(gone, 60);
}

TEST_F(FlyingRewards, LandingEffectsStopAtTheMaximumAndTheEndWaitsForThem) {
    FlyingRewardBehaviour* behaviour = MakeBehaviour();
    int ends = 0;
    auto token = behaviour->SubscribeAnimationEnd([&] { ++ends; });
    bool burstSeen = false;
    std::size_t mostAtTarget = 0;
    behaviour->StartAnimation(nullptr);
    // The predicate also samples the burst and the target's children, since both are gone by the
    // time the test could look afterwards. Waiting for two end events covers the sequence's end
    // and the final routine's.
    EXPECT_EQ(FramesWhen([&] {
                  burstSeen = burstSeen || behaviour->OnDestroyEffect() != nullptr;
                  mostAtTarget = std::max(mostAtTarget, end->ChildCount());
                  return ends >= 2;
              }),
              85)
        << "1.2 s and the burst's 0.5 s: the sequence's end and the final routine's, in one frame";
    EXPECT_TRUE(burstSeen);
    EXPECT_EQ(behaviour->LandingObjectsInstantiated(), 2);  // 6 icons, at most 2 effects
    EXPECT_EQ(behaviour->LandingObjectsDestroyed(), 2);
    EXPECT_EQ(mostAtTarget, 3u);  // the burst and two landing effects
    // One more frame passes before the target is checked, as the effects' nodes are expected to be
    // gone only by then.
    Frames(1);
    EXPECT_EQ(end->ChildCount(), 0u);
    // A replayed behaviour keeps its counters: no more landing effects.
    behaviour->StartAnimation(nullptr);
    // The count carries on from 2, so 4 marks both end events of the second run. It still takes 85
    // frames because the burst's 0.5 s is waited for, with or without landing effects.
    EXPECT_EQ(FramesWhen([&] { return ends >= 4; }), 85);
    EXPECT_EQ(behaviour->LandingObjectsInstantiated(), 2);
}

TEST_F(FlyingRewards, WithoutEffectTemplatesTheCallbackStillRunsAndNothingWaits) {
    FlyingRewardCollectionItem plain = item;
    plain.OnDestroyAnimationTemplate = {};
    plain.LandingObjectTemplate = {};
    auto* behaviour = GameObject::Create("Plain")->AddComponent<FlyingRewardBehaviour>();
    behaviour->Setup(plain, start, end);
    const std::int64_t f0 = Platform::Time::FrameCount();
    std::int64_t arrived = -1;
    std::int64_t ended = -1;
    auto token = behaviour->SubscribeAnimationEnd([&] {
        // Keeps the first end event only, so a second one cannot overwrite the measured frame.
        if (ended < 0) ended = Platform::Time::FrameCount() - f0;
    });
    behaviour->StartAnimation([&] { arrived = Platform::Time::FrameCount() - f0; });
    FramesWhen([&] { return ended >= 0; });
    EXPECT_EQ(arrived, 51);
    EXPECT_EQ(ended, 60) << "at the icons' end, 1.2 s: no wait for effects";
    EXPECT_EQ(end->ChildCount(), 0u);
}

// Covers the two settings that leave no flight to time: no icons at all, and a velocity of zero,
// by which the distance cannot be divided. In both the arrival callback and the end event must
// still come, or a caller waiting on them would hang.
TEST_F(FlyingRewards, SettingsThatCannotFlyStillEnd) {
    struct Case {
        const char* name;
        int icons;
        float velocity;
        int arrival;  // frames after the start; 0: within StartAnimation
        int ends;     // end events heard by then
    };
    const Case cases[] = {
        {"no icons", 0, 20, 0, 1},
        // 25 frames of 0.02f sum to 0.50000006, past the 0.5 s spread; the
        // sequence then ends at once, and its end and the final routine's
        // are both heard.
        {"no speed: the icons arrive when they have spread", 6, 0, 25, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        item.FlyingRewardAnimationSettings.NumberOfObjects = c.icons;
        item.FlyingRewardAnimationSettings.FlyingVelocity = c.velocity;
        FlyingRewardBehaviour* behaviour = MakeBehaviour();
        int ends = 0;
        auto token = behaviour->SubscribeAnimationEnd([&] { ++ends; });
        const std::int64_t f0 = Platform::Time::FrameCount();
        std::int64_t arrived = -1;
        behaviour->StartAnimation([&] { arrived = Platform::Time::FrameCount() - f0; });
        FramesWhen([&] { return ends > 0; });
        EXPECT_EQ(arrived, c.arrival);
        // The wait stops at the first frame with an end event, so a count of 2 shows that both
        // events fell in that same frame.
        EXPECT_EQ(ends, c.ends);
    }
}

TEST_F(FlyingRewards, ControllerDestroysItsBehaviourOnceAtTheFirstEnd) {
    // Landing effects of 1 s outlive the burst, which separates the sequence's end from the end of
    // the last effect. With the fixture's 0.3 s both end events would fall in one frame, and the
    // test could not tell which one destroys the behaviour.
    item.LandingObjectTemplate = Platform::Handle<GameObject>(Template("Test/LongLanding", 1.0f));
    auto* controller = GameObject::Create("Controller")->AddComponent<FlyingRewardsController>();
    GameObject* parent = GameObject::Create("Parent");
    int starts = 0;
    int landed = 0;
    controller->Animate(
        item, parent, start, end, [&] { ++starts; }, [&] { ++landed; });
    // Checked before any frame runs: the start callback is called within Animate, and the
    // behaviour already hangs under the given parent.
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(parent->ChildCount(), 1u);
    Platform::Handle<FlyingRewardBehaviour> behaviour(
        parent->Children().front()->GetComponent<FlyingRewardBehaviour>());
    int ends = 0;
    auto token = behaviour.Get()->SubscribeAnimationEnd([&] { ++ends; });
    // The sequence ends at 1.2 s + the burst's 0.5 s, before the landing effects are gone.
    EXPECT_EQ(FramesWhen([&] { return behaviour.Get() == nullptr; }), 85);
    // A plain behaviour reports two ends; here the second is never heard because the first one
    // destroys it.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(landed, 1);
    // The landing effects still go, after their own second.
    Frames(60);
    EXPECT_EQ(end->ChildCount(), 0u);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

// Adds what the animator needs to play a reward by id: sounds loaded from the real content folder,
// a panel with coin and gem counters but none for experience, and a collection holding the item as
// "gem".
class RewardAnimator : public FlyingRewards {
protected:
    RewardAnimator() {
        // The type and the data folder are registered before the load that depends on both.
        AudioSampleList::RegisterResourceType();
        Platform::Resources::AddDataFolder(std::string(CORVA_CONTENT_DIR) + "/Resources");
        auto* list = Platform::Resources::Load<AudioSampleList>(AudioSampleList::ResourceName);
        Orvex::Audio::AudioManagerSettings settings;
        settings.musicSources = Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::Music, 2);
        settings.soundEffectSources =
            Orvex::Audio::AudioSourcePool(Orvex::Audio::AudioSourcePoolType::SoundEffect, 8);
        settings.sampleDictionary = list->Dictionary();
        GameObject::Create("Audio")->AddComponent<Orvex::Audio::AudioManager>(std::move(settings));
        auto* panel = GameObject::Create("HUD")->AddComponent<HUDPanel>();
        panel->TargetCoins = Platform::Handle<GameObject>(GameObject::Create("Coins"));
        // Gems fly to the node 10 units away, so the 1 s arrival of the base fixture holds here
        // too.
        panel->TargetGems = Platform::Handle<GameObject>(end);
        collection.items.push_back(item);
        // Renames the copy in the collection; the fixture's own item stays "coin" for later use.
        collection.items.back().Id = "gem";
        currency = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            FlyingRewardsAnimator::CurrencyUpdateEventId,
            [this](const std::string&, const Orvex::Core::ObjectArray& args) {
                ++currencyUpdates;
                arguments = args.size();
            });
    }

    CorvaTest::FakeFlyingRewardsCollection collection;
    Platform::Subscription currency;
    int currencyUpdates = 0;
    // Starts at a count no event is expected to carry, so reading 0 shows that the event came, and
    // came without arguments.
    std::size_t arguments = 99;
};

TEST_F(RewardAnimator, GemPlaysTheCoinSoundsAndRefreshesTheCountersAtTheFirstArrival) {
    FlyingRewardsAnimator* animator = FlyingRewardsAnimator::Instance();
    ASSERT_NE(animator, nullptr);
    GameObject* parent = GameObject::Create("Window");
    animator->AnimateReward("gem", parent, start);
    EXPECT_TRUE(AudioEvents::coinspopupEvent()->IsPlaying());
    EXPECT_TRUE(AudioEvents::coinsflyingEvent()->IsPlaying());
    EXPECT_FALSE(AudioEvents::coinscollectEvent()->IsPlaying());
    EXPECT_FALSE(AudioEvents::xpflyingEvent()->IsPlaying());
    EXPECT_EQ(FramesWhen([&] { return currencyUpdates > 0; }), 51) << "the first arrival, 1 s in";
    EXPECT_TRUE(AudioEvents::coinscollectEvent()->IsPlaying());
    EXPECT_EQ(arguments, 0u);
    // Runs to about 4 s, well after the remaining icons have landed, to show that six icons cause
    // a single refresh.
    Frames(150);
    EXPECT_EQ(currencyUpdates, 1);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

// Two different failures: "ticket" is not in the collection, while "xp" is but has no target on
// the panel. Neither callback runs in either case, so a caller must not rely on them to continue.
TEST_F(RewardAnimator, UnknownIdOrMissingCounterAnimatesNothing) {
    FlyingRewardsAnimator* animator = FlyingRewardsAnimator::Instance();
    GameObject* parent = GameObject::Create("Window");
    int calls = 0;
    animator->AnimateReward(
        "ticket", parent, start, [&] { ++calls; }, [&] { ++calls; });
    collection.items.push_back(item);
    collection.items.back().Id = "xp";  // the panel has no experience counter
    animator->AnimateReward(
        "xp", parent, start, [&] { ++calls; }, [&] { ++calls; });
    Frames(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(parent->ChildCount(), 0u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "[FlyingRewardsAnimator] The HUD panel has no counter for \"xp\"."));
}

// ---- the results HUD ------------------------------------------------------------

class ResultsHud : public RewardAnimator {
protected:
    ResultsHud() {
        collection.items.push_back(item);  // "coin"
        collection.items.push_back(item);
        collection.items.back().Id = "xp";
        GameObject* node = GameObject::Create("Results HUD");
        // The node stays inactive while its references are filled in. Each test switches it on
        // itself, after setting any window flags that activation should see.
        node->SetActive(false);
        hud = node->AddComponent<HUDAnimationController>();
        hud->currencyAnimation = Platform::Handle<FlyingRewardBehaviour>(Flight("Coins Flight"));
        hud->xpAnimation = Platform::Handle<FlyingRewardBehaviour>(Flight("Xp Flight"));
        hud->plusCoinsButton = Platform::Handle<Platform::Button>(
            GameObject::Create("+Coins")->AddComponent<Platform::Button>());
        hud->plusGemsButton =
            Platform::Handle<Platform::Button>(GameObject::Create("+Gems")->AddComponent<Platform::Button>());
        hud->characterProfile = &profile;
        // The controller keeps pointers to the fixture's fakes, so a flag changed in the middle of
        // a test counts at the next call.
        hud->matchResultWindow = &window;
    }
    // Sets only the end points and, unlike MakeBehaviour, does not call Setup.
    FlyingRewardBehaviour* Flight(const char* name) {
        auto* behaviour = GameObject::Create(name)->AddComponent<FlyingRewardBehaviour>();
        behaviour->StartTransform = Platform::Handle<GameObject>(start);
        behaviour->EndTransform = Platform::Handle<GameObject>(end);
        return behaviour;
    }
    // True only when both buttons are active, so a false result means at least one is hidden, not
    // necessarily both.
    [[nodiscard]] bool PlusShown() const {
        return hud->plusCoinsButton.Get()->GetGameObject()->ActiveSelf() &&
               hud->plusGemsButton.Get()->GetGameObject()->ActiveSelf();
    }

    CorvaTest::FakeMatchResultWindow window;
    CorvaTest::FakeCharacterProfileButton profile;
    HUDAnimationController* hud = nullptr;
};

TEST_F(ResultsHud, CoinsFlyOnceAndRefreshTheCountersWhenTheyLand) {
    hud->GetGameObject()->SetActive(true);
    EXPECT_FALSE(PlusShown());
    // Sent by method name, so renaming the controller's method without its registered message name
    // would break this path though the direct call below still compiled.
    hud->GetGameObject()->SendMessage("StartCurrencyAnimation");
    EXPECT_TRUE(AudioEvents::coinspopupEvent()->IsPlaying());
    EXPECT_TRUE(AudioEvents::coinsflyingEvent()->IsPlaying());
    // The 1 s flight: the tween adds each frame's float delta, 0.02f (a
    // little under 0.02), so 50 frames fall just short and the coins land in
    // the 51st.
    EXPECT_EQ(FramesWhen([&] { return currencyUpdates > 0; }), 51);
    EXPECT_TRUE(AudioEvents::coinscollectEvent()->IsPlaying());
    EXPECT_EQ(arguments, 0u);
    // With the flag set, a second start must add nothing: 100 frames are 2 s, twice the time a
    // flight needs to refresh the counters.
    window.playedCurrency = true;
    hud->StartCurrencyAnimation();
    Frames(100);
    EXPECT_EQ(currencyUpdates, 1);
}

TEST_F(ResultsHud, LoserExperienceFliesAtThePanelsEntryThenTheLevelBarAndPlusButtons) {
    hud->GetGameObject()->SetActive(true);
    window.winner = true;
    hud->OnPanelEnterAnimationFinished();  // a winner's waits for the results window
    EXPECT_FALSE(AudioEvents::xpflyingEvent()->IsPlaying());
    window.winner = false;
    hud->OnPanelEnterAnimationFinished();
    EXPECT_TRUE(AudioEvents::xpflyingEvent()->IsPlaying());
    EXPECT_EQ(FramesWhen([&] { return !profile.updates.empty(); }), 51) << "the first arrival, 1 s in";
    // The profile gets false when the experience has just flown in, and true when it was already
    // played, as the next test shows.
    EXPECT_EQ(profile.updates, std::vector<bool>{false});
    EXPECT_TRUE(PlusShown());
    EXPECT_TRUE(AudioEvents::xpcollectEvent()->IsPlaying());
}

TEST_F(ResultsHud, PlayedExperienceRefreshesAtOnceAndKeepsThePlusButtons) {
    // Set before activation, because activation is where the plus buttons are hidden or left
    // showing.
    window.playedXp = true;
    hud->GetGameObject()->SetActive(true);
    EXPECT_TRUE(PlusShown());
    hud->StartXpAnimation();
    // No frame has run since the call, so the refresh happens inside it and not at some later
    // arrival.
    EXPECT_EQ(profile.updates, std::vector<bool>{true});
    EXPECT_FALSE(AudioEvents::xpflyingEvent()->IsPlaying());
    hud->GetGameObject()->SendMessage("onPackAppearAnimationStarting");
    EXPECT_TRUE(AudioEvents::matchendpackEvent()->IsPlaying());
}

}  // namespace
