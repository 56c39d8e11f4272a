// The login-error popups by failure, and the link conflict's summary of the
// other account.
#include <gtest/gtest.h>

#include "qbx.proto/qbx.pb.h"
#include "services/game/CorvaSocialLoginErrorResolver.h"

namespace {

namespace user = vorlink::user_proto;
using Corvalis::Services::ConflictUserData;
using Corvalis::Services::CorvaSocialLoginErrorResolver;
using Corvalis::Services::SocialLoginError;

// Stands in for the popup layer and records what the resolver asks of it. Its tasks are already
// completed when returned, so the tests can check the records straight after a call without
// running frames.
class FakePopups final : public Corvalis::Services::ILoginPopups {
public:
    Platform::Task<void> EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                         std::function<void()> exit,
                                                         std::string bodyKey) override {
        bodies.push_back(std::move(bodyKey));
        // The parameters hide the members of the same name, hence `this->`. Only the latest
        // popup's callbacks are kept.
        this->confirm = std::move(confirm);
        this->exit = std::move(exit);
        return Platform::Task<void>::CompletedTask();
    }
    void ExitTopOfPopupLayer() override { ++exits; }
    Platform::Task<void> ReplaceWithLoginConflictPopupAsync(ConflictUserData data) override {
        conflicts.push_back(data);
        return Platform::Task<void>::CompletedTask();
    }
    std::vector<std::string> bodies;
    std::vector<ConflictUserData> conflicts;
    std::function<void()> confirm;
    std::function<void()> exit;
    int exits = 0;
};

// Builds the serialized server message that a conflict carries as opaque bytes: a state whose
// wallet has one entry per given product, in the given order.
std::string WalletState(const std::vector<std::pair<std::string, std::uint64_t>>& amounts) {
    qbx::proto::FromServer message;
    auto* wallet = message.mutable_state()->mutable_wallet();
    for (const auto& [product, amount] : amounts) {
        auto* entry = wallet->add_wallet_products();
        entry->set_product_id(product);
        // A "level" of 99 comes before "amount" in each entry, so a reader that took the first
        // property instead of looking for the right id would report 99.
        auto* other = entry->add_properties();
        other->set_property_id("level");
        other->set_value(99);
        auto* property = entry->add_properties();
        property->set_property_id("amount");
        property->set_value(amount);
    }
    return message.SerializeAsString();
}

// Builds a link response in its conflict case. Without a `level` the other user's profile is left
// unset, which is how a test gets a conflict whose level cannot be read.
user::LinkAccountResponse Conflict(std::string walletBytes, std::optional<std::uint64_t> level) {
    user::LinkAccountResponse response;
    auto* conflict = response.mutable_conflict();
    conflict->set_qbx_opaque_data(std::move(walletBytes));
    if (level) {
        auto* kv = conflict->mutable_other_user_profile()->add_fields();
        kv->set_ns("progression");
        kv->set_key("level");
        kv->set_int_(*level);
    }
    return response;
}

TEST(CorvaSocialLoginErrorResolver, EachFailureOpensThePopupWithItsBodyKey) {
    FakePopups popups;
    // Seven calls give six body keys. An error value of 7 still opens a popup, with an empty key;
    // both INVALID_CREDENTIALS and UNSPECIFIED fall under "login_fail"; and the final response, a
    // success, opens nothing.
    CorvaSocialLoginErrorResolver resolver(popups);
    (void)resolver.ResolveLoginFailAsync(SocialLoginError::Cancel);
    (void)resolver.ResolveLoginFailAsync(SocialLoginError::Failure);
    (void)resolver.ResolveLoginFailAsync(static_cast<SocialLoginError>(7));
    for (const auto reason :
         {user::LinkAccountResponse::INVALID_CREDENTIALS, user::LinkAccountResponse::UNSPECIFIED,
          user::LinkAccountResponse::ALREADY_LINKED}) {
        user::LinkAccountResponse failure;
        failure.set_failure(reason);
        resolver.ResolveLinkFail(failure);
    }
    user::LinkAccountResponse success;
    success.mutable_success();
    resolver.ResolveLinkFail(success);
    EXPECT_EQ(popups.bodies, (std::vector<std::string>{"login_cancel", "login_fail", "", "login_fail",
                                                       "login_fail", "login_already_linked"}));
    EXPECT_TRUE(popups.conflicts.empty());
    // These are the callbacks of the last popup opened, "login_already_linked"; each one adds a
    // single exit.
    popups.confirm();
    popups.exit();
    EXPECT_EQ(popups.exits, 2) << "both close only the popup layer's top window";
}

TEST(CorvaSocialLoginErrorResolver, AConflictSummarisesTheOtherAccountsLevelCoinsAndGems) {
    FakePopups popups;
    CorvaSocialLoginErrorResolver resolver(popups);
    // The expected summary lists level, coins and gems, so this one reads {9, 120, 7}: products
    // are found by id whatever their order, and "energy" is left out.
    resolver.ResolveLinkFail(Conflict(WalletState({{"energy", 3}, {"gem", 7}, {"coin", 120}}), 9));
    // A wallet without a "gem" entry counts as 0 gems and is not an error.
    resolver.ResolveLinkFail(Conflict(WalletState({{"coin", 40}}), 2));
    EXPECT_EQ(popups.conflicts, (std::vector<ConflictUserData>{{9, 120, 7}, {2, 40, 0}}));
    EXPECT_TRUE(popups.bodies.empty());
}

TEST(CorvaSocialLoginErrorResolver, AConflictThatCannotBeReadOpensNoPopup) {
    FakePopups popups;
    CorvaSocialLoginErrorResolver resolver(popups);
    // These bytes parse as a server message, but it holds a `wallet` and no `state`, so there is
    // nothing to summarise.
    qbx::proto::FromServer notAState;
    notAState.mutable_wallet();
    EXPECT_THROW(resolver.ResolveLinkFail(Conflict(notAState.SerializeAsString(), 3)), std::invalid_argument);
    // Here the wallet is readable and only the level is absent; that alone is enough to refuse the
    // conflict.
    EXPECT_THROW(resolver.ResolveLinkFail(Conflict(WalletState({{"coin", 1}}), std::nullopt)),
                 std::invalid_argument);
    // Both failures are raised before a popup is requested, so no half-filled summary is shown.
    EXPECT_TRUE(popups.conflicts.empty());
}

}  // namespace
