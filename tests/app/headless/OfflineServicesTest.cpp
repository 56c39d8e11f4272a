#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/headless/OfflineServices.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "duvessa_user.pb.h"
#include "platform/engine/Random.h"
#include "support/CoreFixture.h"

namespace {

using Corvalis::Headless::OfflineMatchmakingEntry;
namespace MatchEvents = Orvex::Corvalis::Events::Match;

class OfflineMatchmaking : public CorvaTest::CoreTest {
protected:
    OfflineMatchmaking()
        : grants(Orvex::Core::GlobalEventDispatcher::Subscribe<MatchEvents::BotMatchTokenReceived>(
              [this](const MatchEvents::BotMatchTokenReceived& grant) { tokens.push_back(grant.Token); })) {}

    // Declared before grants, so it is constructed first and destroyed last: the handler's target
    // exists as long as the subscription object does.
    std::vector<std::string> tokens;
    Platform::Subscription grants;
};

TEST_F(OfflineMatchmaking, AnswersTheLobbyAtOnceAndGrantsTheBotMatchOnTheNextFrame) {
    OfflineMatchmakingEntry entry;
    Platform::Random::InitState(5);
    auto answer = entry.EnterMatchmaking("tier2");
    ASSERT_TRUE(answer.IsCompletedSuccessfully());
    EXPECT_EQ(answer.GetResult().Type(), typeid(duvessa::user_proto::EnterLobbyResponse));
    EXPECT_EQ(entry.Entries(), std::vector<std::string>{"tier2"});
    EXPECT_TRUE(tokens.empty()) << "the grant follows the answer, on the next frame";
    Frames(1);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), OfflineMatchmakingEntry::TokenBytes);
    EXPECT_EQ(tokens[0], entry.LastToken());
    Frames(5);
    EXPECT_EQ(tokens.size(), 1u) << "one grant per entry";

    // The token's bytes are the engine's random numbers: the same seed, the same token.
    OfflineMatchmakingEntry again;
    // Drawing the first token moved the generator on; seeding it again with 5 restarts the
    // sequence, without which the second token would differ.
    Platform::Random::InitState(5);
    (void)again.EnterMatchmaking("tier2");
    EXPECT_EQ(again.LastToken(), entry.LastToken());
}

TEST_F(OfflineMatchmaking, AGrantStillPendingWhenTheEntryGoesIsNotPublished) {
    // Held in an optional so that reset can destroy the entry between its request and the frame
    // that would publish the grant.
    std::optional<OfflineMatchmakingEntry> entry(std::in_place);
    (void)entry->EnterMatchmaking("tier1");
    entry.reset();
    Frames(3);
    EXPECT_TRUE(tokens.empty());
}

TEST_F(OfflineMatchmaking, NoRequestLeavesTheMachine) {
    Corvalis::Headless::OfflineHttpClient http;
    auto response = http.GetAsync("https://example.com/bot.png");
    ASSERT_TRUE(response.IsCompletedSuccessfully());
    EXPECT_EQ(response.GetResult().error, Platform::Http::HttpError::Unreachable);
    EXPECT_EQ(http.Requested(), std::vector<std::string>{"https://example.com/bot.png"});
    Corvalis::Headless::OfflineSocketFactory sockets;
    // Sockets refuse by throwing, whereas the HTTP client reports its failure in a completed
    // response.
    EXPECT_THROW((void)sockets.CreateSocket(), Platform::Net::SocketException);
}

}  // namespace
