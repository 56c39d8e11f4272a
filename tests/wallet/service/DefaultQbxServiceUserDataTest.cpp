/*
 * Checks the text a purchase carries through the store and back: SerializeUserData writes a
 * transaction and its optional context and placement behind a marker, and DeserializeUserData
 * turns such a text into entities of the catalogue. Older and plain texts are read too, and one
 * that can't be read names nothing. The last two tests cover what happens then: the purchase is
 * matched by its store product id instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ServiceTestSupport.h"
#include "support/CoreFixture.h"
#include "support/FakeInAppPurchasesService.h"
#include "wallet/DefaultQbxService.h"

using namespace Orvex::Qbx;

namespace {

// The two markers differ in the stars next to the bars, so neither is a prefix of the other. This
// one precedes an object with named fields, the other an object with an "elements" array.
constexpr const char* Prefix = "||*M*A*G*I*C*||";
constexpr const char* Older = "||M*A*G*I*C||";

// "gems_pack ctx=shop placement=-": what a payload reads as ("-" for absent).
std::string Read(DefaultQbxService& service, const std::optional<std::string>& text) {
    const DefaultQbxService::UserData data = service.DeserializeUserData(text);
    std::string out = data.transaction ? data.transaction->Name() : "-";
    // The second part is added only when associated data exists, so "gems_pack" (no data) stays
    // distinct from data whose two fields are both absent.
    if (data.associatedData.has_value())
        out += " ctx=" + data.associatedData->Context.value_or("-") +
               " placement=" + data.associatedData->Placement.value_or("-");
    return out;
}

class PurchasePayloadTest : public CorvaTest::CoreTest {
protected:
    PurchasePayloadTest() { catalogue.AddStore("gems_pack", "com.corva.gems"); }

    // Declared before the service, which keeps working on its address, so the catalogue is built
    // first and destroyed last.
    ServiceTest::Catalogue catalogue;
    DefaultQbxService service{&catalogue, nullptr, nullptr, nullptr};
};

// Compares the exact text, since payloads already handed to a store must stay readable, then reads
// it back. Without associated data both fields hold the null marker, and the pair is read back as
// no data at all.
TEST_F(PurchasePayloadTest, WritesTheCurrentFormByteForByte) {
    const struct {
        std::optional<AssociatedData> data;
        std::string expected;
    } cases[] = {
        {std::nullopt,
         R"({"version":"V1","transactionId":"gems_pack","context":"\\*N*U*L*L*//","placement":"\\*N*U*L*L*//"})"},
        {AssociatedData("shop", std::nullopt),
         R"({"version":"V1","transactionId":"gems_pack","context":"shop","placement":"\\*N*U*L*L*//"})"},
        {AssociatedData(std::nullopt, "tab"),
         R"({"version":"V1","transactionId":"gems_pack","context":"\\*N*U*L*L*//","placement":"tab"})"},
        {AssociatedData("say \"hi\"", "a/b"),
         R"({"version":"V1","transactionId":"gems_pack","context":"say \"hi\"","placement":"a/b"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string payload =
            DefaultQbxService::SerializeUserData({catalogue.GetTransaction("gems_pack"), c.data});
        EXPECT_EQ(payload, Prefix + c.expected);
        const DefaultQbxService::UserData back = service.DeserializeUserData(payload);
        EXPECT_TRUE(SameEntity(back.transaction, catalogue.GetTransaction("gems_pack")));
        // Stops the test on a mismatch, because the lines below dereference the optional.
        ASSERT_EQ(back.associatedData.has_value(), c.data.has_value());
        if (c.data.has_value()) {
            EXPECT_EQ(back.associatedData->Context, c.data->Context);
            EXPECT_EQ(back.associatedData->Placement, c.data->Placement);
        }
    }
    // In memory the marker starts with one backslash, which JSON escapes to the two seen in the
    // expected texts; a doubled one here would give 13.
    EXPECT_EQ(std::string(DefaultQbxService::NullMarker).size(), 12u);
    EXPECT_THROW((void)DefaultQbxService::SerializeUserData({}), Platform::ArgumentNullException);
}

TEST_F(PurchasePayloadTest, ReadsEveryFormAndTreatsUnreadableTextsAsNamingNothing) {
    const std::string p = Prefix;
    const std::string o = Older;
    // The version is not checked: V7 and a missing one both read. An unknown transaction still
    // keeps its context. In the older form element 1 is the transaction and element 2 the context,
    // so fewer than three elements read as nothing, and a fourth is ignored. A field of the wrong
    // type discards the whole payload, even a valid transaction id. The last row is well-formed
    // JSON that is refused for its 70000-character context.
    const struct {
        std::optional<std::string> text;
        const char* expected;
    } cases[] = {
        {std::nullopt, "-"},
        {p + R"({"version":"V1","transactionId":"gems_pack","context":"shop","placement":"\\*N*U*L*L*//"})",
         "gems_pack ctx=shop placement=-"},
        {p + R"({"version":"V7","transactionId":"gems_pack","context":"\\*N*U*L*L*//","placement":"p"})",
         "gems_pack ctx=- placement=p"},
        {p + R"({"transactionId":"gone","context":"shop"})", "- ctx=shop placement=-"},
        {p + R"({"transactionId":"gems_pack","context":null})", "gems_pack"},
        {o + R"({"elements":["x","gems_pack","\\*N*U*L*L*//"]})", "gems_pack"},
        {o + R"({"elements":["x","gems_pack","ctx","ignored"]})", "gems_pack ctx=ctx placement=-"},
        {std::string("gems_pack"), "gems_pack"},
        {std::string("nope"), "-"},
        {std::string(""), "-"},
        // Prefixed but unreadable: nothing, so the outcome is matched by product id.
        {p, "-"},
        {p + "{not json", "-"},
        {p + R"({"transactionId":"gems_pack"} trailing)", "-"},
        {p + "[\"gems_pack\"]", "-"},
        {p + R"({"transactionId":5})", "-"},
        {p + R"({"transactionId":"gems_pack","context":7})", "-"},
        {p + R"({"transactionId":"gems_pack","placement":{"a":1}})", "-"},
        {o + R"({"elements":["x","gems_pack"]})", "-"},
        {o + R"({"elements":"gems_pack"})", "-"},
        {o + R"({"elements":["x",1,"ctx"]})", "-"},
        {o + "{", "-"},
        {p + R"({"transactionId":"gems_pack","context":")" + std::string(70000, 'x') + "\"}", "-"},
    };
    for (const auto& c : cases) {
        // Cut to 80 characters so that the row with the huge context doesn't flood a failure
        // message.
        SCOPED_TRACE(c.text.value_or("(none)").substr(0, 80));
        EXPECT_EQ(Read(service, c.text), c.expected);
    }
    // With no catalogue a transaction can't be resolved, yet the context is still returned.
    DefaultQbxService catalogueless(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Read(catalogueless, p + R"({"transactionId":"gems_pack","context":"c"})"),
              "- ctx=c placement=-");
}

// A product id must match exactly, case included, and belong to one transaction: two sharing
// "com.corva.shared" give null rather than the first. A transaction's own name, such as "soft", is
// no product id.
TEST_F(PurchasePayloadTest, MatchesAPurchaseByItsStoreProduct) {
    catalogue.AddSoft("soft", {}, {});
    catalogue.AddStore("gems_a", "com.corva.shared");
    catalogue.AddStore("gems_b", "com.corva.shared");
    EXPECT_EQ(service.GetTransactionForPurchaseData("com.corva.gems")->Name(), "gems_pack");
    EXPECT_EQ(service.GetTransactionForPurchaseData("com.corva.shared"), nullptr);
    EXPECT_EQ(service.GetTransactionForPurchaseData("COM.CORVA.GEMS"), nullptr);
    EXPECT_EQ(service.GetTransactionForPurchaseData("soft"), nullptr);

    // Once set, the callback decides alone. Its null for "com.corva.gems" stands, although the
    // catalogue found that product above.
    service.SetDefaultTransactionCallback([this](const std::string& productId) {
        return productId == "com.corva.shared" ? catalogue.GetTransaction("gems_b") : nullptr;
    });
    EXPECT_EQ(service.GetTransactionForPurchaseData("com.corva.shared")->Name(), "gems_b");
    EXPECT_EQ(service.GetTransactionForPurchaseData("com.corva.gems"), nullptr);
}

TEST_F(PurchasePayloadTest, OutcomeWithAnUnreadablePayloadIsMatchedByProductId) {
    CorvaTest::FakeInAppPurchasesService store;
    DefaultQbxService withStore(&catalogue, nullptr, &store, nullptr);
    std::vector<QbxUpdate> raised;
    auto subscription = withStore.OnUpdateEvent([&](const QbxUpdate& update) { raised.push_back(update); });
    // The payload breaks off after the key, so only the product id is left to find the
    // transaction, and the context is lost.
    store.RaiseFailed("com.corva.gems", false, std::string(Prefix) + "{\"transactionId\":", 3, "x");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_TRUE(SameEntity(raised[0].TransactionResult->Transaction, catalogue.GetTransaction("gems_pack")));
    EXPECT_FALSE(raised[0].AssociatedData.has_value());
}

}  // namespace
