/*
 * Checks the consent rules from the inside out: first ConsentManager alone, with its cache and its
 * decisions to ask and to send, then GdprManager, which joins set-up, listening, popups and
 * answers around that cache. Bridge calls are recorded and answered by a scripted device. A
 * consents answer travels from the bridge through the static GDPR listeners into the cache,
 * possibly on another thread, while the main thread reads it. The last tests cover the game-time
 * timeout and the tracking prompt.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PrivacyFixture.h"
#include "accounts/privacy/ConsentManager.h"
#include "accounts/privacy/GdprManager.h"
#include "accounts/privacy/IDFA.h"
#include "accounts/privacy/Logger.h"
#include "accounts/privacy/TaskUtils.h"
#include "platform/engine/Time.h"
#include "platform/tasks/Task.h"
#include "support/FakeUserPrivacy.h"

namespace PrivacyTest {
namespace {

namespace Gdpr = Platform::Native::ZrGdpr;
using Orvex::UserPrivacy::ConsentManager;
using Orvex::UserPrivacy::GdprManager;
using ZQServices::ConsentData;
using ConsentStep = ZQServices::ConsentState;
using ZQServices::ConsentType;
using ZQServices::FetchConsentResult;
using ZQServices::GDPR;

// A consent manager whose cache holds `cached` (nothing when empty).
void Cache(ConsentManager& consent, std::optional<ConsentData> cached) {
    // An empty optional saves nothing, which is a different state from a cached refusal: the first
    // makes the manager ask, while a refusal makes it ask only if its entry asks.
    if (cached) consent.SaveConsents(FetchConsentResult::Success, {*cached});
}

using Consent = PrivacyTest;

// Asking needs either an empty cache or an entry that asks and is not given. Consent needs an
// entry that is given. So "given, asks" yields no question and true, and "not given, does not ask"
// yields no question and false.
TEST_F(Consent, AskAndConsentFollowTheCachedEntry) {
    const struct {
        const char* name;
        std::optional<ConsentData> cached;
        bool ask;
        bool consent;
    } cases[] = {
        {"nothing cached", std::nullopt, true, false},
        {"given, asks", TargetedAdsData(ConsentStep::Answered, true, true), false, true},
        {"given, does not ask", TargetedAdsData(ConsentStep::Answered, false, true), false, true},
        {"not given, asks", TargetedAdsData(ConsentStep::NotSeen, true, false), true, false},
        {"not given, does not ask", TargetedAdsData(ConsentStep::Answered, false, false), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentManager consent;
        Cache(consent, c.cached);
        EXPECT_EQ(consent.ShouldAskGDPRConsent(), c.ask);
        EXPECT_EQ(consent.GetTargetedAdsConsent(), c.consent);
    }
}

// Sending is skipped only when three things hold together: the cached step is Answered, the
// service does not ask, and the cached answer equals the new one. Each "the same answer" case that
// is still sent breaks exactly one of them; for example, a NotSeen entry with consent given still
// sends true.
TEST_F(Consent, AnAnswerIsSentAndRefetchedUnlessTheServiceHoldsExactlyIt) {
    const struct {
        const char* name;
        std::optional<ConsentData> cached;
        bool answer;
        bool sent;
    } cases[] = {
        {"nothing cached", std::nullopt, true, true},
        {"the same answer, answered", TargetedAdsData(ConsentStep::Answered, false, true), true, false},
        {"the same refusal, answered", TargetedAdsData(ConsentStep::Answered, false, false), false, false},
        {"the same answer, not seen", TargetedAdsData(ConsentStep::NotSeen, false, true), true, true},
        {"the same answer, the service asks", TargetedAdsData(ConsentStep::Answered, true, true), true, true},
        {"a different answer", TargetedAdsData(ConsentStep::Answered, false, true), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Running each case with both results separates two things: SetUserAnswer returns what the
        // bridge said, but the refetch follows even when the bridge answered 0.
        for (const std::int32_t nativeResult : {1, 0}) {
            device.ClearCalls();
            gdpr.SetUserAnswerResult(nativeResult);
            ConsentManager consent;
            Cache(consent, c.cached);
            EXPECT_EQ(consent.ShouldSendConsentToServer(c.answer), c.sent);
            const bool taken = consent.SetUserAnswer(ConsentType::TargetedAds, c.answer);
            if (c.sent) {
                EXPECT_EQ(taken, nativeResult == 1) << "the bridge's answer";
                // The device records a callback as "<pointer>" because its address means nothing
                // to a comparison. The "0" after it is the flag for not asking an immediate
                // answer.
                EXPECT_EQ(device.Calls(),
                          (std::vector<NativeCall>{
                              {"zrservices", "zr_gdpr_setUserAnswer", {"1", c.answer ? "1" : "0"}},
                              {"zrservices", "zr_gdpr_fetchCurrentConsents", {"<pointer>", "0"}},
                          }));
            } else {
                // An answer that need not be sent counts as taken, even in the pass where the
                // bridge would have answered 0.
                EXPECT_TRUE(taken);
                EXPECT_TRUE(device.Calls().empty()) << "nothing sent, nothing fetched";
            }
        }
    }
}

TEST_F(Consent, OnlyASuccessfulAnswersLastTargetedAdsEntryIsCached) {
    const ConsentData given = TargetedAdsData(ConsentStep::Answered, false, true);
    const ConsentData refused = TargetedAdsData(ConsentStep::Answered, true, false);
    const ConsentData policy{ConsentType::PrivacyPolicy, ConsentStep::Answered, false, false, false};
    ConsentManager consent;
    // The policy entry comes last to show that the choice goes by type first and position second:
    // it is skipped, and the refusal before it wins over the given consent at the front.
    consent.SaveConsents(FetchConsentResult::Success, {given, refused, policy});
    EXPECT_EQ(consent.CachedConsentData(), refused) << "the later targeted-ads entry wins";
    // These run one after another on the same manager, so the refusal has to survive all four. A
    // successful answer with no targeted-ads entry does not clear the cache, and a failed one is
    // ignored even though it carries an entry.
    const struct {
        const char* name;
        FetchConsentResult result;
        std::vector<ConsentData> data;
    } unchanged[] = {
        {"only a privacy-policy entry", FetchConsentResult::Success, {policy}},
        {"no entries", FetchConsentResult::Success, {}},
        {"a failed fetch", FetchConsentResult::ServerError, {given}},
        {"already fetching", FetchConsentResult::AlreadyFetching, {given}},
    };
    for (const auto& c : unchanged) {
        SCOPED_TRACE(c.name);
        consent.SaveConsents(c.result, c.data);
        EXPECT_EQ(consent.CachedConsentData(), refused);
    }
}

TEST_F(Consent, AnAnswerFromAWorkerThreadReplacesTheCacheWholeWhileTheMainThreadReads) {
    // Two records whose every field differs: a mixed read would show.
    const ConsentData first{ConsentType::TargetedAds, ConsentStep::NotSeen, true, false, false};
    const ConsentData second{ConsentType::TargetedAds, ConsentStep::Answered, false, true, true};
    ConsentManager consent;
    std::atomic<bool> done{false};
    // The writer alternates between the records. Its last index is 19999, which is odd, so the
    // cache must end on the second one.
    std::thread native([&] {
        for (int i = 0; i < 20000; ++i)
            consent.SaveConsents(FetchConsentResult::Success, {i % 2 ? second : first});
        done = true;
    });
    int reads = 0;
    int mixed = 0;
    // The second condition forces at least one read, in case the writer finishes before this loop
    // starts.
    while (!done || reads == 0) {
        const auto cached = consent.CachedConsentData();
        // An empty cache is not counted as mixed, because the reader may get here before the first
        // save.
        if (cached && !(*cached == first || *cached == second)) ++mixed;
        (void)consent.ShouldAskGDPRConsent();
        ++reads;
    }
    // The final check needs the writer to be finished, and the thread uses locals by reference, so
    // it has to be joined before they go.
    native.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(consent.CachedConsentData(), second);
}

// The privacy service over the scripted bridge, the recorded game hooks and
// a fixed endpoint.
class Manager : public PrivacyTest {
protected:
    // The manager's callback reads this member through the fixture, so a test can change the
    // endpoint between set-ups without building a new manager.
    std::string endpoint = "https://plinth.example";
    CorvaTest::FakeUserPrivacyImplementation privacy;
    CorvaTest::FakeUserAccountDeletionImplementation deletion;
    GdprManager manager{privacy, deletion, [this] { return endpoint; }};
};

// The three cases with an empty value script a successful set-up, so only the missing value can be
// what stops them. A failed set-up still sends the API version but never fetches.
TEST_F(Manager, SetUpNeedsUserTokenAndEndpointAndFetchesOnlyAfterASuccessfulSetUp) {
    const struct {
        const char* name;
        const char* user;
        const char* token;
        const char* endpoint;
        std::int32_t setupResult;
        std::vector<std::string> calls;
    } cases[] = {
        {"empty token", "user", "", "https://plinth.example", 1, {}},
        {"empty user id", "", "token", "https://plinth.example", 1, {}},
        {"no endpoint", "user", "token", "", 1, {}},
        {"set-up fails",
         "user",
         "token",
         "https://plinth.example",
         0,
         {"zr_gdpr_setupWithCustomToken", "zr_gdpr_setUserConsentApiVersion"}},
        {"set up",
         "user",
         "token",
         "https://plinth.example",
         1,
         {"zr_gdpr_setupWithCustomToken", "zr_gdpr_setUserConsentApiVersion",
          "zr_gdpr_fetchCurrentConsents"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device.ClearCalls();
        endpoint = c.endpoint;
        gdpr.SetSetupResult(c.setupResult);
        manager.SetupGdpr(c.user, c.token);
        EXPECT_EQ(EntryPointsCalled(), c.calls);
    }
    // These checks rely on "set up" being the last case: the device was cleared before it, so its
    // three calls are the ones recorded, in the order listed there.
    const auto calls = device.Calls();
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{"user", "token", "https://plinth.example", ""}));
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"1"}) << "version 2";
    EXPECT_EQ(calls[2].arguments[1], "0") << "no immediate answer asked";
}

TEST_F(Manager, EverySetUpFetchesAgainButListensOnce) {
    gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(Answered, false, true)});
    // Building the manager does not subscribe it. The listener appears with the first set-up, and
    // the second set-up must not add another, or each answer would be handled twice.
    EXPECT_EQ(GDPR::ConsentsResponseListeners().HandlerCount(), 0u);
    manager.SetupGdpr("user", "token");
    manager.SetupGdpr("user", "token");  // a reconnect
    EXPECT_EQ(device.CallCount(Gdpr::FetchCurrentConsents), 2u);
    EXPECT_EQ(GDPR::ConsentsResponseListeners().HandlerCount(), 1u);
    EXPECT_TRUE(manager.Consent().GetTargetedAdsConsent());
    // A failed fetch leaves the cache as it was.
    gdpr.SetConsentsAnswer(8, {TargetedAdsRecord(Answered, true, false)});
    // Asked through the static GDPR call and not through the manager, so the answer reaches the
    // manager only by way of its listener.
    GDPR::FetchCurrentConsents(false);
    EXPECT_TRUE(manager.Consent().GetTargetedAdsConsent());
}

TEST_F(Manager, StopsListeningWhenItGoes) {
    {
        // The fixture's own manager is never set up in this test, so the single handler counted
        // belongs to this one and has to leave with it.
        GdprManager other(privacy, deletion, [] { return std::string("https://plinth.example"); });
        other.SetupGdpr("user", "token");
        EXPECT_EQ(GDPR::ConsentsResponseListeners().HandlerCount(), 1u);
    }
    EXPECT_EQ(GDPR::ConsentsResponseListeners().HandlerCount(), 0u);
    GDPR::FetchCurrentConsents(false);  // answered with nobody to hear it
}

TEST_F(Manager, AnAnswerIsAppliedThenSentThenHandedToTheCloseCallback) {
    manager.SetupGdpr("user", "token");
    device.ClearCalls();
    // After the answer the service holds it.
    gdpr.SetConsentsAnswer(0, {TargetedAdsRecord(Answered, false, true)});
    std::vector<std::string> order;
    // Each note holds the number of bridge calls made so far and the cached consent, so one string
    // proves the order: two calls, a refreshed cache, and only then the close callback.
    manager.ShowTargetedAdsConsentPopup([&](bool consent) {
        order.push_back(std::string("closed ") + (consent ? "true" : "false") + " after " +
                        std::to_string(device.Calls().size()) + " bridge calls, cached " +
                        (manager.Consent().GetTargetedAdsConsent() ? "true" : "false"));
    });
    EXPECT_EQ(privacy.calls, std::vector<std::string>{"ask"});
    privacy.confirm();
    EXPECT_EQ(privacy.calls, (std::vector<std::string>{"ask", "apply true"}));
    EXPECT_EQ(EntryPointsCalled(),
              (std::vector<std::string>{"zr_gdpr_setUserAnswer", "zr_gdpr_fetchCurrentConsents"}));
    EXPECT_EQ(order, std::vector<std::string>{"closed true after 2 bridge calls, cached true"});

    // The same answer again: the service holds it, so nothing is sent; the
    // hook and the close callback still run.
    device.ClearCalls();
    order.clear();
    manager.ShowTargetedAdsConsentPopup(
        [&](bool consent) { order.push_back(consent ? "closed true" : "closed false"); });
    // The refetch cached an answered, given entry that does not ask, which is exactly the answer
    // given here, so the send rule finds nothing to send.
    privacy.confirm();
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(order, std::vector<std::string>{"closed true"});
    EXPECT_EQ(privacy.calls.back(), "apply true");
}

// In this popup confirming means keeping, so the first button applies true and the second applies
// false.
TEST_F(Manager, TheRevokePopupKeepsWithItsFirstButtonAndRevokesWithItsSecond) {
    std::vector<bool> closed;
    for (const bool keep : {true, false}) {
        manager.ShowTargetedAdsConsentRevokePopup([&](bool consent) { closed.push_back(consent); });
        keep ? privacy.confirm() : privacy.cancel();
    }
    EXPECT_EQ(privacy.calls, (std::vector<std::string>{"revoke", "apply true", "revoke", "apply false"}));
    EXPECT_EQ(closed, (std::vector<bool>{true, false}));
    // A popup's callback is kept until the next popup replaces it.
    manager.AcceptTargetedAds();
    EXPECT_EQ(closed, (std::vector<bool>{true, false, true}));
}

// The refusal is listed first and the given consent second. A reader must never see the refusal,
// since the whole list is reduced to its last targeted-ads entry before it reaches the cache.
TEST_F(Manager, AConsentsAnswerOnTheNativeThreadFillsTheCacheTheMainThreadReads) {
    // Held keeps the answer in the device until it is released, which gives the test a certain
    // moment between the request and its answer.
    device.SetAnswerMode(Gdpr::FetchCurrentConsents, AnswerMode::Held);
    gdpr.SetConsentsAnswer(
        0, {TargetedAdsRecord(Answered, false, false), TargetedAdsRecord(Answered, false, true)});
    manager.SetupGdpr("user", "token");
    ASSERT_EQ(device.HeldCount(), 1u);
    EXPECT_FALSE(manager.Consent().CachedConsentData()) << "nothing cached before the answer";
    EXPECT_FALSE(manager.Consent().GetTargetedAdsConsent());
    // The answer arrives on a thread of its own while the main thread reads:
    // each read finds nothing or the whole answer.
    std::thread native([&] { device.ReleaseHeld(); });
    // Stops as soon as consent is seen or after 1000 tries, whichever comes first. It may end
    // before the answer arrives, so the firm checks wait until after the join.
    for (int i = 0; i < 1000 && !manager.Consent().GetTargetedAdsConsent(); ++i) {
        const auto cached = manager.Consent().CachedConsentData();
        if (cached) EXPECT_EQ(*cached, TargetedAdsData(ConsentStep::Answered, false, true));
        std::this_thread::yield();
    }
    native.join();
    const auto cached = manager.Consent().CachedConsentData();
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, TargetedAdsData(ConsentStep::Answered, false, true));
    EXPECT_TRUE(manager.Consent().GetTargetedAdsConsent());
    EXPECT_FALSE(manager.Consent().ShouldAskGDPRConsent());
}

// Timeout hands back the very source it was given and cancels it once two seconds of game time
// have passed, unless it has a result by then.
TEST_F(PrivacyTest, TimeoutCancelsAnOpenSourceAfterScaledGameTime) {
    using Orvex::UserPrivacy::TaskUtils;
    Platform::TaskCompletionSource<int> open;
    Platform::TaskCompletionSource<int> answered;
    EXPECT_EQ(&TaskUtils::Timeout(open, std::chrono::seconds(2)), &open);
    (void)TaskUtils::Timeout(answered, std::chrono::seconds(2));
    // Changed after both timeouts have started, so the scale has to act on waits already running.
    Platform::Time::SetTimeScale(0.5f);
    Frames(150);  // 3 s of real time, 1.5 s of game time
    EXPECT_FALSE(open.GetTask().IsCompleted()) << "the time scale counts";
    answered.SetResult(4);
    // Sixty more frames add 1.2 s of real time, or 0.6 s at half speed. That makes 2.1 s of game
    // time in all, just past the two-second limit.
    Frames(60);
    EXPECT_TRUE(open.GetTask().IsCanceled());
    EXPECT_EQ(answered.GetTask().GetResult(), 4) << "a source with its result is left alone";
}

TEST_F(PrivacyTest, TheTrackingPromptShowsNothingAndNotesItWasShown) {
    using Orvex::UserPrivacy::IDFA;
    EXPECT_FALSE(IDFA::ShouldShowATTPopup());
    // The flag is static, so it has to be checked as unset first; otherwise a value left by
    // another test could make the last check pass.
    EXPECT_FALSE(IDFA::hasShownATTPopup());
    IDFA::ShowATTPopup();
    EXPECT_TRUE(IDFA::hasShownATTPopup());
    // Logging through this class must leave no record in the captured log.
    Orvex::UserPrivacy::Logger::Log("discarded");
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace PrivacyTest
