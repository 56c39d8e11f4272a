/*
 * Declares one interface for showing legal and support pages, a version that goes through native
 * entry points and a version with empty bodies. CompanyInfoManager adds the native version to its
 * own game object and forwards its page calls to it. Both versions are also components, which is
 * what lets a game object hold them.
 */
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace Vox_ZrServices::CompanyInfo::Implementations {

// The maker's legal and support pages, as the native library "zrservices"
// shows them. Main thread.
class CompanyInfoImplementation {
public:
    // Virtual, so that deleting an implementation through this interface runs the derived
    // destructor.
    virtual ~CompanyInfoImplementation() = default;
    virtual void DisplayCustomerSupportPage() = 0;
    virtual void DisplayMoreGamesPage() = 0;
    virtual void DisplayCorporateInfo() = 0;
    virtual void DisplayPrivacyPolicy() = 0;
    virtual void DisplayTermsAndConditions() = 0;
    virtual void DisplayAccountDeletionInfo() = 0;
    // The native version hands gameID on as a C string, so an embedded zero byte would cut it
    // short.
    virtual void DisplayToprailCustomerSupportPage(const std::string& gameID) = 0;
    virtual void DisplayToprailPrivacyPolicy() = 0;
    virtual void DisplayToprailTermsAndConditions() = 0;
    virtual void DisplayMarnetCustomerSupportPage(const std::string& gameID) = 0;
    virtual void DisplayMarnetPrivacyPolicy() = 0;
    virtual void DisplayMarnetTermsAndConditions() = 0;
};

// Each page through its "zr_display" entry point, looked up on its first call.
class CApiCompanyInfoImplementation final : public Platform::Component, public CompanyInfoImplementation {
public:
    // The bodies stand in CompanyInfoManager.cpp, beside the entry points they call. A new page
    // needs a pure virtual above, an override in both classes and an entry point there.
    void DisplayCustomerSupportPage() override;
    void DisplayMoreGamesPage() override;
    void DisplayCorporateInfo() override;
    void DisplayPrivacyPolicy() override;
    void DisplayTermsAndConditions() override;
    void DisplayAccountDeletionInfo() override;
    void DisplayToprailCustomerSupportPage(const std::string& gameID) override;
    void DisplayToprailPrivacyPolicy() override;
    void DisplayToprailTermsAndConditions() override;
    void DisplayMarnetCustomerSupportPage(const std::string& gameID) override;
    void DisplayMarnetPrivacyPolicy() override;
    void DisplayMarnetTermsAndConditions() override;
};

// Shows nothing; nothing selects it.
class FakeCompanyInfoImplementation final : public Platform::Component, public CompanyInfoImplementation {
public:
    // Returns at once without touching the native library, so a caller gets no sign that no page
    // was shown.
    void DisplayCustomerSupportPage() override {}
    void DisplayMoreGamesPage() override {}
    void DisplayCorporateInfo() override {}
    void DisplayPrivacyPolicy() override {}
    void DisplayTermsAndConditions() override {}
    void DisplayAccountDeletionInfo() override {}
    void DisplayToprailCustomerSupportPage(const std::string&) override {}
    void DisplayToprailPrivacyPolicy() override {}
    void DisplayToprailTermsAndConditions() override {}
    void DisplayMarnetCustomerSupportPage(const std::string&) override {}
    void DisplayMarnetPrivacyPolicy() override {}
    void DisplayMarnetTermsAndConditions() override {}
};

}  // namespace Vox_ZrServices::CompanyInfo::Implementations
