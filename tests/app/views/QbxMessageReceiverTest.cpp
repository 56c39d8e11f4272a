/*
 * Exercises the step that turns raw wallet bytes, carried by a protobuf message, into an optional
 * wallet update. The receiver looks up the carrier's stored context on a connection, passes bytes
 * and context to a remote wallet backend, and writes the result into the caller's optional. A fake
 * connection supplies the context, and a recording backend keeps what it was given and answers
 * with a scripted update. The return value says whether the bytes were received, which is separate
 * from whether an update came out.
 */
#include <gtest/gtest.h>

#include <any>
#include <optional>
#include <string>

#include "ViewsFixture.h"
#include "app/views/QbxMessageReceiver.h"
#include "net/backend/CommonNetworkComm.h"
#include "support/RecordingRemoteWallet.h"
#include "vorlink_user.pb.h"

namespace ViewsTest {
namespace {

using Corvalis::Views::QbxMessageReceiver;

// The backend connection's context look-up: `context` for the one message
// it was stored for, nothing for any other.
class FakeConnection final : public Orvex::Net::ICommonNetworkComm {
public:
    bool IsAuthenticated() const override { return true; }
    bool IgnoreAuthentication() const override { return false; }
    void SetIgnoreAuthentication(bool) override {}
    void AddMessageContext(Orvex::Net::MessageId, Orvex::Net::MessageContext) override {}
    void AddMessageContext(const std::shared_ptr<Orvex::Net::MessagesListenerHandle>&,
                           Orvex::Net::MessageContext) override {}
    // Matches by address, not by content, so a second message of the same type with equal fields
    // counts as a different message and gets an empty context.
    Orvex::Net::MessageContext GetContextForMessage(const google::protobuf::Message& message) const override {
        return &message == answered ? context : Orvex::Net::MessageContext{};
    }
    void RegisterOnCommClosedCallback(Orvex::Net::CommClosedCallback) override {}
    void SetHeartbeatTimeout(std::int32_t) override {}
    void DisableHeartbeatTimeout() override {}
    void EnableHeartbeatTimeout() override {}

    // Must be set before a context can be found: while it is null no message matches, since the
    // address of a referenced object is not null.
    const google::protobuf::Message* answered = nullptr;
    Orvex::Net::MessageContext context;
};

class QbxMessageReceiverTest : public ViewsTest {
protected:
    FakeConnection connection;
    CorvaTest::RecordingRemoteWallet remote;
    vorlink::user_proto::CreateSessionResponse carrier;
    std::optional<QbxUpdate> update;
};

TEST_F(QbxMessageReceiverTest, HandsTheBytesToTheRemoteBackendUnderIdZeroWithTheRequestsContext) {
    remote.answer = [&] { return std::optional<QbxUpdate>(Update({Change("coin", 0, 20)})); };
    connection.answered = &carrier;
    connection.context = std::string("prize_road_claim");
    QbxMessageReceiver receiver(&connection, &remote);

    EXPECT_TRUE(receiver.TryReceiveMessage("wallet-bytes", carrier, update));
    ASSERT_EQ(remote.received.size(), 1u);
    EXPECT_EQ(remote.received[0].MessageId, 0u);
    EXPECT_EQ(remote.received[0].Bytes, "wallet-bytes");
    EXPECT_EQ(remote.received[0].Context, Orvex::Qbx::Text("prize_road_claim"));
    ASSERT_TRUE(update.has_value());
    // Null for both arguments leaves the changes unfiltered, so the first entry is the single coin
    // change scripted above.
    EXPECT_EQ(update->Changes->GetValues(nullptr, nullptr)[0]->Product()->Name(), "coin");

    // Another message has no stored context; a message with no wallet case
    // is received and yields no update.
    remote.answer = nullptr;
    const vorlink::user_proto::CreateSessionResponse other;
    // The optional still holds the coin update from the first call, so the check below also proves
    // that a received message without an update resets it.
    EXPECT_TRUE(receiver.TryReceiveMessage("more", other, update));
    EXPECT_EQ(remote.received[1].Context, std::nullopt);
    EXPECT_FALSE(update.has_value());
}

TEST_F(QbxMessageReceiverTest, NoBytesOrABackendNotFedByTheServerReceiveNothing) {
    // Filled beforehand so that the checks below prove the optional is emptied on a refused
    // message, not just left empty.
    update = Update({});
    QbxMessageReceiver receiver(&connection, &remote);
    // Empty bytes are refused before the backend is reached, even though this backend is the
    // remote kind.
    EXPECT_FALSE(receiver.TryReceiveMessage("", carrier, update));
    EXPECT_FALSE(update.has_value());
    EXPECT_TRUE(remote.received.empty());

    // A backend that is not the remote kind, and none at all.
    struct NotRemote final : Orvex::Qbx::IQbxServiceBackend {
        bool CanPerformTransaction(const Orvex::Qbx::TransactionPtr&,
                                   Orvex::Qbx::TransactionErrorPtr&) override {
            return false;
        }
        bool HasTransactionReachedLimit(const Orvex::Qbx::TransactionPtr&) override { return false; }
        Platform::Task<QbxUpdate> ProcessSoftPurchaseTransaction(
            Orvex::Qbx::TransactionPtr, std::optional<Orvex::Qbx::AssociatedData>) override {
            // Throws so that a receiver which called into this backend would fail the test instead
            // of passing unnoticed.
            throw std::logic_error("unused");
        }
        Platform::Task<Orvex::Qbx::ProcessInAppPurchaseTransactionResult> ProcessInAppPurchaseTransaction(
            Orvex::Qbx::TransactionPtr, Orvex::InAppPurchasing::Transaction,
            std::optional<Orvex::Qbx::AssociatedData>) override {
            throw std::logic_error("unused");
        }
        std::optional<QbxUpdate> ProcessInAppPurchaseSuccess(
            const Orvex::Qbx::TransactionPtr&, const Orvex::InAppPurchasing::Transaction&,
            const std::optional<Orvex::Qbx::AssociatedData>&) override {
            return std::nullopt;
        }
        std::optional<QbxUpdate> ProcessInAppPurchaseFailure(const Orvex::Qbx::TransactionPtr&,
                                                             const std::optional<std::string>&,
                                                             const std::optional<Orvex::Qbx::AssociatedData>&,
                                                             std::int32_t, const std::string&) override {
            return std::nullopt;
        }
        std::optional<QbxUpdate> ProcessInAppPurchaseCancellation(
            const Orvex::Qbx::TransactionPtr&, const std::optional<std::string>&,
            const std::optional<Orvex::Qbx::AssociatedData>&) override {
            return std::nullopt;
        }
        bool ProcessesInAppPurchaseTransactions() override { return false; }
        void RequestWalletState() override {}
    } local;
    update = Update({});
    // The backend pointer is valid here, so the refusal comes from its type; the optional was
    // filled again because the earlier call emptied it.
    EXPECT_FALSE(QbxMessageReceiver(&connection, &local).TryReceiveMessage("bytes", carrier, update));
    EXPECT_FALSE(update.has_value());
    // A null backend is accepted at construction and refused at the receive call.
    EXPECT_FALSE(QbxMessageReceiver(&connection, nullptr).TryReceiveMessage("bytes", carrier, update));
}

}  // namespace
}  // namespace ViewsTest
