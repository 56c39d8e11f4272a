/*
 * Pins the wire format of the reward protocols by comparing messages built in code with
 * written-out hex. The table of cases works from the inside out: a bare request, the same request
 * in its protocol's union, that union as opaque bytes in a carrier, and the carrier in the user
 * protocol's FromClient. One test walks the table, writing each message and, for complete
 * encodings, parsing it back. The others cover unknown fields, defaults and enum texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Support~/zr_prize_road_protocol/src/zr_prize_road.pb.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"
#include "vorlink_user.pb.h"
#include "zr_daily_deals.pb.h"
#include "zr_gacha_protocol_v3/src/zr_gacha.pb.h"

namespace {

namespace gacha = zr_gacha::proto;
namespace road = zr_prize_road::proto;
namespace deals = zr_daily_deals::proto;
namespace user = vorlink::user_proto;

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    // Reading the bytes as unsigned matters: a negative char would give a negative index into the
    // digits. Byte 0x0A becomes "0A", its high half first.
    for (unsigned char c : bytes) {
        if (!text.empty()) text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// One row of the table: build makes a fresh message, and hex is what its encoding must look like.
struct WorkedBytes {
    const char* name;
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    const char* hex;  // the whole encoding, or its beginning when prefixOnly
    bool prefixOnly = false;
};

// Shared by the union, carrier and FromClient rows, so that they wrap the same request and differ
// just in their outer layers.
std::unique_ptr<google::protobuf::Message> UnlockRequest() {
    auto request = std::make_unique<gacha::client_request>();
    request->mutable_slot_chest_unlock_request_data()->set_index(2);
    request->mutable_slot_chest_unlock_request_data()->set_group("victory");
    return request;
}

std::unique_ptr<google::protobuf::Message> GetRoad() {
    auto request = std::make_unique<road::FromClient>();
    request->mutable_get_prize_road_request()->set_prize_road_id("daily_wins");
    return request;
}

std::unique_ptr<google::protobuf::Message> DealsGet() {
    auto request = std::make_unique<deals::FromClient>();
    // The request has no fields to set; the mutable call alone selects the case, which is written
    // with length 0.
    request->mutable_get_daily_deals_request();
    return request;
}

const WorkedBytes Cases[] = {
    {"unlock request",
     [] {
         auto r = std::make_unique<gacha::slot_chest_unlock_request>();
         r->set_index(2);
         r->set_group("victory");
         return r;
     },
     "08 02 12 07 76 69 63 74 6F 72 79"},
    {"unlock client_request", UnlockRequest, "0A 0B 08 02 12 07 76 69 63 74 6F 72 79"},
    {"unlock carrier",
     [] {
         auto c = std::make_unique<user::Gacha>();
         c->set_gacha_opaque_data(UnlockRequest()->SerializeAsString());
         return c;
     },
     "0A 0D 0A 0B 08 02 12 07 76 69 63 74 6F 72 79"},
    {"unlock as FromClient field 103",
     [] {
         // Field 103 with wire type 2 gives the tag 103 * 8 + 2 = 826, written as the varint BA
         // 06. The length 0F is 15, the size of the carrier in the row above.
         auto m = std::make_unique<user::FromClient>();
         m->mutable_gacha()->set_gacha_opaque_data(UnlockRequest()->SerializeAsString());
         return m;
     },
     "BA 06 0F", true},
    {"get slots",
     [] {
         auto r = std::make_unique<gacha::client_request>();
         r->mutable_get_slots_request_data()->set_group("victory");
         return r;
     },
     "2A 09 0A 07 76 69 63 74 6F 72 79"},
    {"free slot keeps its empty case",
     [] {
         auto s = std::make_unique<gacha::chest_slot>();
         s->set_index(1);
         // Selecting the empty free message still writes its tag and a zero length, so a free slot
         // stays distinct from a slot whose state is missing.
         s->mutable_state()->mutable_free();
         return s;
     },
     "08 01 12 02 0A 00"},
    {"prize-road get request",
     [] {
         auto r = std::make_unique<road::GetPrizeRoadRequest>();
         r->set_prize_road_id("daily_wins");
         return r;
     },
     "0A 0A 64 61 69 6C 79 5F 77 69 6E 73"},
    {"prize-road get FromClient", GetRoad, "0A 0C 0A 0A 64 61 69 6C 79 5F 77 69 6E 73"},
    {"prize-road carrier",
     [] {
         auto c = std::make_unique<user::PrizeRoad>();
         c->set_prize_road_opaque_data(GetRoad()->SerializeAsString());
         return c;
     },
     "0A 0E 0A 0C 0A 0A 64 61 69 6C 79 5F 77 69 6E 73"},
    {"prize-road as FromClient field 105",
     [] {
         // The tag is 105 * 8 + 2 = 842, or CA 06 as a varint, and the length 10 in hex is the
         // carrier's 16 bytes.
         auto m = std::make_unique<user::FromClient>();
         m->mutable_prize_road()->set_prize_road_opaque_data(GetRoad()->SerializeAsString());
         return m;
     },
     "CA 06 10", true},
    {"claim of tier 3",
     [] {
         auto r = std::make_unique<road::FromClient>();
         r->mutable_claim_prize_request()->set_prize_road_id("daily_wins");
         r->mutable_claim_prize_request()->set_tier(3);
         // Setting FREE adds nothing to the bytes, as proto3 leaves out a default value: the 14
         // bytes inside are 12 for the road's id and 2 for the tier.
         r->mutable_claim_prize_request()->set_type(road::ClaimPrizeRequest::FREE);
         return r;
     },
     "12 0E 0A 0A 64 61 69 6C 79 5F 77 69 6E 73 10 03"},
    {"add points to 7",
     [] {
         auto m = std::make_unique<road::FromServer>();
         m->mutable_add_points_response()->mutable_success()->set_prize_road_id("daily_wins");
         // Both calls fill the same nested success message, whose 14 bytes plus a tag and a length
         // make the outer 16.
         m->mutable_add_points_response()->mutable_success()->set_points(7);
         return m;
     },
     "12 10 0A 0E 0A 0A 64 61 69 6C 79 5F 77 69 6E 73 10 07"},
    {"prize state tier 2 claimed",
     [] {
         auto p = std::make_unique<road::PrizeState>();
         p->set_tier(2);
         // The expected bytes go from field 1 straight to field 3, since a field left at its
         // default is not written.
         p->set_claimed(true);
         return p;
     },
     "08 02 18 01"},
    {"empty prize state", [] { return std::make_unique<road::PrizeState>(); }, ""},
    {"daily-deals get", DealsGet, "0A 00"},
    {"daily-deals carrier",
     [] {
         auto c = std::make_unique<user::DailyDeals>();
         c->set_daily_deals_opaque_data(DealsGet()->SerializeAsString());
         return c;
     },
     "0A 02 0A 00"},
    {"daily-deals as FromClient field 104",
     [] {
         // Here the tag is 104 * 8 + 2 = 834, or C2 06. The message is short enough to be written
         // out whole, so this row is also parsed back.
         auto m = std::make_unique<user::FromClient>();
         m->mutable_daily_deals()->set_daily_deals_opaque_data(DealsGet()->SerializeAsString());
         return m;
     },
     "C2 06 04 0A 02 0A 00"},
    {"daily-deals claim of deal 2",
     [] {
         auto r = std::make_unique<deals::FromClient>();
         r->mutable_claim_daily_deal_request()->set_index(2);
         return r;
     },
     "12 02 08 02"},
};

TEST(RewardProtocols, WorkedBytesBothWays) {
    for (const WorkedBytes& c : Cases) {
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.name);
        const std::unique_ptr<google::protobuf::Message> built = c.build();
        const std::string bytes = built->SerializeAsString();
        const std::string hex = Hex(bytes);
        // Such a row gives just the tag and length of the outer field. The rest is covered by the
        // carrier's own row, and parsing back is skipped.
        if (c.prefixOnly) {
            EXPECT_EQ(hex.substr(0, std::string(c.hex).size()), c.hex);
            continue;
        }
        EXPECT_EQ(hex, c.hex);
        // New makes an empty message of the same concrete type as built, which lets one loop parse
        // every kind; the caller owns it.
        std::unique_ptr<google::protobuf::Message> parsed(built->New());
        ASSERT_TRUE(parsed->ParseFromString(bytes));
        EXPECT_TRUE(Protocol::Equals(*parsed, *built));
    }
}

TEST(RewardProtocols, UnknownFieldsSurviveParseCopyAndWrite) {
    // chest_slot { index 1, field 9 varint 5 }
    const std::string bytes("\x08\x01\x48\x05", 4);
    // Field 9 is unknown to this type. It must outlive the parse, the copy and the write, or data
    // from a newer peer would be lost on the way through.
    gacha::chest_slot slot;
    ASSERT_TRUE(slot.ParseFromString(bytes));
    gacha::chest_slot copy = slot;
    EXPECT_EQ(copy.SerializeAsString(), bytes);
    road::PrizeState prize;
    // The same for a prize state: tier 2 is followed by an unknown field 10 with the value 1.
    ASSERT_TRUE(prize.ParseFromString(std::string("\x08\x02\x50\x01", 4)));
    EXPECT_EQ(prize.SerializeAsString(), std::string("\x08\x02\x50\x01", 4));
}

TEST(RewardProtocols, DefaultsAndValueTexts) {
    gacha::get_slots_response empty;
    // An unset result reads as success, so that value alone does not show that the server filled
    // it in.
    EXPECT_EQ(empty.result(), gacha::get_slots_response::success);
    gacha::slot_state none;
    // A missing state has its own case value, which lets a receiver tell it from a free slot.
    EXPECT_EQ(none.type_state_case(), gacha::slot_state::TYPE_STATE_NOT_SET);
    // The text form joins the words with capitals, whether the proto names are in lower case, as
    // here, or in upper case, as with NOT_ENOUGH_POINTS.
    EXPECT_EQ(Protocol::EnumText(gacha::chest_open_response::slot_is_locked), "SlotIsLocked");
    EXPECT_EQ(Protocol::EnumText(gacha::slot_chest_unlock_response::another_unlock_in_progress),
              "AnotherUnlockInProgress");
    EXPECT_EQ(Protocol::EnumText(road::ClaimPrizeResponse::Failure::NOT_ENOUGH_POINTS), "NotEnoughPoints");
    // The number is what travels on the wire, so it must not move when values are added.
    EXPECT_EQ(static_cast<int>(deals::ClaimDailyDealResponse::Failure::INTERNAL_ERROR), 4);
    road::ClaimPrizeResponse response;
    response.mutable_failure();
    EXPECT_FALSE(response.has_success());
    // Reading the case that is not set returns a default message and does not select it;
    // has_success is what tells the two apart.
    EXPECT_EQ(response.success().prize_road_id(), "");
}

}  // namespace
