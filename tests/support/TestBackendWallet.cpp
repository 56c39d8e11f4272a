/*
 * Plays the server side of a wallet: it loads transactions, bundles and costs from JSON tables,
 * keeps balances and claim counts per user, and answers purchase requests from them. Requests
 * arrive through the handlers that Serve registers or directly through AnswerRequest; both record
 * the request and pass it to Answer, which picks the purchase, validation or state path. Balance
 * changes go through Apply, which fills the wallet update and marks a change. mutex_ guards the
 * mutable state, while the tables stay fixed after construction. NotifyChange must run after the
 * lock is released, because it takes mutex_ itself.
 */
#include "support/TestBackendWallet.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace CorvaTest {

namespace {

namespace pb = ::qbx::proto;
namespace user = ::vorlink::user_proto;

nlohmann::json ReadTable(const std::string& directory, const std::string& name) {
    std::ifstream file(directory + "/table_qbx." + name + ".json");
    if (!file) throw std::runtime_error("TestBackendWallet: no table " + name);
    return nlohmann::json::parse(file);
}

// The rows of `name` in a table read at construction; none when it has none.
// Never inserts: the tables are read from any thread without the lock.
template <class Rows>
const typename Rows::mapped_type& RowsOf(const Rows& table, const std::string& name) {
    // A function-level static, so the reference returned for a missing name stays valid after the
    // call.
    static const typename Rows::mapped_type none;
    const auto found = table.find(name);
    return found != table.end() ? found->second : none;
}

// A missing column, a null and a number all read as an empty string, so optional columns need no
// check by the caller.
std::string TextOf(const nlohmann::json& row, const char* column) {
    const auto found = row.find(column);
    return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

// The three tables read through ReadTable are required and throw when absent; the settings file is
// optional, and without it startingWallet_ is left as it was. Bundles must be loaded before the
// settings, since the starting wallet is looked up in bundles_.
TestBackendWallet::TestBackendWallet(const std::string& configurationsDirectory)
    : directory_(configurationsDirectory) {
    for (const auto& row : ReadTable(configurationsDirectory, "transactions")) {
        Transaction transaction;
        transaction.bundle = TextOf(row, "bundle_name");
        transaction.cost = TextOf(row, "cost_name");
        transaction.storePaid = TextOf(row, "cost_type") == "inapp";
        // A null or non-integer limit leaves claimsLimit empty, which the purchase code takes as
        // unlimited.
        if (row.contains("claims_limit") && row["claims_limit"].is_number_integer())
            transaction.claimsLimit = row["claims_limit"].get<std::int64_t>();
        // A later row with the same name replaces the earlier one, unlike the bundle and cost rows
        // below, which accumulate under their name in file order.
        transactions_[TextOf(row, "name")] = transaction;
    }
    for (const auto& row : ReadTable(configurationsDirectory, "bundle_products"))
        bundles_[TextOf(row, "bundle_name")].push_back(
            {{TextOf(row, "product_name"), TextOf(row, "property_name")},
             row.value("value", std::int64_t{0})});
    for (const auto& row : ReadTable(configurationsDirectory, "products_costs"))
        costs_[TextOf(row, "cost_name")].push_back(
            {{TextOf(row, "product_name"), TextOf(row, "property_name")},
             row.value("value", std::int64_t{0})});
    std::ifstream settingsFile(configurationsDirectory + "/table_qbx.settings.json");
    if (settingsFile) {
        const nlohmann::json settings = nlohmann::json::parse(settingsFile);
        const nlohmann::json* chosen = nullptr;
        for (const auto& row : settings) {
            if (!row.is_object()) continue;
            // The first object row is the fallback and a "default" row overrides it: for rows "a",
            // "default", "b", chosen points at "a", then at "default", and the loop stops. The
            // pointer refers into settings, so it must not be used past this block.
            if (chosen == nullptr || TextOf(row, "name") == "default") chosen = &row;
            if (TextOf(row, "name") == "default") break;
        }
        if (chosen != nullptr) startingWallet_ = RowsOf(bundles_, TextOf(*chosen, "starting_wallet"));
    }
}

// Replaces the earlier callback; an empty function turns notification off.
void TestBackendWallet::SetOnChange(std::function<void()> onChange) {
    std::lock_guard lock(mutex_);
    onChange_ = std::move(onChange);
}

// Runs the callback at most once per call, however many changes were applied since the last one.
// The flag is cleared and the callback copied under the lock, but the call is made after
// unlocking, so that the callback may use wallet methods that take mutex_.
void TestBackendWallet::NotifyChange() {
    std::function<void()> onChange;
    {
        std::lock_guard lock(mutex_);
        if (!changed_) return;
        changed_ = false;
        onChange = onChange_;
    }
    if (onChange) onChange();
}

// Returns nullopt for an unknown transaction but an empty list for a known one with no cost rows.
// No lock is needed, because both maps are filled only in the constructor.
std::optional<std::vector<std::pair<TestBackendWallet::Key, std::int64_t>>> TestBackendWallet::CostOf(
    const std::string& transactionId) const {
    const auto found = transactions_.find(transactionId);
    if (found == transactions_.end()) return std::nullopt;
    return RowsOf(costs_, found->second.cost);
}

// The handlers capture this wallet and the backend by reference, so both must outlive the last
// request handled. The session response is held by value and copied per request, since each reply
// carries the wallet state of that moment.
void TestBackendWallet::Serve(TestBackend& backend, user::CreateSessionResponse sessionResponse) {
    backend.On<user::CreateSessionRequest>(
        [this, sessionResponse](const user::CreateSessionRequest&, BackendExchange& exchange) {
            user::CreateSessionResponse response = sessionResponse;
            {
                std::lock_guard lock(mutex_);
                // Later wallet requests carry no user here; they are matched to one by the index
                // of their connection, so a session must be created or bound first.
                connectionUsers_[exchange.Connection().Index()] = response.user_id();
                // This picks the StateOf overload that takes a User and does not lock. The
                // overload that takes a user id would lock mutex_ again while it is held here.
                response.set_qbx_opaque_data(StateOf(users_[response.user_id()]).SerializeAsString());
            }
            exchange.Reply(response);
        });
    backend.On<user::QBX>([this, &backend](const user::QBX& carrier, BackendExchange& exchange) {
        pb::FromClient request;
        if (!request.ParseFromString(carrier.qbx_opaque_data())) {
            throw std::runtime_error("TestBackendWallet: a wallet request that does not decode");
        }
        user::QBX answer;
        pb::FromServer answered;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the session check, so a request that fails for want of a session
            // still shows up in Requests.
            requests_.push_back(request);
            const auto found = connectionUsers_.find(exchange.Connection().Index());
            if (found == connectionUsers_.end()) throw std::runtime_error("TestBackendWallet: no session");
            answered = Answer(found->second, request);
            answer.set_qbx_opaque_data(answered.SerializeAsString());
        }
        // The change callback finishes before the reply is handed to the exchange, so whatever it
        // does comes ahead of the answer.
        NotifyChange();
        exchange.Reply(answer);
        // What a purchase paid with products charged and granted.
        if (answered.has_soft_purchase_res()) {
            const pb::SoftPurchaseResponse& purchase = answered.soft_purchase_res();
            std::string line = "connection " + std::to_string(exchange.Connection().Index()) +
                               ": soft purchase " + purchase.soft_purchase_id() + " " +
                               pb::SoftPurchaseResponse::result_enum_Name(purchase.result()) + " changes=";
            bool first = true;
            for (const auto& change : purchase.wallet_update().wallet_product_changes()) {
                // Each change is written as product:property:delta:final, separated by commas.
                // Spending 100 of 500 coins gives "coin:amount:-100:400"; a refused purchase has
                // nothing after "changes=".
                for (const auto& property : change.changes()) {
                    line += (first ? "" : ",") + change.product_id() + ":" + property.property_id() + ":" +
                            std::to_string(property.delta()) + ":" + std::to_string(property.final_value());
                    first = false;
                }
            }
            backend.LogEvent(line);
        }
    });
}

// The same path as the handler in Serve, but for a caller that already knows the user and delivers
// the answer itself. The user is created if not yet known.
pb::FromServer TestBackendWallet::AnswerRequest(const std::string& userId, const pb::FromClient& request) {
    pb::FromServer answer;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        answer = Answer(userId, request);
    }
    NotifyChange();
    return answer;
}

