#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qbx.proto/qbx.pb.h"
#include "support/TestBackend.h"

namespace CorvaTest {

// The server's side of the wallet for the loopback backend: a wallet per
// user, priced and filled from the bundled wallet tables (read here with a
// JSON library of their own, not with the client's catalogue), answering
// the wallet-service requests that arrive in the user service's QBX carrier
// and giving every session response the user's State.
//
// - Soft purchase: an unknown or store-paid transaction is UNKNOWN_ID, a
//   transaction claimed up to its limit UNKNOWN_FAILURE_DONT_RETRY, a cost
//   the wallet cannot pay INSUFFICIENT_FUNDS (no changes); otherwise the cost
//   is taken, the bundle given, the claim counted, and the answer lists every
//   changed value with its delta and final value, and the context records
//   set with SetNextContext.
// - Store-purchase validation: the answer scripted for the receipt (the
//   Base64 text of an Apple receipt, the purchase data of a Google one),
//   else the default answer (INVALID_RECEIPT unless set); OK gives the
//   transaction's bundle.
// - State request: the user's State.
//
// Users: a session's user is the session response's user id (the backend's
// default response unless a test passes its own to Serve). Receipts and
// purchase data are never written to the backend's event log; each answered
// purchase paid with products is, as "connection <n>: soft purchase <id>
// <RESULT> changes=<product>:<property>:<delta>:<final value>,...".
//
// The starting wallet of a new account is the bundle the settings table
// ("table_qbx.settings.json", row "default", else its first row) names in
// its `starting_wallet` column; none without the table, the column or the
// bundle.
//
// Handlers run on the connections' threads; every member is safe from any
// thread.
class TestBackendWallet {
public:
    using Key = std::pair<std::string, std::string>;  // product, property
    using Values = std::map<Key, std::int64_t>;

    // Reads the tables "table_qbx.*.json" of `configurationsDirectory`.
    explicit TestBackendWallet(const std::string& configurationsDirectory);

    // The folder the tables were read from: the game's scripts over this
    // wallet price from the same content.
    [[nodiscard]] const std::string& ConfigurationsDirectory() const noexcept { return directory_; }
    // The cost of a transaction as (value, amount) pairs, in table order
    // (empty for a free one); none when the tables have no such transaction.
    [[nodiscard]] std::optional<std::vector<std::pair<Key, std::int64_t>>> CostOf(
        const std::string& transactionId) const;

    // The values the content's starting wallet gives, in table order.
    [[nodiscard]] const std::vector<std::pair<Key, std::int64_t>>& StartingWallet() const noexcept {
        return startingWallet_;
    }
    // Called after every change a request, ApplyChange or ApplyChanges made
    // to a user's values or claims (a payment or a charge), on the thread
    // that made it and outside the wallet's lock. Null: none.
    void SetOnChange(std::function<void()> onChange);

    // Installs the QBX and session handlers on `backend`; the session
    // response is `sessionResponse` with the user's State added.
    void Serve(TestBackend& backend, vorlink::user_proto::CreateSessionResponse sessionResponse =
                                         TestBackend::DefaultSessionResponse());

    void SetValues(const std::string& userId, Values values);
    [[nodiscard]] Values GetValues(const std::string& userId) const;
    void SetClaims(const std::string& userId, std::map<std::string, std::uint32_t> claims);
    [[nodiscard]] std::map<std::string, std::uint32_t> GetClaims(const std::string& userId) const;
    // The answer to validations of `receipt`.
    void ScriptValidation(const std::string& receipt, qbx::proto::InappPurchaseResponse::result_enum result);
    // The answer to validations of receipts nothing was scripted for.
    void SetDefaultValidation(qbx::proto::InappPurchaseResponse::result_enum result);
    // Context records added to the next answer's wallet update.
    void SetNextContext(std::vector<google::protobuf::Any> context);
    // Every wallet-service request received, in order.
    [[nodiscard]] std::vector<qbx::proto::FromClient> Requests() const;
    // The answer to one request of `userId`, recorded like those that come
    // over a connection: for a client's wallet wired to this server in
    // process, without the loopback transport.
    [[nodiscard]] qbx::proto::FromServer AnswerRequest(const std::string& userId,
                                                       const qbx::proto::FromClient& request);

    [[nodiscard]] qbx::proto::FromServer StateOf(const std::string& userId) const;

    // For a session handler of its own (the game script): the user whose
    // wallet serves the requests of that connection.
    void BindConnection(int connectionIndex, const std::string& userId);
    // One value changed by `delta` as a wallet update (with the next
    // context); none, and nothing changed, when it would go below zero.
    [[nodiscard]] std::optional<qbx::proto::FromServer> ApplyChange(const std::string& userId, const Key& key,
                                                                    std::int64_t delta);
    // The values changed by their deltas, in order, as one wallet update
    // (with the next context); none, and nothing changed, when any value
    // would end below zero.
    [[nodiscard]] std::optional<qbx::proto::FromServer> ApplyChanges(
        const std::string& userId, const std::vector<std::pair<Key, std::int64_t>>& deltas);
    // The user bound to a connection (its session's), if any.
    [[nodiscard]] std::optional<std::string> UserOf(int connectionIndex) const;

private:
    struct Transaction {
        std::string bundle;
        std::string cost;
        bool storePaid = false;
        std::optional<std::int64_t> claimsLimit;
    };
    struct User {
        Values values;
        std::map<std::string, std::uint32_t> claims;
    };

    [[nodiscard]] qbx::proto::FromServer Answer(const std::string& userId,
                                                const qbx::proto::FromClient& request);
    [[nodiscard]] qbx::proto::FromServer SoftPurchase(User& user,
                                                      const qbx::proto::SoftPurchaseRequest& request);
    [[nodiscard]] qbx::proto::FromServer Validate(User& user,
                                                  const qbx::proto::InappPurchaseRequest& request);
    // Applies the changes and writes them, with the next context, into `update`.
    void Apply(User& user, const std::vector<std::pair<Key, std::int64_t>>& deltas,
               qbx::proto::WalletUpdate& update);
    [[nodiscard]] static qbx::proto::FromServer StateOf(const User& user);

    // The tables, read at construction and only read after (from any thread).
    const std::string directory_;
    std::map<std::string, Transaction> transactions_;
    std::map<std::string, std::vector<std::pair<Key, std::int64_t>>> bundles_;
    std::map<std::string, std::vector<std::pair<Key, std::int64_t>>> costs_;
    std::vector<std::pair<Key, std::int64_t>> startingWallet_;

    mutable std::mutex mutex_;  // guards everything below
    std::map<std::string, User> users_;
    std::map<int, std::string> connectionUsers_;  // by connection index
    std::map<std::string, qbx::proto::InappPurchaseResponse::result_enum> validations_;
    qbx::proto::InappPurchaseResponse::result_enum defaultValidation_ =
        qbx::proto::InappPurchaseResponse::INVALID_RECEIPT;
    std::vector<google::protobuf::Any> nextContext_;
    std::vector<qbx::proto::FromClient> requests_;
    std::function<void()> onChange_;
    // Set under the lock when a change was made; the caller notifies after.
    bool changed_ = false;

    // Calls onChange_ when the last locked section made a change.
    void NotifyChange();
};

}  // namespace CorvaTest
