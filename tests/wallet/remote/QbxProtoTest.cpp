/*
 * Pins the wire format of the qbx schema, so that a changed field number or type shows up as
 * different bytes. Each table row builds a message, compares its encoding with hex written out by
 * hand, then decodes that hex into a fresh message and checks the content. Two further tests cover
 * unknown fields and the names and types in the registered schema.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "qbx.proto/qbx.pb.h"
#include "support/HexBytes.h"

using ProtocolTest::Hex;
using ProtocolTest::ToHex;
namespace pb = qbx::proto;

namespace {

// One row of the table. The row works through the Message base class, because some rows build a
// client message and others a server message.
struct WireCase {
    const char* name;
    const char* hex;  // worked out by hand from the field numbers and types
    std::function<std::unique_ptr<google::protobuf::Message>()> build;
    std::function<void(const google::protobuf::Message&)> check;  // on the decoded message
};

// T has to be named at the call: a lambda converts to the std::function parameter, but T cannot be
// deduced from it.
template <class T>
std::unique_ptr<google::protobuf::Message> Make(const std::function<void(T&)>& fill) {
    auto message = std::make_unique<T>();
    fill(*message);
    return message;
}

// The cast is unchecked, so use it only in rows whose build function makes a FromServer. Client
// has the same rule for FromClient.
const pb::FromServer& Server(const google::protobuf::Message& m) {
    return static_cast<const pb::FromServer&>(m);
}
const pb::FromClient& Client(const google::protobuf::Message& m) {
    return static_cast<const pb::FromClient&>(m);
}

TEST(QbxProto, MessagesEncodeAndDecodeByTheirFieldNumbers) {
    const WireCase cases[] = {
        {"soft purchase request", "0A 06 0A 01 62 12 01 70",
         [] {
             return Make<pb::FromClient>([](pb::FromClient& m) {
                 // Reads as 0A 06 (field 1, six bytes), 0A 01 62 (id "b") and 12 01 70 (placement
                 // "p").
                 m.mutable_soft_purchase_req()->set_soft_purchase_id("b");
                 m.mutable_soft_purchase_req()->set_placement("p");
             });
         },
         [](const google::protobuf::Message& m) { EXPECT_EQ(static_cast<int>(Client(m).for_case()), 1); }},
        {"state request", "1A 00",
         [] { return Make<pb::FromClient>([](pb::FromClient& m) { m.mutable_get_state_req(); }); },
         [](const google::protobuf::Message& m) { EXPECT_EQ(static_cast<int>(Client(m).for_case()), 3); }},
        {"negative delta, zigzag", "22 0E 0A 0C 0A 01 63 12 07 0A 01 61 10 09 18 0A",
         [] {
             return Make<pb::FromServer>([](pb::FromServer& m) {
                 auto* change = m.mutable_wallet_update()->add_wallet_product_changes();
                 change->set_product_id("c");
                 auto* property = change->add_changes();
                 property->set_property_id("a");
                 // Zigzag maps -5 to 2 * 5 - 1 = 9, so the field is the two bytes 10 09. As a
                 // plain int64 it would take ten bytes after the tag.
                 property->set_delta(-5);
                 property->set_final_value(10);
             });
         },
         [](const google::protobuf::Message& m) {
             ASSERT_EQ(static_cast<int>(Server(m).for_case()), 4);
             const auto& change = Server(m).wallet_update().wallet_product_changes(0).changes(0);
             EXPECT_EQ(change.delta(), -5);
             EXPECT_EQ(change.final_value(), 10u);
         }},
        {"value above the largest signed 64-bit number",
         "1A 15 0A 13 0A 01 63 12 0E 0A 01 61 10 80 80 80 80 80 80 80 80 80 01",
         [] {
             return Make<pb::FromServer>([](pb::FromServer& m) {
                 auto* product = m.mutable_wallet()->add_wallet_products();
                 product->set_product_id("c");
                 auto* property = product->add_properties();
                 property->set_property_id("a");
                 // The top bit alone needs a ten-byte varint: nine bytes of 80, then 01.
                 property->set_value(std::uint64_t{1} << 63);
             });
         },
         [](const google::protobuf::Message& m) {
             ASSERT_EQ(static_cast<int>(Server(m).for_case()), 3);
             const std::uint64_t value = Server(m).wallet().wallet_products(0).properties(0).value();
             EXPECT_EQ(static_cast<std::int64_t>(value), std::numeric_limits<std::int64_t>::min());
         }},
        {"server message with no case", "", [] { return std::make_unique<pb::FromServer>(); },
         [](const google::protobuf::Message& m) { EXPECT_EQ(static_cast<int>(Server(m).for_case()), 0); }},
        {"google receipt clears apple", "12 08 0A 01 78 1A 03 0A 01 64",
         [] {
             return Make<pb::FromClient>([](pb::FromClient& m) {
                 auto* request = m.mutable_inapp_purchase_req();
                 request->set_inapp_purchase_id("x");
                 // Set first and then dropped: setting google clears apple because both are in one
                 // oneof. The bytes therefore hold tag 1A but no 12 after the id.
                 request->mutable_apple()->set_receipt_data("r");
                 request->mutable_google()->set_data("d");
             });
         },
         [](const google::protobuf::Message& m) {
             ASSERT_EQ(static_cast<int>(Client(m).for_case()), 2);
             const auto& request = Client(m).inapp_purchase_req();
             EXPECT_EQ(static_cast<int>(request.for_case()), 3);
             EXPECT_FALSE(request.has_apple());
         }},
        {"apple receipt clears google", "12 0B 0A 01 78 12 06 0A 01 72 12 01 74",
         [] {
             return Make<pb::FromClient>([](pb::FromClient& m) {
                 auto* request = m.mutable_inapp_purchase_req();
                 request->set_inapp_purchase_id("x");
                 request->mutable_google()->set_data("d");
                 // The reverse order of the row above. The receipt set last wins whichever field
                 // number is lower.
                 request->mutable_apple()->set_receipt_data("r");
                 request->mutable_apple()->set_transaction_id("t");
             });
         },
         [](const google::protobuf::Message& m) {
             EXPECT_EQ(static_cast<int>(Client(m).inapp_purchase_req().for_case()), 2);
             EXPECT_FALSE(Client(m).inapp_purchase_req().has_google());
         }},
        {"any context kept byte for byte", "22 08 12 06 0A 01 74 12 01 01",
         [] {
             return Make<pb::FromServer>([](pb::FromServer& m) {
                 auto* any = m.mutable_wallet_update()->add_context();
                 any->set_type_url("t");
                 // The length is passed explicitly, so the value is built as raw bytes rather than
                 // as a C string.
                 any->set_value(std::string("\x01", 1));
             });
         },
         [](const google::protobuf::Message& m) {
             // These are the last six bytes of the row's hex, unchanged, which is what lets a
             // context be passed on without knowing its type.
             EXPECT_EQ(ToHex(Server(m).wallet_update().context(0).SerializeAsString()), "0A 01 74 12 01 01");
         }},
        {"state with claim counts", "2A 09 12 07 0A 05 0A 01 74 10 02",
         [] {
             return Make<pb::FromServer>([](pb::FromServer& m) {
                 // The entry is nested three deep: 2A 09 is the state, 12 07 the limited
                 // transactions, 0A 05 the entry.
                 auto* entry = m.mutable_state()->mutable_limited_transactions()->add_state();
                 entry->set_transaction_id("t");
                 entry->set_claimed_times(2);
             });
         },
         [](const google::protobuf::Message& m) {
             ASSERT_EQ(static_cast<int>(Server(m).for_case()), 5);
             // An absent wallet can be told from an empty one, which matters because the two mean
             // different things to a receiver.
             EXPECT_FALSE(Server(m).state().has_wallet());
         }},
        {"answer with a result code", "0A 05 0A 01 62 10 02",
         [] {
             return Make<pb::FromServer>([](pb::FromServer& m) {
                 // Set before the id but written after it, since fields are encoded in the order
                 // of their numbers.
                 m.mutable_soft_purchase_res()->set_result(pb::SoftPurchaseResponse::INSUFFICIENT_FUNDS);
                 m.mutable_soft_purchase_res()->set_soft_purchase_id("b");
             });
         },
         [](const google::protobuf::Message& m) {
             ASSERT_EQ(static_cast<int>(Server(m).for_case()), 1);
             EXPECT_EQ(static_cast<int>(Server(m).soft_purchase_res().result()), 2);
         }},
    };
    for (const WireCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<google::protobuf::Message> built = c.build();
        const std::string bytes = Hex(c.hex);
        // Compared as hex text so that a mismatch prints readable bytes.
        EXPECT_EQ(ToHex(built->SerializeAsString()), ToHex(bytes));
        // New gives an empty message of the same concrete type, so the loop needs no knowledge of
        // it. The unique_ptr takes ownership.
        std::unique_ptr<google::protobuf::Message> decoded(built->New());
        // Parses the handwritten bytes, not the encoder's output, so an error made alike in both
        // directions cannot cancel out.
        ASSERT_TRUE(decoded->ParseFromString(bytes));
        c.check(*decoded);
    }
}

// Fields the schema does not know are kept and written back, so a message can pass through older
// code without losing data.
TEST(QbxProto, UnknownFieldsSurviveDecodingAndAreWrittenBack) {
    // Tag 48 is 9 * 8 + 0, a varint. Field 102 needs a two-byte tag: 102 * 8 + 2 = 818, encoded as
    // B2 06.
    const std::string bytes = Hex("48 01 22 00 B2 06 01 7A");  // field 9, the update, field 102 "z"
    pb::FromServer message;
    ASSERT_TRUE(message.ParseFromString(bytes));
    EXPECT_EQ(static_cast<int>(message.for_case()), 4);
    // The known field 4 moves to the front and the unknown ones follow in the order they were
    // read, so the bytes are equal in content but not in sequence.
    EXPECT_EQ(ToHex(message.SerializeAsString()), ToHex(Hex("22 00 48 01 B2 06 01 7A")));
}

// Names are part of the contract for code that finds the schema by descriptor, and they do not
// show in the wire bytes tested above.
TEST(QbxProto, SchemaIsRegisteredUnderItsFileNameAndPackage) {
    const auto* file = pb::FromServer::descriptor()->file();
    EXPECT_EQ(file->name(), "qbx.proto/qbx.proto");
    EXPECT_EQ(file->package(), "qbx.proto");
    EXPECT_EQ(pb::FromServer::descriptor()->oneof_decl(0)->name(), "for");
    EXPECT_EQ(pb::InappPurchaseRequest::descriptor()->oneof_decl(0)->name(), "for");
    const auto* wallet = pb::ProductPropertyChange::descriptor();
    // sint64 and int64 look the same to C++ callers but encode negative numbers differently, so
    // the declared type is checked here.
    EXPECT_EQ(wallet->FindFieldByNumber(2)->type(), google::protobuf::FieldDescriptor::TYPE_SINT64);
    EXPECT_EQ(wallet->FindFieldByNumber(3)->type(), google::protobuf::FieldDescriptor::TYPE_UINT64);
    EXPECT_EQ(pb::WalletUpdate::descriptor()->FindFieldByNumber(2)->message_type()->full_name(),
              "google.protobuf.Any");
}

}  // namespace
