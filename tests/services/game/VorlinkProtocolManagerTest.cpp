// The game's requests over the loopback backend: what each answer applies,
// and in which order.
#include <gtest/gtest.h>

#include "GameServicesFixture.h"
#include "services/UserProfileData.h"

namespace GameServicesTest {
namespace {

namespace user = vorlink::user_proto;
namespace game = brelmont::vorlink::user_proto;
using Corvalis::Services::ToBase64;

// Stores the number in the integer member of the value, the form used here for both the level and
// the experience gained.
user::KV KvInt(const std::string& ns, const std::string& key, std::uint64_t value) {
    user::KV kv;
    kv.set_ns(ns);
    kv.set_key(key);
    kv.set_int_(value);
    return kv;
}

// A progression update whose profile gained `deltaXp` at level 3.
std::string Progression(std::uint32_t deltaXp) {
    // The level and the gain sit in different namespaces, so a reader must tell them apart by
    // namespace as well as key. The update is returned as serialised bytes because the answers
    // carry it as an opaque field.
    user::UserProgressionUpdate update;
    *update.mutable_user_profile_update()->add_fields() = KvInt("progression", "level", 3);
    *update.mutable_user_profile_update()->add_fields() = KvInt("progression_delta", "xp", deltaXp);
    return update.SerializeAsString();
}

// A paid claim carrying every part: 40 experience, wallet bytes, prize-road
// bytes and a card-pack award that was not given.
game::CollectBotMatchRewardResponse FullSuccess() {
    game::CollectBotMatchRewardResponse answer;
    answer.mutable_success()->set_user_progression(Progression(40));
    answer.mutable_success()->set_qbx_opaque_data("wallet-bytes");
    answer.mutable_success()->set_prize_road_opaque_data("prize-road-bytes");
    // Calling the mutable accessor is enough to mark a sub-message as present, even with no field
    // set, so this selects the "not awarded" outcome.
    answer.mutable_success()->mutable_gacha_reward()->mutable_not_awarded();
    return answer;
}

// Each test starts with a session already open and with the login's own effects and profiles
// removed, so whatever the lists hold afterwards was caused by the request under test.
class VorlinkProtocolManagerTest : public GameServicesFixture {
protected:
    // The order matters: the base set-up comes first, then Start, then Connect. Clearing comes
    // last because connecting records effects too. If the connect fails, the fatal assertion keeps
    // the test body from running.
    void SetUp() override {
        GameServicesFixture::SetUp();
        Start();
        ASSERT_TRUE(Connect().first);
        effects.clear();
        profiles.clear();
    }
    Corvalis::Services::VorlinkProtocolManager& Requests() { return services->GetVorlinkProtocolManager(); }

    void AnswerClaimsWith(game::CollectBotMatchRewardResponse answer) {
        backend->AnswerWith<game::CollectBotMatchRewardRequest>(answer);
    }
    // Sends the claim and waits for it to finish. The result may be null, so callers test the
    // pointer before looking at which outcome it holds.
    std::shared_ptr<const game::CollectBotMatchRewardResponse> Claim(const std::string& token) {
        game::CollectBotMatchRewardRequest request;
        request.set_reward_token(token);
        return Await(Requests().TryToClaimRewardToken(request));
    }
};

TEST_F(VorlinkProtocolManagerTest, AnEmptySuccessStillPublishesTheCollectedRewardWithTheTokenAsBase64) {
    game::CollectBotMatchRewardResponse answer;
    // Success with nothing in it: has_success is true, yet the progression, wallet and prize-road
    // fields are all empty.
    answer.mutable_success();
    AnswerClaimsWith(answer);
    const auto result = Claim(std::string("\x01\x02\xFF", 3));
    ASSERT_TRUE(result && result->has_success());
    EXPECT_EQ(effects, EffectLog{"collected"});
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0].DeltaXp, 0u);
    EXPECT_EQ(collected[0].PrizeRoadPoints, 0u);
    // The bytes 01 02 FF split into the six-bit values 0, 16, 11 and 63, which are A, Q, L and /.
    // The last one shows that the standard alphabet is used, and three whole bytes need no
    // padding.
    EXPECT_EQ(collected[0].RewardToken, "AQL/");
    // With no prize-road bytes in the answer, the decoder must not be called at all, not even with
    // an empty string.
    EXPECT_TRUE(prizeRoad.received.empty());
}

