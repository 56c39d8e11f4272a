/*
 * Gives the game one manager for its legal and support pages and implements the native version of
 * those pages. Awake publishes the manager as the instance, keeps its game object across scene
 * loads and adds the native component; from then on the plain Display calls go manager, component,
 * entry point. The support page for a given user takes another path: its address is built here
 * from percent-encoded ids and opened through Webpage, without the component.
 */
#include "accounts/services/CompanyInfoManager.h"

#include <cstdint>

#include "accounts/services/Webpage.h"
#include "platform/engine/GameObject.h"
#include "platform/native/ZrCompanyInfo.h"

#ifndef CORVA_HELP_DESK_HOST
#error "CORVA_HELP_DESK_HOST is set by the build"
#endif

namespace Vox_ZrServices::CompanyInfo {

namespace {

// Set by Awake and cleared by OnDestroy, so it is null before the first manager wakes and after
// the current one is destroyed.
CompanyInfoManager* instance = nullptr;

// RFC 3986: every byte but the unreserved characters as "%" and two upper
// hexadecimal digits.
std::string PercentEncoded(const std::string& value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Only a lower bound: a string made up wholly of escaped bytes grows to three times its size.
    encoded.reserve(value.size());
    for (const char c : value) {
        // Plain char may be signed; without this cast a byte such as 0xC3 could be negative and
        // index outside Hex.
        const auto byte = static_cast<unsigned char>(c);
        // Explicit ranges keep the result independent of the locale, which isalnum would not.
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            encoded.push_back(c);
        } else {
            encoded.push_back('%');
            // High half first: 0xC3 gives index 12, "C", then index 3, "3", so the byte becomes
            // "%C3". A space, 0x20, becomes "%20".
            encoded.push_back(Hex[byte >> 4]);
            encoded.push_back(Hex[byte & 0x0F]);
        }
    }
    return encoded;
}

}  // namespace

CompanyInfoManager* CompanyInfoManager::Instance() noexcept { return instance; }

// The scheme is added here, so the build has to supply a bare host.
std::string CompanyInfoManager::CustomerSupportUrl() {
    return std::string("https://") + CORVA_HELP_DESK_HOST + CustomerSupportPath;
}

std::string CompanyInfoManager::CustomerSupportPageUrl(bool isFirstTierGame, const std::string& gameID,
                                                       const std::string& userID) {
    // Joined with "&", so CustomerSupportPath has to have opened the query string already.
    std::string url = CustomerSupportUrl() + "&tf_22867176=" + PercentEncoded(userID);
    // For a first-tier game the game id is itself the form id; other games share one form and send
    // their id in a further field. With gameID "7" the address ends in "&ticket_form_id=7" or in
    // "&ticket_form_id=40168&tf_23722788=7".
    url += isFirstTierGame ? "&ticket_form_id=" : "&ticket_form_id=40168&tf_23722788=";
    url += PercentEncoded(gameID);
    return url;
}

void CompanyInfoManager::Awake() {
    // The latest manager to wake replaces an earlier one as the instance.
    instance = this;
    Platform::Object::DontDestroyOnLoad(GetGameObject());
    SetImplementation();
}

void CompanyInfoManager::OnDestroy() {
    // The check matters when two managers overlap: destroying the older one must not unregister
    // the newer.
    if (instance == this) instance = nullptr;
}

// The forwarding methods below use this pointer without a check, so Awake or Initialize has to run
// before them.
void CompanyInfoManager::SetImplementation() {
    implementation = GetGameObject()->AddComponent<Implementations::CApiCompanyInfoImplementation>();
}

void CompanyInfoManager::Initialize() { SetImplementation(); }

void CompanyInfoManager::DisplayCustomerSupportPage() { implementation->DisplayCustomerSupportPage(); }
void CompanyInfoManager::DisplayMoreGamesPage() { implementation->DisplayMoreGamesPage(); }
void CompanyInfoManager::DisplayCorporateInfo() { implementation->DisplayCorporateInfo(); }
void CompanyInfoManager::DisplayPrivacyPolicy() { implementation->DisplayPrivacyPolicy(); }
void CompanyInfoManager::DisplayTermsAndConditions() { implementation->DisplayTermsAndConditions(); }
void CompanyInfoManager::DisplayAccountDeletionInfo() { implementation->DisplayAccountDeletionInfo(); }
void CompanyInfoManager::DisplayToprailCustomerSupportPage(const std::string& gameID) {
    implementation->DisplayToprailCustomerSupportPage(gameID);
}
void CompanyInfoManager::DisplayToprailPrivacyPolicy() { implementation->DisplayToprailPrivacyPolicy(); }
void CompanyInfoManager::DisplayToprailTermsAndConditions() {
    implementation->DisplayToprailTermsAndConditions();
}
void CompanyInfoManager::DisplayMarnetCustomerSupportPage(const std::string& gameID) {
    implementation->DisplayMarnetCustomerSupportPage(gameID);
}
void CompanyInfoManager::DisplayMarnetPrivacyPolicy() { implementation->DisplayMarnetPrivacyPolicy(); }
void CompanyInfoManager::DisplayMarnetTermsAndConditions() {
    implementation->DisplayMarnetTermsAndConditions();
}

