/*
 * Tests the game's side of rewarded video ads: picking an app key from environment settings, and
 * turning reward answers into windows, pack openings and events. The AppKeys tests write JSON
 * settings to a temporary folder and query the provider under different environments and
 * platforms. The Resolvers tests push server messages straight into the connection; the resolvers
 * then work with a scripted wallet and calculator, and fakes record what is shown. The fakes keep
 * the animation callbacks, so a test decides when an animation ends and can check what is
 * published before and after. Connect must run first wherever an authenticated session is
 * expected.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "commerce/ads/CorvaAdsAppKeyProvider.h"
#include "commerce/ads/ExtraCardRewardResolver.h"
#include "commerce/ads/GameAdsAdapters.h"
#include "commerce/ads/GameAdsSeams.h"
#include "commerce/ads/TornelGachaAccelerationRewardResolver.h"
#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/events/EventDispatcher.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "platform/engine/Resources.h"
#include "platform/tasks/Task.h"
#include "support/FramePump.h"
#include "support/RecordingRemoteWallet.h"
#include "support/TestBackend.h"
#include "support/TestSession.h"
#include "tables/DataAssets.h"
#include "vorlink_user.pb.h"

namespace AdsGameTest {
namespace {

namespace ads = Orvex::ZQAdsImplementation;
namespace user = vorlink::user_proto;
using Corvalis::Configuration::CorvaEnvironmentSettings;
using Orvex::Core::BuildEnvironment;
using Platform::RuntimePlatform;

// ---- app keys ------------------------------------------------------------------------

class AppKeys : public ViewsTest::ViewsTest {
protected:
    // Each key spells out its network, platform and environment, as in is-ios-Testing, so a wrong
    // pick is plain from the failed comparison. The router file lists the four settings by file
    // name and starts on Development.
    AppKeys() {
        Orvex::Core::BuildEnvironmentRouter::RegisterDataType();
        std::string list;
        for (const char* name : {"Development", "Testing", "Staging", "Production"}) {
            const std::string id(name);
            Write(id + "AdsSettings", R"({"type":"CorvaEnvironmentSettings","data":{"displayName":")" + id +
                                          R"(","ironSourceAppKeyAndroid":"is-android-)" + id +
                                          R"(","ironSourceAppKeyIos":"is-ios-)" + id +
                                          R"(","adMobAppIdAndroid":"am-android-)" + id +
                                          R"(","adMobAppIdIos":"am-ios-)" + id + R"("}})");
            list += std::string(list.empty() ? "" : ",") + "\"" + id + "AdsSettings\"";
        }
        Write("BuildEnvironmentRouter",
              R"({"type":"BuildEnvironmentRouter","data":{"buildEnvironment":"Development","settings":[)" +
                  list + "]}}");
        Platform::Resources::AddDataFolder(folder.Path());
    }
    void TearDown() override {
        // Resource registration is static and outlasts the fixture, so each written name is taken
        // out again. A name written twice is also unregistered twice.
        for (const auto& name : written) Platform::Resources::Unregister(name);
        ViewsTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream dies at the end of the statement, which flushes and closes the file
        // before anything reads it.
        std::ofstream(folder.Path() / (name + ".json")) << text;
        written.push_back(name);
    }
    // Selects the environment and platform first, since the provider is given only the mediation
    // and has to find the other two itself.
    std::string KeyOf(BuildEnvironment environment, RuntimePlatform platform, ads::AdMediation mediation) {
        Orvex::Core::BuildEnvironmentRouter::Instance()->SetBuildEnvironment(environment);
        GetEngine().App().platform = platform;
        return provider.GetKey(mediation);
    }

    // As a member, the folder still exists while TearDown unregisters the resources written to it.
    CorvaTest::TempDir folder;
    std::vector<std::string> written;
    Corvalis::Ads::CorvaAdsAppKeyProvider provider;
};

TEST_F(AppKeys, TheKeysComeFromTheSelectedEnvironmentsSettingsForTheRunningPlatform) {
    struct Case {
        BuildEnvironment environment;
        RuntimePlatform platform;
        ads::AdMediation mediation;
        const char* key;
    };
    // One provider serves all six cases, so a key kept from an earlier environment or platform
    // would fail a later one. The last two run on platforms for which the settings have no key
    // field.
    for (const Case& c :
         {Case{BuildEnvironment::Production, RuntimePlatform::Android, ads::AdMediation::IronSource,
               "is-android-Production"},
          Case{BuildEnvironment::Testing, RuntimePlatform::IPhonePlayer, ads::AdMediation::IronSource,
               "is-ios-Testing"},
          Case{BuildEnvironment::Staging, RuntimePlatform::Android, ads::AdMediation::AdMob,
               "am-android-Staging"},
          Case{BuildEnvironment::Development, RuntimePlatform::IPhonePlayer, ads::AdMediation::AdMob,
               "am-ios-Development"},
          Case{BuildEnvironment::Production, RuntimePlatform::LinuxPlayer, ads::AdMediation::IronSource, ""},
          Case{BuildEnvironment::Production, RuntimePlatform::WindowsEditor, ads::AdMediation::AdMob, ""}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.environment) << " / " << static_cast<int>(c.platform));
        EXPECT_EQ(KeyOf(c.environment, c.platform, c.mediation), c.key);
    }
    // Two entries remain after six lookups, so switching environment or platform adds none.
    EXPECT_EQ(provider.AppKeys().size(), 2u);
}

TEST_F(AppKeys, SettingsThatAreNotTheGamesKindGiveNoKey) {
    // Overwrites the constructor's file of the same name before the test's first lookup. The
    // router still lists it for Development, but its data has none of the app key fields.
    Write("DevelopmentAdsSettings", R"({"type":"BuildEnvironmentSettings","data":{"displayName":"Plain"}})");
    EXPECT_EQ(KeyOf(BuildEnvironment::Development, RuntimePlatform::Android, ads::AdMediation::IronSource),
              "");
}

// ---- reward resolvers ---------------------------------------------------------------

class FakeAdManagers final : public Corvalis::Ads::IGameAdManagers {
public:
    std::shared_ptr<ads::ProgressiveAdsState> ProgressiveState() override { return progressive; }
    std::shared_ptr<ads::ProgressiveAdsState> ExtraCardState() override { return nullptr; }
    bool PreloadExtraCardAd() override { return true; }
    std::shared_ptr<ads::ProgressiveAdsState> progressive;
};

// Splits a pack opening into two separate endings: the returned task completes when the test sets
// opened, and the animation callback runs only when the test calls finish.
class FakeCardPacks final : public Corvalis::Ads::IAdRewardCardPacks {
public:
    Platform::Task<void> ShowGachaOpenAnimation(
        const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>&,
        const std::optional<Orvex::Qbx::ContextData>&, const std::string& packType,
        std::function<void()> onAnimationFinish) override {
        openings.push_back(packType);
        finish = std::move(onAnimationFinish);
        return opened.GetTask();
    }
    std::optional<std::string> UpdateGachaSlot(const std::string& updatedSlot) override {
        slots.push_back(updatedSlot);
        return std::string("pack_of_slot");
    }
    void SendGetSlotsRequest() override { ++slotRequests; }

    std::vector<std::string> openings;
    std::function<void()> finish;
    Platform::TaskCompletionSource<void> opened;
    std::vector<std::string> slots;
    int slotRequests = 0;
};

// Keeps the callback instead of running it, so the reward stays unfinished until the test calls
// finish.
class FakeRewardsWindow final : public Corvalis::Ads::IAdRewardsWindow {
public:
    void ShowRewards(const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>&,
                     std::function<void()> onAnimationFinish) override {
        ++shown;
        finish = std::move(onAnimationFinish);
    }
    int shown = 0;
    std::function<void()> finish;
};

// Gives the same reward once per requested index, so the result has as many entries as the
// request, and records each request for inspection.
class FakeCalculator final : public ads::IAdsRewardCalculator {
public:
    std::vector<ads::AdsRewardData> GetAdRewards(const std::string& actionId,
                                                 const std::vector<std::int32_t>& videoIndices) override {
        calls.emplace_back(actionId, videoIndices);
        return std::vector<ads::AdsRewardData>(videoIndices.size(), reward);
    }
    ads::AdsRewardData reward{ads::Rewardtype::Product, "coin", "", "amount", "x100"};
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> calls;
};

// The resolvers over a connection to the loopback backend (with a session
// once Connect ran), the recording wallet backend answering with `answer`'s
// changes, and the bus events recorded.
class Resolvers : public ViewsTest::ViewsTest {
protected:
    // Builds from the bottom up: the connection needs the backend's endpoint, the network managers
    // need the connection, and the resolvers need what came before them.
    void SetUp() override {
        backend = std::make_unique<CorvaTest::TestBackend>();
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), nullptr, 20000,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        videoNetwork = std::make_unique<ads::VideoAdsNetworkManager>(*comm);
        accelerationNetwork = std::make_unique<ads::GachaAccelerationNetworkManager>(comm);
        // Reads answer at the time of the call, so a test can set new changes before each message
        // it dispatches.
        remote.answer = [this]() -> std::optional<Orvex::Qbx::QbxUpdate> { return Update(answer); };
        video = std::make_unique<Corvalis::Ads::VideoProgressiveAdsRewardResolver>(
            *comm, *videoNetwork, calculator, remote, managers, cardPacks, window);
        extraCard = std::make_unique<Corvalis::Ads::ExtraCardRewardResolver>(*comm, *videoNetwork, calculator,
                                                                             remote);
        acceleration = std::make_unique<Corvalis::Ads::TornelGachaAccelerationRewardResolver>(
            comm, *accelerationNetwork, cardPacks);
        // All three kinds of event go into one list, which lets a test check their order as well
        // as their number.
        subscriptions.push_back(Orvex::Core::GlobalEventDispatcher::Subscribe<
                                Orvex::Corvalis::Events::VideoAds::VideoAdsRewardsProcessed>(
            [this](const auto&) { events.push_back("processed"); }));
        subscriptions.push_back(Orvex::Core::GlobalEventDispatcher::Subscribe<
                                Orvex::Corvalis::Events::VideoAds::OnExtraCardRewarded>(
            [this](const Orvex::Corvalis::Events::VideoAds::OnExtraCardRewarded& event) {
                events.push_back("extra card");
                extraCardEvents.push_back(event);
            }));
        subscriptions.push_back(Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "currency_updater", [this](const std::string&, const Orvex::Core::ObjectArray&) {
                events.push_back("currency_updater");
            }));
    }
    // Takes things down in reverse order of their making, so no resolver or manager outlives what
    // it was given. The subscriptions go first because their handlers write into this fixture. The
    // null checks cover a SetUp that stopped halfway.
    void TearDown() override {
        subscriptions.clear();
        acceleration.reset();
        extraCard.reset();
        video.reset();
        accelerationNetwork.reset();
        videoNetwork.reset();
        if (comm) comm->Close();
        comm.reset();
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        ViewsTest::TearDown();
    }
    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }
    // The channel has to be open before the session is made on it. Tests that leave this call out
    // run unauthenticated.
    void Connect() {
        auto open = comm->OpenChannelAsync();
        ASSERT_TRUE(Pump([&] { return open.IsCompleted(); }));
        ASSERT_TRUE(open.GetResult());
        ASSERT_TRUE(CorvaTest::CreateTestSession(GetEngine(), *comm));
    }
    // Delivers a message as if the server had sent it, without using the network. The message is
    // copied because Make is handed an object to move from, so the caller can dispatch the same
    // one again. Two frames then run before the test looks at the results.
    template <class T>
    void Dispatch(const T& message) {
        T copy = message;
        comm->DispatchMessage(Orvex::Net::Object::Make(std::move(copy)), 0);
        Frames(2, 0);
    }
    // A progressive video's success answer (the empty action id of the
    // progressive resolver unless given).
    static user::CollectVideoAdsRewardResponse Success(std::uint32_t videoIndex,
                                                       const std::string& actionId = "", int actionType = 0) {
        user::CollectVideoAdsRewardResponse response;
        // Cast from a plain number; the extra card tests pass 1 together with their own action id.
        response.set_action_type(static_cast<user::CollectVideoAdsRewardResponse::ActionType>(actionType));
        response.set_custom_action_id(actionId);
        response.mutable_success()->set_video_index(videoIndex);
        response.mutable_success()->set_qbx_opaque_data("reward-bytes");
        return response;
    }

    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<ads::VideoAdsNetworkManager> videoNetwork;
    std::unique_ptr<ads::GachaAccelerationNetworkManager> accelerationNetwork;
    CorvaTest::RecordingRemoteWallet remote;
    std::vector<Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValueChange>> answer;
    FakeCalculator calculator;
    FakeAdManagers managers;
    FakeCardPacks cardPacks;
    FakeRewardsWindow window;
    std::unique_ptr<Corvalis::Ads::VideoProgressiveAdsRewardResolver> video;
    std::unique_ptr<Corvalis::Ads::ExtraCardRewardResolver> extraCard;
    std::unique_ptr<Corvalis::Ads::TornelGachaAccelerationRewardResolver> acceleration;
    std::vector<Platform::Subscription> subscriptions;
    std::vector<std::string> events;
    std::vector<Orvex::Corvalis::Events::VideoAds::OnExtraCardRewarded> extraCardEvents;
};

TEST_F(Resolvers, ACoinRewardWithoutCharacterCardsIsProcessedAtOnce) {
    Connect();
    // There is neither a pack reward nor a character change, so no animation has to end and the
    // processed event is out by the time Dispatch returns.
    answer = {Change("coin", 0, 100)};
    Dispatch(Success(2));
    EXPECT_EQ(events, (std::vector<std::string>{"processed"}));
    EXPECT_EQ(window.shown, 0);
    EXPECT_TRUE(cardPacks.openings.empty());
    ASSERT_EQ(calculator.calls.size(), 1u);
    EXPECT_EQ(calculator.calls[0].first, "") << "the success path's action id";
}

TEST_F(Resolvers, ACardPackRewardPlaysTheOpeningThenPublishesTheCurrencyUpdate) {
    Connect();
    // The wallet change is the same as in the coin test, so it is the reward kind that leads to
    // the pack opening.
    calculator.reward = {ads::Rewardtype::Gacha, "", "pack_tier1_gold", "", "x1"};
    answer = {Change("coin", 0, 100)};
    Dispatch(Success(5));
    EXPECT_EQ(cardPacks.openings, (std::vector<std::string>{"pack_tier1_gold"}));
    EXPECT_TRUE(events.empty());

    // Completing the task publishes the currency update at once, with no frame run in between; the
    // processed event still waits for the animation callback.
    cardPacks.opened.SetResult();
    EXPECT_EQ(events, (std::vector<std::string>{"currency_updater"}));
    ASSERT_TRUE(cardPacks.finish);
    cardPacks.finish();
    EXPECT_EQ(events, (std::vector<std::string>{"currency_updater", "processed"}));
}

TEST_F(Resolvers, CharacterCardsShowTheRewardsWindowAndAreProcessedWhenItsAnimationEnds) {
    Connect();
    // The calculator still answers with the coin product, so it is the character change that opens
    // the window.
    answer = {Change("character_ace", 0, 10), Change("coin", 0, 100)};
    Dispatch(Success(1));
    EXPECT_EQ(window.shown, 1);
    EXPECT_TRUE(events.empty());
    window.finish();
    EXPECT_EQ(events, (std::vector<std::string>{"processed"}));
}

TEST_F(Resolvers, AnUnauthenticatedSuccessShowsNothingButStillPublishesTheProcessedEvent) {
    // Connect is left out. With a session, both the pack reward and the character change would
    // show something, so the missing session alone accounts for the silence.
    calculator.reward = {ads::Rewardtype::Gacha, "", "pack_tier1_gold", "", "x1"};
    answer = {Change("character_ace", 0, 10)};
    Dispatch(Success(5));
    EXPECT_EQ(events, (std::vector<std::string>{"processed"}));
    EXPECT_TRUE(cardPacks.openings.empty());
    EXPECT_EQ(window.shown, 0);
}

TEST_F(Resolvers, AnAlreadyCollectedRewardIsShownForTheRememberedVideoWhenTheWalletAnswers) {
    Connect();
    // The failure message carries no video index, so the resolver has to take 3 from this state
    // and keep it.
    managers.progressive = std::make_shared<ads::ProgressiveAdsState>(1, 3, 3600, 1800, false);
    user::CollectVideoAdsRewardResponse failure;
    failure.mutable_failure()->set_reason(user::CollectVideoAdsRewardResponse::Failure::ALREADY_COLLECTED);
    Dispatch(failure);
    EXPECT_EQ(video->AlreadyCollectedVideoIndex(), 3);
    EXPECT_TRUE(calculator.calls.empty()) << "nothing before the wallet's state";

    // Clearing the state proves that the later request uses the remembered index. The character
    // comes from Hold, as answer is empty here.
    managers.progressive.reset();
    Hold({{"character_ace", 12}});
    ASSERT_EQ(calculator.calls.size(), 1u);
    EXPECT_EQ(calculator.calls[0].first, "cyclic_video_ads");
    EXPECT_EQ(calculator.calls[0].second, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(window.shown, 1) << "the changes hold a character";
    window.finish();
    EXPECT_EQ(events, (std::vector<std::string>{"currency_updater", "processed"}));
}

TEST_F(Resolvers, ExtraCardChangesOfTokensOnlyPublishNothingOthersPublishOnceWithEveryChange) {
    Connect();
    answer = {Change("event_token", 0, 1)};
    // Both video resolvers are built on the same network manager, so the empty event list also
    // shows that the progressive one ignores an extra card action.
    Dispatch(Success(0, "extra_card_video_ads", 1));
    EXPECT_TRUE(events.empty());

    extraCard->ProgressionStateUpdated();
    answer = {Change("event_token", 1, 2), Change("character_ace", 0, 1), Change("coin", 0, 5)};
    Dispatch(Success(1, "extra_card_video_ads", 1));
    EXPECT_EQ(events, (std::vector<std::string>{"extra card"}));
    ASSERT_EQ(extraCardEvents.size(), 1u);
    // One change that is not a token is enough to publish, and then the token change is included
    // as well. The earlier token answer is not added, which would make 4.
    EXPECT_EQ(extraCardEvents[0].QbxChanges.size(), 3u);
}

TEST_F(Resolvers, ExtraCardRewardsWhileUnauthenticatedPublishNothing) {
    // With a session this change would be published. The progressive resolver differs: it sends
    // its processed event even without one.
    answer = {Change("character_ace", 0, 1)};
    Dispatch(Success(1, "extra_card_video_ads", 1));
    EXPECT_TRUE(events.empty());
}

TEST_F(Resolvers, AccelerationRetriesCountDownFromTheInitialValueAndAskAgainWithTheLastRequest) {
    acceleration->AskForReward({"token-1", 2});
    user::CollectGachaAccelerationResponse retry;
    // Calling the mutable accessor is enough to choose the retry branch, since protobuf marks a
    // message field as set on that access.
    retry.mutable_retry();
    Dispatch(retry);
    EXPECT_TRUE(acceleration->IsRetrying());
    Frames(40);  // 0.8 s of the row's 1 s
    EXPECT_TRUE(acceleration->IsRetrying());
    // These make 55 frames of 0.02 s, or 1.1 s in all, which is past the 1 s wait.
    Frames(15);
    EXPECT_FALSE(acceleration->IsRetrying()) << "asked again";
    // Asking again repeats the first request, so its token and slot must survive the retry answer.
    EXPECT_EQ(acceleration->LastRewardRequestData().Token, "token-1");
    EXPECT_EQ(acceleration->LastRewardRequestData().SlotIndex, 2u);

    Dispatch(retry);
    EXPECT_TRUE(acceleration->IsRetrying()) << "every retry answer restarts the count-down";
}

TEST_F(Resolvers, AnAlreadyCollectedAccelerationRefreshesTheSlotsAndASuccessAppliesTheSlot) {
    acceleration->AskForReward({"token-1", 2});
    user::CollectGachaAccelerationResponse failure;
    failure.mutable_failure()->set_reason(user::CollectGachaAccelerationResponse::Failure::ALREADY_COLLECTED);
    Dispatch(failure);
    EXPECT_EQ(cardPacks.slotRequests, 1);
    // The matter is settled once the reward counts as collected, so the kept request must no
    // longer hold token-1.
    EXPECT_EQ(acceleration->LastRewardRequestData().Token, "");

    acceleration->ProgressionStateUpdated();
    // A slot index other than 0 makes the reset checked at the end visible.
    acceleration->AskForReward({"token-2", 1});
    user::CollectGachaAccelerationResponse success;
    success.mutable_success()->set_updated_slot("slot-bytes");
    Dispatch(success);
    EXPECT_EQ(cardPacks.slots, (std::vector<std::string>{"slot-bytes"}));
    EXPECT_EQ(acceleration->LastRewardRequestData().Token, "");
    EXPECT_EQ(acceleration->LastRewardRequestData().SlotIndex, 0u);
}

}  // namespace
}  // namespace AdsGameTest

namespace AdsGameTest {
namespace {

TEST_F(Resolvers, TheAdaptersWithoutTheirServicesAnswerNothingAndLetNothingWait) {
    // Nothing is registered in this locator, so the adapter itself has to supply the null and
    // false answers.
    Orvex::ZQAdsImplementation::AdsServiceLocator locator;
    Corvalis::Ads::LocatedGameAdManagers located(locator);
    EXPECT_EQ(located.ProgressiveState(), nullptr);
    EXPECT_EQ(located.ExtraCardState(), nullptr);
    EXPECT_FALSE(located.PreloadExtraCardAd());

    Corvalis::Ads::GameAdRewardCardPacks packs;
    int finished = 0;
    // With no service to play an animation, the adapter runs the callback itself and returns a
    // finished task; a resolver waiting on either would otherwise never go on. Null changes and an
    // empty context are accepted on this path.
    auto opened = packs.ShowGachaOpenAnimation(nullptr, std::nullopt, "pack_tier1_gold", [&] { ++finished; });
    EXPECT_TRUE(opened.IsCompleted());
    EXPECT_EQ(finished, 1) << "no card-pack service: the reward is processed at once";
    EXPECT_EQ(packs.UpdateGachaSlot("slot-bytes"), std::nullopt);
}

}  // namespace
}  // namespace AdsGameTest
