/*
 * Passes the start-up's account deletion calls on to the privacy service's deletion flow, passes
 * the windows' page requests to a services-library component, and binds both faces in the
 * container. The deletion flow is bound under its own type, and the start-up's face is then built
 * over whatever that binding resolves to. The page class holds no state: a company page call finds
 * the component, or makes it, at the moment of the call.
 */
#include "app/install/GameAccountDeletion.h"

#include <memory>
#include <optional>

#include "accounts/deletion/AccountDeletion.h"
#include "accounts/privacy/GdprManager.h"
#include "accounts/services/CompanyInfoManager.h"
#include "accounts/services/Webpage.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Install {

namespace {

using Vox_ZrServices::CompanyInfo::CompanyInfoManager;

CompanyInfoManager& CompanyInfo() {
    // Looked up again at each call instead of being cached, so an instance made elsewhere is
    // reused and a node is created only when there is none.
    if (CompanyInfoManager* manager = CompanyInfoManager::Instance()) return *manager;
    return *Platform::GameObject::Create("CompanyInfoManager")->AddComponent<CompanyInfoManager>();
}

}  // namespace

Platform::Task<bool> GameAccountDeletion::ShowAccountDeletionWarningPopupIfScheduled() {
    return deletion_.ShowAccountDeletionWarningPopupIfScheduled();
}

void GameAccountDeletion::CleanLocalUserIfAccountDeletionDeadlineSurpassed() {
    deletion_.CleanLocalUserIfAccountDeletionDeadlineSurpassed();
}

void GameCompanyPages::DisplayPrivacyPolicy() { CompanyInfo().DisplayPrivacyPolicy(); }

void GameCompanyPages::DisplayTermsAndConditions() { CompanyInfo().DisplayTermsAndConditions(); }

void GameCompanyPages::DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameId,
                                                  const std::string& userId) {
    CompanyInfo().DisplayCustomerSupportPage(isFirstTierGame, gameId, userId);
}

void GameCompanyPages::OpenWebPage(const std::string& address) {
    Vox_ZrServices::Webpage::OpenWebPage(address, false, std::nullopt);
}

void BindAccountDeletionAndCompanyPages(Platform::DiContainer& c) {
    using Orvex::UserPrivacy::AccountDeletion;
    // The privacy service owns it; the container keeps the service.
    c.BindIfNotBound<AccountDeletion>()
        .FromMethod([](Platform::DiContainer& d) {
            // An empty owner with a real address gives a non-null pointer that owns nothing, so
            // dropping its last copy never deletes the flow. The pointer is good only while the
            // privacy manager lives.
            return std::shared_ptr<AccountDeletion>(
                std::shared_ptr<void>(), &d.Resolve<Orvex::UserPrivacy::GdprManager>().AccountDeletion());
        })
        .AsSingle();
    c.BindIfNotBound<States::IAccountDeletion>()
        .FromMethod([](Platform::DiContainer& d) {
            // Resolves the contract rather than the privacy manager, so a program that bound its
            // own AccountDeletion gets that one behind this face too.
            return std::make_shared<GameAccountDeletion>(d.Resolve<AccountDeletion>());
        })
        .AsSingle();
    c.BindIfNotBound<UI::ICompanyInfo>().To<GameCompanyPages>().AsSingle();
}

}  // namespace Corvalis::Install