// Unlike the overload without parameters, this one does not use the implementation, so it needs no
// component.
void CompanyInfoManager::DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameID,
                                                    const std::string& userID) {
    Webpage::OpenWebPage(CustomerSupportPageUrl(isFirstTierGame, gameID, userID), false, std::nullopt);
}

namespace Implementations {

namespace {

using Platform::Native::NativeEntryPoint;
using Platform::Native::ZrServices;
namespace Pages = Platform::Native::ZrCompanyInfo;

// The signature type has to match the native function: the two support pages that take a game id
// use DisplayForGameFn, the rest DisplayFn.
NativeEntryPoint<Pages::DisplayFn> customerSupportPage{ZrServices, Pages::DisplayCustomerSupportPage};
NativeEntryPoint<Pages::DisplayFn> moreGamesPage{ZrServices, Pages::DisplayMoreGamesPage};
NativeEntryPoint<Pages::DisplayFn> corporateInfo{ZrServices, Pages::DisplayCorporateInfo};
NativeEntryPoint<Pages::DisplayFn> privacyPolicy{ZrServices, Pages::DisplayPrivacyPolicy};
NativeEntryPoint<Pages::DisplayFn> termsAndConditions{ZrServices, Pages::DisplayTermsAndConditions};
NativeEntryPoint<Pages::DisplayFn> accountDeletionInfo{ZrServices, Pages::DisplayAccountDeletionInfo};
NativeEntryPoint<Pages::DisplayForGameFn> toprailCustomerSupportPage{
    ZrServices, Pages::DisplayToprailCustomerSupportPage};
NativeEntryPoint<Pages::DisplayFn> toprailPrivacyPolicy{ZrServices, Pages::DisplayToprailPrivacyPolicy};
NativeEntryPoint<Pages::DisplayFn> toprailTermsAndConditions{ZrServices,
                                                             Pages::DisplayToprailTermsAndConditions};
NativeEntryPoint<Pages::DisplayForGameFn> marnetCustomerSupportPage{ZrServices,
                                                                    Pages::DisplayMarnetCustomerSupportPage};
NativeEntryPoint<Pages::DisplayFn> marnetPrivacyPolicy{ZrServices, Pages::DisplayMarnetPrivacyPolicy};
NativeEntryPoint<Pages::DisplayFn> marnetTermsAndConditions{ZrServices,
                                                            Pages::DisplayMarnetTermsAndConditions};

}  // namespace

// Each body calls an entry point object of the unnamed namespace above, whose name is the page's
// name without "Display".
void CApiCompanyInfoImplementation::DisplayCustomerSupportPage() { customerSupportPage(); }
void CApiCompanyInfoImplementation::DisplayMoreGamesPage() { moreGamesPage(); }
void CApiCompanyInfoImplementation::DisplayCorporateInfo() { corporateInfo(); }
void CApiCompanyInfoImplementation::DisplayPrivacyPolicy() { privacyPolicy(); }
void CApiCompanyInfoImplementation::DisplayTermsAndConditions() { termsAndConditions(); }
void CApiCompanyInfoImplementation::DisplayAccountDeletionInfo() { accountDeletionInfo(); }
void CApiCompanyInfoImplementation::DisplayToprailCustomerSupportPage(const std::string& gameID) {
    // The pointer belongs to the caller's string and is good for the length of this call.
    toprailCustomerSupportPage(gameID.c_str());
}
void CApiCompanyInfoImplementation::DisplayToprailPrivacyPolicy() { toprailPrivacyPolicy(); }
void CApiCompanyInfoImplementation::DisplayToprailTermsAndConditions() { toprailTermsAndConditions(); }
void CApiCompanyInfoImplementation::DisplayMarnetCustomerSupportPage(const std::string& gameID) {
    marnetCustomerSupportPage(gameID.c_str());
}
void CApiCompanyInfoImplementation::DisplayMarnetPrivacyPolicy() { marnetPrivacyPolicy(); }
void CApiCompanyInfoImplementation::DisplayMarnetTermsAndConditions() { marnetTermsAndConditions(); }

}  // namespace Implementations

}  // namespace Vox_ZrServices::CompanyInfo