// Ties a connection to a user without the session handler, replacing any earlier binding of that
// index. It also creates the user's entry.
void TestBackendWallet::BindConnection(int connectionIndex, const std::string& userId) {
    std::lock_guard lock(mutex_);
    connectionUsers_[connectionIndex] = userId;
    (void)users_[userId];
}

std::optional<pb::FromServer> TestBackendWallet::ApplyChange(const std::string& userId, const Key& key,
                                                             std::int64_t delta) {
    return ApplyChanges(userId, {{key, delta}});
}

// Applies all the deltas or none. They are first tried in order on a copy, and a balance that dips
// below zero at any step refuses the whole list: from 5, the deltas -8 and +10 fail at -3, while
// +10 and -8 pass through 15 to 7. A refusal sends no notification and leaves the balances
// unchanged.
std::optional<pb::FromServer> TestBackendWallet::ApplyChanges(
    const std::string& userId, const std::vector<std::pair<Key, std::int64_t>>& deltas) {
    pb::FromServer answer;
    {
        std::lock_guard lock(mutex_);
        User& user = users_[userId];
        Values after = user.values;
        for (const auto& [key, delta] : deltas) {
            if ((after[key] += delta) < 0) return std::nullopt;
        }
        Apply(user, deltas, *answer.mutable_wallet_update());
    }
    NotifyChange();
    return answer;
}

