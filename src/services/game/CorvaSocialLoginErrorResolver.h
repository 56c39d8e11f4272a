#pragma once

#include <string>

#include "services/game/GameServiceSeams.h"

namespace Corvalis::Services {

// The game's answer to a failed social sign-in or account link: the
// login-error popup with a body by failure, or, for a link conflict, the
// conflict popup with the other account's level, coins and gems.
//
// The popups are borrowed and outlive the resolver. Main thread.
class CorvaSocialLoginErrorResolver final : public ILoginErrorResolver {
public:
    // The popup bodies' localization keys (the keys of the game's key table).
    static constexpr const char* LoginCancelKey = "login_cancel";
    static constexpr const char* LoginFailKey = "login_fail";
    static constexpr const char* LoginAlreadyLinkedKey = "login_already_linked";
    static constexpr const char* CoinProduct = "coin";
    static constexpr const char* GemProduct = "gem";
    static constexpr const char* AmountProperty = "amount";

    explicit CorvaSocialLoginErrorResolver(ILoginPopups& popups) : popups_(popups) {}

    // login_cancel for Cancel, login_fail for Failure, an empty body for any
    // other value; completes when the popup is open.
    [[nodiscard]] Platform::Task<void> ResolveLoginFailAsync(SocialLoginError error) override;
    // Failure: by its reason; conflict: the conflict popup; else nothing. A
    // conflict whose wallet bytes are not a wallet state, or whose profile has
    // no progression, raises before any popup opens.
    void ResolveLinkFail(const vorlink::user_proto::LinkAccountResponse& linkAccountResponse) override;
    void ExitPopUp();

    // (coins, gems) of an encoded wallet state; a missing product gives 0.
    [[nodiscard]] static std::pair<std::uint64_t, std::uint64_t> GetUserCurrencyAmount(
        const std::string& bytes);
    [[nodiscard]] static ConflictUserData CreateConflictCloudUserData(
        const vorlink::user_proto::LinkAccountResponse::Conflict& conflict);

private:
    [[nodiscard]] Platform::Task<void> OpenPopup(std::string bodyKey);
    void ResolveLinkFailureReasons(vorlink::user_proto::LinkAccountResponse::FailureReason reason);

    ILoginPopups& popups_;
};

}  // namespace Corvalis::Services