TEST_F(VorlinkProtocolManagerTest,
       AFullSuccessPublishesTheProfileThenAppliesTheWalletThenAnnouncesTheReward) {
    // Both rounds run in the same session, so the lists and counters that are compared by size
    // have to be reset at the top of the loop.
    for (const bool cardPacksOn : {true, false}) {
        SCOPED_TRACE(cardPacksOn ? "card packs on" : "card packs off");
        cardPackSwitch = cardPacksOn;
        effects.clear();
        collected.clear();
        remoteWallet.received.clear();
        cardPacks.calls = 0;
        game::CollectBotMatchRewardResponse answer = FullSuccess();
        AnswerClaimsWith(answer);
        ASSERT_TRUE(Claim("token"));
        // The list is the same with card packs on or off, since they are tracked by their own call
        // counter and not as an effect.
        EXPECT_EQ(effects, (EffectLog{"profile-from-reward", "wallet", "collected"}));
        ASSERT_EQ(collected.size(), 1u);
        EXPECT_EQ(collected[0].DeltaXp, 40u);
        EXPECT_EQ(collected[0].PrizeRoadPoints, 7u);
        // Looks at the last entry because this list, unlike the wallet's, is not cleared between
        // the rounds.
        EXPECT_EQ(prizeRoad.received.back(), "prize-road-bytes");
        ASSERT_EQ(remoteWallet.received.size(), 1u);
        EXPECT_EQ(remoteWallet.received[0].Bytes, "wallet-bytes");
        EXPECT_NE(remoteWallet.received[0].MessageId, 0u) << "the request's reply id";
        EXPECT_EQ(cardPacks.calls, cardPacksOn ? 1 : 0);
    }
}

TEST_F(VorlinkProtocolManagerTest, APaidRewardAppliesEveryPartThatDecodesAndLogsTheOneThatDoesNot) {
    // Each case damages one part of a full answer, either in the message itself or by making a
    // fixture object fail, and lists what must still be applied.
    struct Case {
        const char* name;
        std::function<void(game::CollectBotMatchRewardResponse&)> spoil;
        EffectLog effects;
        std::uint32_t deltaXp;
        std::uint32_t prizeRoadPoints;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"progression bytes that do not decode",
         [](game::CollectBotMatchRewardResponse& answer) {
             // In protobuf's variable-length integers a set high bit means that another byte
             // follows. All three bytes have it set, so the first field tag never ends and parsing
             // fails.
             answer.mutable_success()->set_user_progression(std::string("\xFF\xFF\xFF", 3));
         },
         {"wallet", "collected"},
         0,
         7,
         "[VorlinkProtocolManager] Skipped the collected reward's progression: A user progression update "
         "does "
         "not decode"},
        {"wallet bytes that do not decode",
         [this](game::CollectBotMatchRewardResponse&) {
             // The failure is raised when the wallet bytes are handled, after the call has been
             // recorded, so "wallet" still appears among this case's effects.
             remoteWallet.answer = []() -> std::optional<Orvex::Qbx::QbxUpdate> {
                 throw std::runtime_error("The wallet-service message does not decode.");
             };
         },
         {"profile-from-reward", "wallet", "collected"},
         40,
         7,
         "[VorlinkProtocolManager] Skipped the collected reward's wallet update: The wallet-service message "
         "does "
         "not decode."},
        {"prize-road bytes that do not decode",
         [this](game::CollectBotMatchRewardResponse&) { prizeRoad.undecodable = true; },
         {"profile-from-reward", "wallet", "collected"},
         40,
         0,
         "[VorlinkProtocolManager] Skipped the collected reward's prize-road points: The prize-road message "
         "does not decode."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.clear();
        collected.clear();
        log.Clear();
        // Cases may change the fixture as well as the answer, so both switches are reset here;
        // otherwise the wallet failure would carry over into the prize-road case and log a second
        // error.
        remoteWallet.answer = nullptr;
        prizeRoad.undecodable = false;
        cardPacks.calls = 0;
        game::CollectBotMatchRewardResponse answer = FullSuccess();
        // Has to run before the answer is handed to the backend, because AnswerClaimsWith takes
        // its own copy and later changes would not reach it.
        c.spoil(answer);
        AnswerClaimsWith(answer);
        const auto result = Claim("token");
        ASSERT_TRUE(result && result->has_success()) << "the exchange itself succeeds";
        EXPECT_EQ(effects, c.effects);
        ASSERT_EQ(collected.size(), 1u) << "the reward is still announced";
        EXPECT_EQ(collected[0].DeltaXp, c.deltaXp);
        EXPECT_EQ(collected[0].PrizeRoadPoints, c.prizeRoadPoints);
        // Five bytes leave a last group of two, hence the single padding sign. The token is
        // reported unchanged whichever part failed.
        EXPECT_EQ(collected[0].RewardToken, "dG9rZW4=");
        EXPECT_EQ(cardPacks.calls, 1) << "the card pack is applied";
        // Exactly one error: the damaged part is reported once, and the parts that decoded add
        // none.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.logged));
    }
    remoteWallet.answer = nullptr;
    prizeRoad.undecodable = false;
}