std::optional<std::string> TestBackendWallet::UserOf(int connectionIndex) const {
    std::lock_guard lock(mutex_);
    const auto found = connectionUsers_.find(connectionIndex);
    if (found == connectionUsers_.end()) return std::nullopt;
    return found->second;
}

// The caller must hold mutex_. Any request other than the two purchase kinds, including one with
// no kind set, is answered with the full state.
pb::FromServer TestBackendWallet::Answer(const std::string& userId, const pb::FromClient& request) {
    User& user = users_[userId];
    switch (request.for_case()) {
        case pb::FromClient::kSoftPurchaseReq:
            return SoftPurchase(user, request.soft_purchase_req());
        case pb::FromClient::kInappPurchaseReq:
            return Validate(user, request.inapp_purchase_req());
        default:
            return StateOf(user);
    }
}

// Expects mutex_ to be held and the deltas to be checked already; it refuses nothing itself. Each
// delta gets its own change entry with the balance right after it, even when keys repeat: from 500
// coins, -100 and +30 report final values 400 and 430.
void TestBackendWallet::Apply(User& user, const std::vector<std::pair<Key, std::int64_t>>& deltas,
                              pb::WalletUpdate& update) {
    changed_ = true;
    for (const auto& [key, delta] : deltas) {
        std::int64_t& value = user.values[key];
        value += delta;
        auto* change = update.add_wallet_product_changes();
        change->set_product_id(key.first);
        auto* property = change->add_changes();
        property->set_property_id(key.second);
        property->set_delta(delta);
        property->set_final_value(static_cast<std::uint64_t>(value));
    }
    // The scripted context travels with the next applied update only. A refused purchase never
    // gets here, so the context then waits for a later one.
    for (auto& any : nextContext_) *update.add_context() = std::move(any);
    nextContext_.clear();
}

// Checks run in the order known id, claim limit, funds, and nothing is charged, granted or counted
// as a claim until all have passed.
pb::FromServer TestBackendWallet::SoftPurchase(User& user, const pb::SoftPurchaseRequest& request) {
    pb::FromServer answer;
    auto* response = answer.mutable_soft_purchase_res();
    response->set_soft_purchase_id(request.soft_purchase_id());
    const auto found = transactions_.find(request.soft_purchase_id());
    if (found == transactions_.end() || found->second.storePaid) {
        response->set_result(pb::SoftPurchaseResponse::UNKNOWN_ID);
        return answer;
    }
    const Transaction& transaction = found->second;
    if (transaction.claimsLimit &&
        static_cast<std::int64_t>(user.claims[request.soft_purchase_id()]) >= *transaction.claimsLimit) {
        response->set_result(pb::SoftPurchaseResponse::UNKNOWN_FAILURE_DONT_RETRY);
        return answer;
    }
    std::vector<std::pair<Key, std::int64_t>> deltas;
    // Costs are taken from a running copy, so several rows for one key add up: a balance of 100
    // with costs 60 and 50 goes to 40, then -10, and is refused. What the bundle grants does not
    // count towards the cost.
    std::map<Key, std::int64_t> remaining = user.values;
    for (const auto& [key, amount] : RowsOf(costs_, transaction.cost)) {
        if ((remaining[key] -= amount) < 0) {
            response->set_result(pb::SoftPurchaseResponse::INSUFFICIENT_FUNDS);
            return answer;
        }
        deltas.push_back({key, -amount});
    }
    for (const auto& entry : RowsOf(bundles_, transaction.bundle)) deltas.push_back(entry);
    if (transaction.claimsLimit) ++user.claims[request.soft_purchase_id()];
    response->set_result(pb::SoftPurchaseResponse::OK);
    Apply(user, deltas, *response->mutable_wallet_update());
    return answer;
}

