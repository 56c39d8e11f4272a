/*
 * Checks how RefundService turns raw context blobs into refunds, and refunds into parsed entries.
 * GetRefunds unpacks each blob and logs a warning for one it cannot take as a Refund. ParseRefunds
 * then pairs a readable refund with the coins given and the product count taken back, and leaves
 * out the rest. It accepts a refund list or the optional blobs, and both routes are expected to
 * keep and drop alike.
 */
#include <google/protobuf/any.pb.h>
#include <google/protobuf/wrappers.pb.h>

#include "CardPackServiceFixture.h"
#include "support/LogCapture.h"

namespace CardPacksTest {
namespace {

using Orvex::Gacha::ParsedRefundData;
using Orvex::Gacha::RefundService;

std::vector<std::uint8_t> Blob(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

// PackFrom writes the message's full type name into the type URL next to its bytes, which is what
// lets the service tell a Refund from another message.
std::vector<std::uint8_t> Packed(const google::protobuf::Message& message) {
    google::protobuf::Any any;
    any.PackFrom(message);
    return Blob(any.SerializeAsString());
}

using RefundServiceTest = CardPackServiceTest;

TEST_F(RefundServiceTest, ContextBlobsCountOnlyAsAnyTypedRefund) {
    CorvaTest::LogCapture log;
    const ext::Refund refund = Refund("character_ace", 2, "coin", 100);
    // Refund's bytes under another type name: what the type URL says is
    // what the blob is, whatever its bytes would parse as.
    google::protobuf::Any mislabelled;
    mislabelled.set_type_url("type.googleapis.com/google.protobuf.StringValue");
    mislabelled.set_value(refund.SerializeAsString());
    google::protobuf::StringValue text;
    text.set_value("not a refund");
    // The positions matter: blob 0 is the only real packed Refund, and blobs 1 to 4 are the ones
    // the loop below looks for in the log by index and size.
    const Orvex::Qbx::ContextData blobs{Packed(refund), Blob(mislabelled.SerializeAsString()), Packed(text),
                                        Blob(refund.SerializeAsString()), Blob("\xff\xff\xff")};

    const std::vector<ext::Refund> refunds = RefundService().GetRefunds(blobs);
    ASSERT_EQ(refunds.size(), 1u);
    EXPECT_EQ(refunds[0].SerializeAsString(), refund.SerializeAsString());
    // One warning is expected per skipped blob, so a bad blob neither stops the scan nor vanishes
    // silently.
    for (int skipped : {1, 2, 3, 4}) {
        SCOPED_TRACE(skipped);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                                 "[RefundService] Context blob " + std::to_string(skipped) + " (" +
                                     std::to_string(blobs[static_cast<std::size_t>(skipped)].size()) +
                                     " bytes) is not a packed Refund; skipped."));
    }
    EXPECT_TRUE(RefundService().GetRefunds(std::nullopt).empty());
}

TEST_F(RefundServiceTest, ParsesEachReadableRefundInOrder) {
    struct Case {
        const char* name;
        ext::Refund refund;
        bool kept;
        std::int64_t coins;
    };
    ext::Refund emptyTo = Refund("character_ace", 1, "coin", 10);
    emptyTo.clear_qbx_opaque_data_to();
    // This to-side is a well-formed FromServer message holding the state case, so it fails for
    // what it contains and not because its bytes cannot be parsed.
    ext::Refund stateTo = Refund("character_ace", 1, "coin", 10);
    qbx::proto::FromServer state;
    state.mutable_state();
    stateTo.set_qbx_opaque_data_to(state.SerializeAsString());
    ext::Refund unknown = Refund("no_such_product", 1, "coin", 10);
    const std::vector<Case> cases = {
        {"coins for a duplicate character", Refund("character_ace", 2, "coin", 100), true, 100},
        {"gems instead of coins", Refund("jersey_flash", 1, "gem", 3), true, 0},
        {"a token taken back", Refund("event_token", 4, "coin", 50), false, 0},
        {"no to-side", emptyTo, false, 0},
        {"a to-side that is not a wallet update", stateTo, false, 0},
        {"an unknown product", unknown, false, 0},
    };
    std::vector<ext::Refund> refunds;
    for (const Case& c : cases) refunds.push_back(c.refund);
    const std::vector<ParsedRefundData> parsed = RefundService().ParseRefunds(refunds);

    // Dropped refunds leave no gap in the result, so next moves only on kept cases: case 0 is
    // matched with parsed[0] and case 1 with parsed[1].
    std::size_t next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.kept) continue;
        ASSERT_LT(next, parsed.size());
        const ParsedRefundData& data = parsed[next++];
        EXPECT_EQ(data.Refund.SerializeAsString(), c.refund.SerializeAsString());
        EXPECT_EQ(data.RefundCoins, c.coins);
        ASSERT_NE(data.ProductPropertyValueChange, nullptr);
        // From the removed count to 0: the count taken back, positive.
        EXPECT_EQ(data.ProductPropertyValueChange->Value(), 0);
        EXPECT_GT(data.ProductPropertyValueChange->DeltaValue(), 0);
        EXPECT_EQ(data.ProductPropertyValueChange->Property()->Name(), "amount");
    }
    // Catches extra entries, which the loop alone would miss because it only looks up the kept
    // cases.
    EXPECT_EQ(next, parsed.size());
    EXPECT_EQ(parsed[0].ProductPropertyValueChange->DeltaValue(), 2);
    EXPECT_EQ(parsed[0].ProductPropertyValueChange->Product()->Name(), "character_ace");
    EXPECT_EQ(RefundService().GetRefundValue(stateTo), 0);
}

TEST_F(RefundServiceTest, ContextBlobsParseThroughTheSameSteps) {
    // The token refund comes first and is dropped, so the shoes refund must land at position 0
    // with its own 40 coins, not the token's 5.
    const Orvex::Qbx::ContextData blobs{Packed(Refund("event_token", 1, "coin", 5)),
                                        Packed(Refund("shoes_sprint", 1, "coin", 40))};
    const std::vector<ParsedRefundData> parsed = RefundService().ParseRefunds(std::optional(blobs));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].ProductPropertyValueChange->Product()->Name(), "shoes_sprint");
    EXPECT_EQ(parsed[0].RefundCoins, 40);
}

}  // namespace
}  // namespace CardPacksTest
