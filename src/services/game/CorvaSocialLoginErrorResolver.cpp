/*
 * Turns sign-in and account-link failures into popups. Sign-in errors and link failure reasons are
 * mapped to a text key that OpenPopup shows, while a link conflict is first decoded into the other
 * account's level, coins and gems and then shown in its own popup. The class keeps no state
 * besides the reference to the popups.
 */
#include "services/game/CorvaSocialLoginErrorResolver.h"

#include <stdexcept>

#include "qbx.proto/qbx.pb.h"
#include "services/UserProfileData.h"

namespace Corvalis::Services {

namespace {

namespace user = vorlink::user_proto;

// The first property with the amount id decides; a product without one counts as 0, the same
// result as a product missing from the wallet.
[[nodiscard]] std::uint64_t GetAmountForProduct(const qbx::proto::WalletProduct& product) {
    for (const qbx::proto::ProductProperty& property : product.properties()) {
        if (property.property_id() == CorvaSocialLoginErrorResolver::AmountProperty) return property.value();
    }
    return 0;
}

}  // namespace

Platform::Task<void> CorvaSocialLoginErrorResolver::OpenPopup(std::string bodyKey) {
    // Both callbacks close the top popup through this, so the resolver must still exist when
    // either of them runs.
    return popups_.EnterSocialLoginErrorPopUpAsync([this] { ExitPopUp(); }, [this] { ExitPopUp(); },
                                                   std::move(bodyKey));
}

Platform::Task<void> CorvaSocialLoginErrorResolver::ResolveLoginFailAsync(SocialLoginError error) {
    std::string body;
    if (error == SocialLoginError::Cancel) body = LoginCancelKey;
    if (error == SocialLoginError::Failure) body = LoginFailKey;
    return OpenPopup(std::move(body));
}

void CorvaSocialLoginErrorResolver::ExitPopUp() { popups_.ExitTopOfPopupLayer(); }

void CorvaSocialLoginErrorResolver::ResolveLinkFail(const user::LinkAccountResponse& linkAccountResponse) {
    switch (linkAccountResponse.result_case()) {
        case user::LinkAccountResponse::kFailure:
            ResolveLinkFailureReasons(linkAccountResponse.failure());
            return;
        case user::LinkAccountResponse::kConflict: {
            // Decoding comes before the popup call, so an exception from it leaves the current
            // popup in place.
            const ConflictUserData data = CreateConflictCloudUserData(linkAccountResponse.conflict());
            (void)popups_.ReplaceWithLoginConflictPopupAsync(data);
            return;
        }
        default:
            return;
    }
}

void CorvaSocialLoginErrorResolver::ResolveLinkFailureReasons(
    user::LinkAccountResponse::FailureReason reason) {
    // An unspecified reason is shown as a plain login failure, while a reason not listed here
    // opens nothing. The popup's task is not awaited, so the caller does not learn when it has
    // opened.
    switch (reason) {
        case user::LinkAccountResponse::UNSPECIFIED:
        case user::LinkAccountResponse::INVALID_CREDENTIALS:
            (void)ResolveLoginFailAsync(SocialLoginError::Failure);
            return;
        case user::LinkAccountResponse::ALREADY_LINKED:
            (void)OpenPopup(LoginAlreadyLinkedKey);
            return;
        default:
            return;
    }
}

std::pair<std::uint64_t, std::uint64_t> CorvaSocialLoginErrorResolver::GetUserCurrencyAmount(
    const std::string& bytes) {
    qbx::proto::FromServer message;
    // Bytes can parse and still hold another kind of server message, so the case is checked too
    // before the state is read.
    if (!message.ParseFromString(bytes) || message.for_case() != qbx::proto::FromServer::kState) {
        throw std::invalid_argument("The conflict's wallet bytes are not a wallet state");
    }
    std::uint64_t coins = 0;
    std::uint64_t gems = 0;
    bool coinFound = false;
    bool gemFound = false;
    for (const qbx::proto::WalletProduct& product : message.state().wallet().wallet_products()) {
        // The first entry of each product wins: coin entries of 100 and then 50 give 100. The
        // flags, and not the amounts, mark a product as found, since a found product may hold 0.
        if (!coinFound && product.product_id() == CoinProduct) {
            coins = GetAmountForProduct(product);
            coinFound = true;
        } else if (!gemFound && product.product_id() == GemProduct) {
            gems = GetAmountForProduct(product);
            gemFound = true;
        }
        if (coinFound && gemFound) break;
    }
    return {coins, gems};
}

ConflictUserData CorvaSocialLoginErrorResolver::CreateConflictCloudUserData(
    const user::LinkAccountResponse::Conflict& conflict) {
    const auto [coins, gems] = GetUserCurrencyAmount(conflict.qbx_opaque_data());
    const UserProfileData profile(conflict.other_user_profile());
    // The level comes from the progression, so a profile without one raises an exception and no
    // level is made up for the popup.
    if (!profile.Progression) throw std::invalid_argument("The conflict's profile carries no progression");
    return ConflictUserData{profile.Progression->FinalLevel, coins, gems};
}

}  // namespace Corvalis::Services