// Decides by receipt text: a scripted result wins over the default, and an unknown purchase id
// overrides both. Products are granted, and limited claims counted, only on OK.
pb::FromServer TestBackendWallet::Validate(User& user, const pb::InappPurchaseRequest& request) {
    pb::FromServer answer;
    auto* response = answer.mutable_inapp_purchase_res();
    response->set_inapp_purchase_id(request.inapp_purchase_id());
    const std::string receipt =
        request.has_apple() ? request.apple().receipt_data() : request.google().data();
    const auto scripted = validations_.find(receipt);
    const auto found = transactions_.find(request.inapp_purchase_id());
    pb::InappPurchaseResponse::result_enum result =
        scripted != validations_.end() ? scripted->second : defaultValidation_;
    if (found == transactions_.end()) result = pb::InappPurchaseResponse::UNKNOWN_ID;
    response->set_result(result);
    // OK implies that found is a real entry, since the unknown case was turned into UNKNOWN_ID
    // above; this is what allows found to be dereferenced here.
    if (result == pb::InappPurchaseResponse::OK) {
        if (found->second.claimsLimit) ++user.claims[request.inapp_purchase_id()];
        Apply(user, RowsOf(bundles_, found->second.bundle), *response->mutable_wallet_update());
    }
    return answer;
}

pb::FromServer TestBackendWallet::StateOf(const User& user) {
    pb::FromServer message;
    auto* state = message.mutable_state();
    auto* wallet = state->mutable_wallet();
    pb::WalletProduct* product = nullptr;
    for (const auto& [key, value] : user.values) {
        // Values are ordered by product first, so the properties of one product are adjacent and a
        // new product message is needed only when the id changes.
        if (product == nullptr || product->product_id() != key.first) {
            product = wallet->add_wallet_products();
            product->set_product_id(key.first);
        }
        auto* property = product->add_properties();
        property->set_property_id(key.second);
        property->set_value(static_cast<std::uint64_t>(value));
    }
    auto* limited = state->mutable_limited_transactions();
    for (const auto& [id, times] : user.claims) {
        auto* entry = limited->add_state();
        entry->set_transaction_id(id);
        entry->set_claimed_times(times);
    }
    return message;
}

// An unknown user gets the state of a default User and is not added to users_.
pb::FromServer TestBackendWallet::StateOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(userId);
    return StateOf(found != users_.end() ? found->second : User{});
}

// Replaces the whole balance map without setting changed_, so test setup does not trigger the
// change callback. SetClaims behaves the same way.
void TestBackendWallet::SetValues(const std::string& userId, Values values) {
    std::lock_guard lock(mutex_);
    users_[userId].values = std::move(values);
}

TestBackendWallet::Values TestBackendWallet::GetValues(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(userId);
    return found != users_.end() ? found->second.values : Values{};
}

void TestBackendWallet::SetClaims(const std::string& userId, std::map<std::string, std::uint32_t> claims) {
    std::lock_guard lock(mutex_);
    users_[userId].claims = std::move(claims);
}

std::map<std::string, std::uint32_t> TestBackendWallet::GetClaims(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    const auto found = users_.find(userId);
    return found != users_.end() ? found->second.claims : std::map<std::string, std::uint32_t>{};
}

// Scripting the same receipt again overwrites its result; the script stays in force for repeated
// validations.
void TestBackendWallet::ScriptValidation(const std::string& receipt,
                                         pb::InappPurchaseResponse::result_enum result) {
    std::lock_guard lock(mutex_);
    validations_[receipt] = result;
}

void TestBackendWallet::SetDefaultValidation(pb::InappPurchaseResponse::result_enum result) {
    std::lock_guard lock(mutex_);
    defaultValidation_ = result;
}

void TestBackendWallet::SetNextContext(std::vector<google::protobuf::Any> context) {
    std::lock_guard lock(mutex_);
    nextContext_ = std::move(context);
}

// Returns a copy in the order the requests were recorded, refused ones included.
std::vector<pb::FromClient> TestBackendWallet::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace CorvaTest
