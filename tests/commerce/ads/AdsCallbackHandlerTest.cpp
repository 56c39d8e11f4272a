/*
 * Checks that an ad lengthens the heartbeat timeout while it runs and that its end restores the
 * timeout and updates the menu music. The tests call the handler's start and finish by hand and
 * read the timeout back from the connection's pause state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "commerce/ads/AdsCallbackHandler.h"
#include "net/backend/VorlinkComm.h"
#include "services/game/VorlinkConnectionManager.h"
#include "support/CoreFixture.h"
#include "support/FakeSessionCredentials.h"
#include "support/FakeSettingsPopupSeams.h"

namespace AdsGameTest {
namespace {

class ConnectionManager final : public Corvalis::Services::VorlinkConnectionManager {
public:
    using VorlinkConnectionManager::VorlinkConnectionManager;
};

class AdsCallbackHandlerTest : public CorvaTest::CoreTest {
protected:
    // Reads the value from the comm object and not from the handler, so the tests see what the
    // connection would really use.
    [[nodiscard]] std::int32_t HeartbeatTimeout() { return comm->PauseState().MinPauseTime(); }

    // Declared before the connection, which is built from it.
    std::shared_ptr<Orvex::Net::VorlinkComm> comm =
        Orvex::Net::VorlinkComm::CreateVorlinkComm("tls://127.0.0.1:9", nullptr, 20000);
    CorvaTest::FakeSessionCredentials credentials{"1.0", vorlink::user_proto::UserPlatform{}};
    ConnectionManager connection{comm, nullptr, credentials};
    CorvaTest::FakeMainMenuMusic music;
};

TEST_F(AdsCallbackHandlerTest, ExtendsTheHeartbeatDuringAnAdAndRestoresItAndTheMenuMusicAfter) {
    Corvalis::Ads::AdsCallbackHandler handler(connection, &music);
    EXPECT_EQ(HeartbeatTimeout(), 30'000);

    handler.OnAdStarted();
    // 200 times the normal value.
    EXPECT_EQ(HeartbeatTimeout(), 6'000'000);
    EXPECT_EQ(music.updates, 0);

    handler.OnAdFinished();
    EXPECT_EQ(HeartbeatTimeout(), 30'000);
    EXPECT_EQ(music.updates, 1);
}

TEST_F(AdsCallbackHandlerTest, WithoutMenuMusicOnlyTheHeartbeatIsRestored) {
    // The music is optional: finishing with a null pointer must still restore the timeout.
    Corvalis::Ads::AdsCallbackHandler handler(connection, nullptr);
    handler.OnAdStarted();
    handler.OnAdFinished();
    EXPECT_EQ(HeartbeatTimeout(), 30'000);
}

}  // namespace
}  // namespace AdsGameTest
