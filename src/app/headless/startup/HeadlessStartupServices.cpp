#include "app/headless/startup/HeadlessStartupServices.h"

#include "app/services/game/CreateSessionUtils.h"
#include "core/persistence/UserService.h"
#include "rewards/cardpacks/GachaNetworkManager.h"
#include "windows/core/GenericPopupUtils.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessSplashWindow::ReplaceTopWithSplashAsync() {
    ++shows_;
    return Platform::Task<void>::CompletedTask();
}

namespace {

bool NonEmpty(const std::optional<std::string>& text) { return text.has_value() && !text->empty(); }

bool HoldsLoginToken(const Orvex::User::UserData& record) {
    return NonEmpty(record.FacebookToken) || NonEmpty(record.FacebookAlternateToken) ||
           NonEmpty(record.AppleAlternateToken) || NonEmpty(record.AuthToken);
}

}  // namespace

Platform::Task<void> HeadlessSocialServicesManager::Initialize(
    std::string applicationId, std::vector<std::string> loginPermissions,
    std::shared_ptr<Services::ILoginErrorResolver> loginErrorResolver) {
    applicationId_ = std::move(applicationId);
    loginPermissions_ = std::move(loginPermissions);
    loginErrorResolver_ = std::move(loginErrorResolver);
    ++initializations_;
    return Platform::Task<void>::CompletedTask();
}

bool HeadlessSocialServicesManager::CanAutoLogin() {
    const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
    if (record == nullptr || record->LoginRealm != Services::CreateSessionUtils::AppleRealm) return true;
    if (NonEmpty(record->AppleAlternateToken)) return true;
    DeleteUserTokenForCurrentRealm();
    return false;
}

void HeadlessSocialServicesManager::DeleteUserTokenForCurrentRealm() {
    const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
    if (record == nullptr) return;
    auto changed = std::make_shared<Orvex::User::UserData>(*record);
    const std::string realm = record->LoginRealm.value_or("");
    if (realm == Services::CreateSessionUtils::GuestRealm) {
        changed->AuthToken.reset();
    } else if (realm == Services::CreateSessionUtils::FacebookRealm) {
        changed->FacebookToken.reset();
        changed->FacebookAlternateToken.reset();
    } else if (realm == Services::CreateSessionUtils::AppleRealm) {
        changed->AppleAlternateToken.reset();
    }
    if (HoldsLoginToken(*changed)) {
        Orvex::User::UserService::SetUserData(std::move(changed));
    } else {
        Orvex::User::UserService::SetUserData(nullptr);
    }
}

bool HeadlessSocialUserDataManager::HasAnyLoginToken() const {
    const Orvex::User::UserRecord record = Orvex::User::UserService::GetUserData();
    return record != nullptr && HoldsLoginToken(*record);
}

Platform::Task<void> HeadlessCardPackSlotRequests::SendGetSlotsRequest() {
    ++requests_;
    auto reply = network_.SendGetSlotsRequest();
    co_await reply;
}

Platform::Task<void> HeadlessLoginPopups::EnterSocialLoginErrorPopUpAsync(std::function<void()> confirm,
                                                                          std::function<void()> exit,
                                                                          std::string bodyKey) {
    return UI::GenericPopupUtils::EnterSocialLoginErrorPopUpAsync(std::move(confirm), std::move(exit),
                                                                  std::move(bodyKey));
}

void HeadlessLoginPopups::ExitTopOfPopupLayer() { UI::GenericPopupUtils::ExitPopup(); }

Platform::Task<void> HeadlessLoginPopups::ReplaceWithLoginConflictPopupAsync(Services::ConflictUserData) {
    return Platform::Task<void>::CompletedTask();
}

}  // namespace Corvalis::Headless