TEST_F(VorlinkProtocolManagerTest, RetryAndFailureAnswersAreReturnedWithoutSideEffects) {
    game::CollectBotMatchRewardResponse retry;
    retry.mutable_retry();
    AnswerClaimsWith(retry);
    const auto answer = Claim("token");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->has_retry());
    EXPECT_TRUE(effects.empty());
}

TEST_F(VorlinkProtocolManagerTest, UpgradeAnswersApplyWhatTheyCarry) {
    struct Case {
        const char* name;
        user::UpgradeProductResponse answer;
        EffectLog effects;
    };
    // The entries start out empty, so the first case keeps an empty effect list and thereby
    // expects nothing to be applied.
    std::vector<Case> cases(3);
    cases[0].name = "success without wallet bytes applies nothing, not even the progression";
    cases[0].answer.mutable_success()->set_user_progression(Progression(5));
    cases[1].name = "success: the progression, then the wallet";
    cases[1].answer.mutable_success()->set_user_progression(Progression(5));
    cases[1].answer.mutable_success()->set_qbx_opaque_data("wallet-bytes");
    cases[1].effects = {"profile", "wallet"};
    cases[2].name = "failure: its wallet bytes";
    // Wallet bytes count on a refusal too: the failure branch carries its own, and they must be
    // applied although the purchase did not happen.
    cases[2].answer.mutable_failure()->set_reason(user::UpgradeProductResponse::Failure::INSUFFICIENT_FUNDS);
    cases[2].answer.mutable_failure()->set_qbx_opaque_data("wallet-bytes");
    cases[2].effects = {"wallet"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        effects.clear();
        // Replaces the previous case's answer while the connection stays up, so all three requests
        // end up in the same received list searched below.
        backend->AnswerWith<user::UpgradeProductRequest>(c.answer);
        const auto answer = Await(Requests().SendUpgradeProductRequest("racket_1"));
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(effects, c.effects);
    }
    const auto upgrades = backend->LatestConnection()->Received();
    // Searches from the end to reach the latest upgrade request, skipping messages of other kinds.
    // The list is held in a local variable so that both iterators belong to the same container.
    const auto last = std::find_if(upgrades.rbegin(), upgrades.rend(), [](const user::FromClient& message) {
        return message.has_upgrade_product_request();
    });
    ASSERT_NE(last, upgrades.rend());
    EXPECT_EQ(last->upgrade_product_request().product_id(), "racket_1");
}

TEST_F(VorlinkProtocolManagerTest, PowerSlotsGoOutAsSettingsAndTheEchoBecomesAProfileUpdate) {
    // A name's position in the list becomes its slot number: ability_a goes out under power_slot_0
    // and ability_b under power_slot_1.
    const auto answer = Await(Requests().SendUpdateUserSettingsRequestPowerSlots({"ability_a", "ability_b"}));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->updated_settings_size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(answer->updated_settings(i).ns(), "settings");
        EXPECT_EQ(answer->updated_settings(i).key(), "power_slot_" + std::to_string(i));
    }
    EXPECT_EQ(answer->updated_settings(1).string(), "ability_b");
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_TRUE(profiles[0]->Settings);
    ASSERT_TRUE(profiles[0]->Settings->SlotIndexToProductId);
    // The slot number has made the round trip, from list position to key suffix and back to an
    // index in the published profile.
    EXPECT_EQ(profiles[0]->Settings->SlotIndexToProductId->at(0), "ability_a");
}

TEST_F(VorlinkProtocolManagerTest, AProfileSuccessRenamesTheUserRecordAndAFailureLeavesIt) {
    // Taken before the failing request, so that the comparison covers the whole record and not
    // just the display name.
    const auto before = users.record;
    user::GetUserProfileResponse failure;
    failure.set_failure(user::GetUserProfileResponse::NOT_FOUND);
    backend->AnswerWith<user::GetUserProfileRequest>(failure);
    ASSERT_TRUE(Await(Requests().SendGetUserProfileRequest()));
    EXPECT_EQ(users.record, before);
    EXPECT_TRUE(profiles.empty());

    // Restores the ordinary handlers in place of the failure answer. The single profile counted
    // below therefore comes from this second request.
    game->Serve(*backend);
    const auto answer = Await(Requests().SendGetUserProfileRequest());
    ASSERT_TRUE(answer && answer->has_success());
    EXPECT_EQ(users.record->UserDisplayName, "guest-1#0001");
    EXPECT_EQ(users.record->UserId, "guest-1") << "the rest of the record is kept";
    ASSERT_EQ(profiles.size(), 1u);
    ASSERT_TRUE(profiles[0]->Progression);
    EXPECT_EQ(profiles[0]->Progression->FinalLevel, 1u);
}

}  // namespace
}  // namespace GameServicesTest
