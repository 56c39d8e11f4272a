#pragma once

#include "windows/menus/AccountWindowSeams.h"
#include "windows/states/AppStateSeams.h"

namespace Orvex::UserPrivacy {
class AccountDeletion;
}
namespace Platform {
class DiContainer;
}

// The game's account deletion and company pages over the accounts library:
// the start-up's deadline check and the main menu's warning through the
// privacy service's deletion flow, and the windows' company pages and web
// view through the maker's services library. Main thread.
namespace Corvalis::Install {

// The start-up and main-menu face of the account deletion, which it borrows
// (the container keeps both for the run).
class GameAccountDeletion final : public States::IAccountDeletion {
public:
    explicit GameAccountDeletion(Orvex::UserPrivacy::AccountDeletion& deletion) noexcept
        : deletion_(deletion) {}

    [[nodiscard]] Platform::Task<bool> ShowAccountDeletionWarningPopupIfScheduled() override;
    void CleanLocalUserIfAccountDeletionDeadlineSurpassed() override;

private:
    Orvex::UserPrivacy::AccountDeletion& deletion_;
};

// The company pages of the maker's services library (its component, made on
// the first page and kept across scene loads) and its in-app web view.
class GameCompanyPages final : public UI::ICompanyInfo {
public:
    void DisplayPrivacyPolicy() override;
    void DisplayTermsAndConditions() override;
    // The maker's help-desk request form in the web view (the user id is
    // passed on, never logged).
    void DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameId,
                                    const std::string& userId) override;
    void OpenWebPage(const std::string& address) override;
};

// Unless the program bound its own: the privacy service's account deletion
// under its own type and the start-up's face, and the company pages.
void BindAccountDeletionAndCompanyPages(Platform::DiContainer& container);

}  // namespace Corvalis::Install
