#pragma once

#include <string>

#include "accounts/services/CompanyInfoImplementation.h"
#include "platform/engine/Component.h"

namespace Vox_ZrServices::CompanyInfo {

// The maker's legal and support pages for the game's windows: most are shown
// by the native library, the customer-support request form is built here as
// an address on the maker's help desk and shown in the in-app web view.
//
// When created the component becomes the instance, its node survives scene
// loads and a CApiCompanyInfoImplementation is added to the same node; the
// page operations forward to it. Main thread.
class CompanyInfoManager final : public Platform::Component {
public:
    // The request form's path and fixed query on the help desk's host.
    static constexpr const char* CustomerSupportPath = "/hc/en-us/requests/new?mobile_site=true";

    CompanyInfoManager() = default;

    // The manager created last; null once it is destroyed.
    [[nodiscard]] static CompanyInfoManager* Instance() noexcept;

    // The help desk's request form: "https://" + the help desk's host (a
    // setting of the build) + CustomerSupportPath.
    [[nodiscard]] static std::string CustomerSupportUrl();
    // The request form filled for one player: the user id in field
    // tf_22867176, then for a first-tier game the game id as the form id,
    // otherwise form 40168 with the game id in field tf_23722788. Both values
    // are percent-encoded (RFC 3986: only unreserved characters stay as
    // they are), so a value cannot add fields of its own.
    [[nodiscard]] static std::string CustomerSupportPageUrl(bool isFirstTierGame, const std::string& gameID,
                                                            const std::string& userID);

    // Adds a further implementation component, which becomes the one used.
    void Initialize();

    void DisplayCustomerSupportPage();
    void DisplayMoreGamesPage();
    void DisplayCorporateInfo();
    void DisplayPrivacyPolicy();
    void DisplayTermsAndConditions();
    void DisplayAccountDeletionInfo();
    void DisplayToprailCustomerSupportPage(const std::string& gameID);
    void DisplayToprailPrivacyPolicy();
    void DisplayToprailTermsAndConditions();
    void DisplayMarnetCustomerSupportPage(const std::string& gameID);
    void DisplayMarnetPrivacyPolicy();
    void DisplayMarnetTermsAndConditions();
    // Opens the filled request form in the web view, without its cache.
    void DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameID,
                                    const std::string& userID);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetImplementation();

    // A component on the same node: it lives as long as this one.
    Implementations::CompanyInfoImplementation* implementation = nullptr;
};

}  // namespace Vox_ZrServices::CompanyInfo
