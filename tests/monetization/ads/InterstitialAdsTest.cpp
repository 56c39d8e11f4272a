/*
 * Checks when the interstitial manager answers the caller of a show, and with what result. A show
 * can be refused by the validator, refused by the wrapper after the start callback, fail in the
 * SDK after acceptance, or end with a close, and only the close answers true. The fixture leaves
 * one interstitial loaded, then the tests raise SDK events by hand and compare the answers with
 * what the fakes recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "core/events/GlobalEventDispatcher.h"
#include "monetization/ads/AdsProvider.h"
#include "monetization/ads/InterstitialAdsListener.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/OnInterstitialShown.h"
#include "net/backend/VorlinkComm.h"
#include "platform/di/DiContainer.h"
#include "support/FakeAdsSeams.h"

namespace AdsTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;
using Strings = std::vector<std::string>;
using Answers = std::vector<bool>;

// The interstitial manager over the real provider and wrapper, the fake SDK
// and a recording validator; the first interstitial is loaded and ready.
class Interstitials : public AdsTest {
protected:
    void SetUp() override {
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:9", nullptr, 20000);
        container.Bind<Orvex::Net::VorlinkComm>().FromInstance(comm);
        container.Bind<ads::ITargetedAdsConsent>().FromInstance(&consent);
        container.Bind<ads::IAdsAppKeyProvider>().FromInstance(&appKeys);
        container.Bind<ads::IAdsCallbackHandler>().FromInstance(&callbacks);
        container.Bind<ads::IAdConditionValidator>().FromInstance(&validator);
        // The provider and the manager are both built from the resolver, so the bindings come
        // first.
        provider = std::make_unique<ads::AdsProvider>(resolver);
        manager = std::make_unique<ads::InterstitialAdsManager>(
            resolver, *provider, std::make_unique<ads::InterstitialAdsListener>());
        shownEvents = Orvex::Core::GlobalEventDispatcher::Subscribe<ads::AdsEvents::OnInterstitialShown>(
            [this](const ads::AdsEvents::OnInterstitialShown&) { ++published; });
        manager->Initialize();
        // The first interstitial is asked for by the initialisation's poll.
        RunSeconds(2.1);
        // Exactly one load is pending here, and raising ready completes it, so a test's first show
        // has an ad to use.
        ASSERT_EQ(sdk.CountOf("LoadInterstitial"), 1);
        sdk.RaiseInterstitialReady();
        // Drops the funnel events of the preload, so Steps() holds just what the test itself
        // causes.
        funnel.clear();
    }

    void TearDown() override {
        // The manager refers to the provider and must go before it; the connection is closed once
        // both are gone.
        manager.reset();
        provider.reset();
        comm->Close();
        comm.reset();
        AdsTest::TearDown();
    }

    // Counts frames of 0.02 seconds and rounds to the nearest: 2.1 seconds are 105 frames, where
    // plain truncation could lose one to floating-point error.
    void RunSeconds(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
    // The callback keeps a reference, so the vector must still exist whenever the manager answers.
    // Collecting into a vector rather than a flag makes a second answer visible.
    [[nodiscard]] ads::AdShowCallback Record(Answers& answers) {
        return [&answers](bool result) { answers.push_back(result); };
    }
    [[nodiscard]] const ads::PlacementData& InterstitialData() {
        return *provider->GetAdPlacementProvider()->Data(ads::ManagerTypes::InterstitialAdsManager);
    }

    CorvaTest::FakeTargetedAdsConsent consent;
    CorvaTest::FakeAdsAppKeyProvider appKeys;
    CorvaTest::FakeAdsCallbackHandler callbacks;
    CorvaTest::FakeAdConditionValidator validator;
    // Declared after the fakes and before the resolver: the resolver is initialised from the
    // container, and members are destroyed in reverse order, so the bound fakes outlive it.
    Platform::DiContainer container;
    CorvaTest::ContainerResolver resolver{container};
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<ads::AdsProvider> provider;
    std::unique_ptr<ads::InterstitialAdsManager> manager;
    Platform::Subscription shownEvents;
    int published = 0;
};

TEST_F(Interstitials, ARefusedShowAnswersFalseAtOnceAndDoesNothingElse) {
    validator.canShow = false;
    Answers answers;
    manager->ShowAd(std::nullopt, Record(answers));
    EXPECT_EQ(answers, Answers{false});
    EXPECT_EQ(published, 0);
    EXPECT_EQ(callbacks.started, 0);
    EXPECT_EQ(sdk.CountOf("ShowInterstitial"), 0);
    // A refusal leaves no funnel step at all, not even the "opportunity" that opens an accepted
    // show.
    EXPECT_EQ(Steps(), Strings{});
    // ForceShowAd skips the validator.
    manager->ForceShowAd(std::nullopt, Record(answers));
    EXPECT_EQ(sdk.CountOf("ShowInterstitial"), 1);
    // The single question came from ShowAd; a second one would mean ForceShowAd had consulted the
    // validator too.
    EXPECT_EQ(validator.asked, 1);
}

TEST_F(Interstitials, AShowOnAManagerNeverInitialisedAnswersFalseAtOnce) {
    ads::InterstitialAdsManager uninitialised(resolver, *provider,
                                              std::make_unique<ads::InterstitialAdsListener>());
    Answers answers;
    uninitialised.ShowAd(std::nullopt, Record(answers));
    // Forcing skips the validator but not the need for Initialize, so this call is answered false
    // as well.
    uninitialised.ForceShowAd(std::nullopt, Record(answers));
    EXPECT_EQ(answers, (Answers{false, false}));
    EXPECT_EQ(sdk.CountOf("ShowInterstitial"), 0);
    EXPECT_EQ(callbacks.started, 0);
    EXPECT_FALSE(uninitialised.HasPendingShowCallback());
}

TEST_F(Interstitials, AnAcceptedShowIsAnsweredTrueOnCloseAfterTheNextPreloadStarted) {
    Answers answers;
    bool preloadingAtClose = false;
    manager->ShowAd(std::nullopt, [&](bool result) {
        // Sampled inside the callback, since the order of preload and answer can't be told apart
        // once RaiseInterstitialClosed has returned.
        preloadingAtClose = InterstitialData().PreloadRoutine != nullptr;
        answers.push_back(result);
    });
    // The event is published on acceptance, before the SDK reports the ad as shown, while the
    // caller is still waiting.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(callbacks.started, 1);
    EXPECT_EQ(Steps().front(), "opportunity");
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(manager->HasPendingShowCallback());

    sdk.RaiseInterstitialShown();
    // The shown event informs the validator only; the caller's answer and the finished callback
    // wait for the close.
    EXPECT_EQ(validator.shown, Answers{true});
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(callbacks.finished, 0);

    sdk.RaiseInterstitialClosed();
    EXPECT_EQ(answers, Answers{true});
    EXPECT_TRUE(preloadingAtClose);
    EXPECT_EQ(callbacks.finished, 1);
    EXPECT_FALSE(manager->HasPendingShowCallback());
    RunSeconds(2.1);
    // One load from SetUp and one from the preload begun at close, which needs these frames to
    // reach the SDK.
    EXPECT_EQ(sdk.CountOf("LoadInterstitial"), 2);
}

TEST_F(Interstitials, AWrapperRefusalAnswersFalseWithoutTheEvent) {
    Answers first;
    // This first show uses up the interstitial that SetUp loaded, and no frames run afterwards to
    // load another.
    manager->ShowAd(std::nullopt, Record(first));
    sdk.RaiseInterstitialShown();
    sdk.RaiseInterstitialClosed();
    // Nothing is loaded now: the wrapper refuses, the handler still heard the start.
    Answers second;
    manager->ShowAd(std::nullopt, Record(second));
    EXPECT_EQ(second, Answers{false});
    // Still the first show's event: a refused show publishes none, although the started count
    // rises to 2.
    EXPECT_EQ(published, 1);
    EXPECT_EQ(callbacks.started, 2);
}

TEST_F(Interstitials, ADisplayFailureAfterAcceptanceAnswersTheCallerFalse) {
    Answers answers;
    manager->ShowAd(std::nullopt, Record(answers));
    // Proves the show was accepted, so the false answer below comes from the SDK's failure and not
    // from a refusal.
    ASSERT_EQ(published, 1);
    sdk.Events().interstitialShowFailed.Raise("no fill");
    EXPECT_EQ(validator.shown, Answers{false});
    EXPECT_EQ(answers, Answers{false});
    EXPECT_FALSE(manager->HasPendingShowCallback());
}

TEST_F(Interstitials, AReplacedCallerIsAnsweredFalseAndOnlyOnce) {
    Answers first;
    Answers second;
    manager->ShowAd(std::nullopt, Record(first));
    sdk.RaiseInterstitialShown();
    manager->ShowAd(std::nullopt, Record(second));
    // Answered within the second ShowAd call, before any close is raised.
    EXPECT_EQ(first, Answers{false});
    sdk.RaiseInterstitialClosed();
    // The close must not reach the replaced caller again; a second answer would add another entry
    // here.
    EXPECT_EQ(first, Answers{false});
    // Leaves open whether the second caller has been answered by now, but rules out two answers.
    EXPECT_LE(second.size(), 1u);
}

}  // namespace
}  // namespace AdsTest
