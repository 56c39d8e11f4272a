/*
 * Runs promotion actions by name. The first HasMethod or Execute fills the method table through
 * Register; Execute then finds the method and returns its result, or Fail for an unknown name.
 * OpenURL passes its address through IsAllowedUrl before the browser gets it, and the outcome of a
 * purchase is reported separately to ActionManager through OnPurchaseComplete.
 */
#include "promo/engine/ActionDelegate.h"

#include <algorithm>
#include <cctype>

#include "platform/log/Log.h"
#include "platform/util/Browser.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool IsAllowedUrl(std::string_view url, const std::vector<std::string>& allowedSchemes) {
    const std::size_t colon = url.find("://");
    // Refuses a missing separator and an empty scheme; scheme.front() below relies on the scheme
    // not being empty.
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = url.substr(0, colon);
    if (std::isalpha(static_cast<unsigned char>(scheme.front())) == 0) return false;
    for (char c : scheme) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and delete anywhere in the address. As unsigned
        // values, bytes above 0x7F pass; as signed chars they would be negative and fail the first
        // comparison.
        if (u <= 0x20 || u == 0x7F) return false;
    }
    const std::string_view rest = url.substr(colon + 3);
    // The authority ends at the first slash, question mark or hash. Without one, find_first_of
    // gives npos and substr takes all of the rest.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // The last '@' separates user information from the host, so an earlier '@' is not mistaken for
    // the border. From "user@host:80" this leaves "host:80".
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // A leading colon, as in ":80", means a port without a host.
    if (host.empty() || host.front() == ':') return false;
    // With an empty list no address is allowed.
    return std::any_of(allowedSchemes.begin(), allowedSchemes.end(),
                       [&](const std::string& allowed) { return EqualsIgnoringCase(allowed, scheme); });
}

void ActionDelegate::EnsureRegistered() {
    if (registered_) return;
    // Set before the call, so that a lookup made during Register does not start the registration
    // again.
    registered_ = true;
    Register();
}

void ActionDelegate::Register() {
    RegisterMethod("Purchase", [this](const ActionParameters& p) { return Purchase(p); });
    RegisterMethod("RedirectToTarget", [this](const ActionParameters& p) { return RedirectToTarget(p); });
    RegisterMethod("OpenURL", [this](const ActionParameters& p) { return OpenURL(p); });
    RegisterMethod("Dismiss", [this](const ActionParameters& p) { return Dismiss(p); });
}

bool ActionDelegate::RegisterMethod(const std::string& name, ActionWrapperMethod method) {
    // emplace leaves an existing entry in place, so the first method registered under a name stays
    // and the later one is refused.
    if (!Methods.emplace(name, std::move(method)).second) {
        Platform::Log::Error("ActionDelegate: an action method named \"" + name + "\" is registered already");
        return false;
    }
    return true;
}

bool ActionDelegate::HasMethod(std::string_view methodName) {
    EnsureRegistered();
    return Methods.find(methodName) != Methods.end();
}

ActionResult ActionDelegate::Execute(const std::string& methodName, const ActionParameters& parameters) {
    EnsureRegistered();
    auto it = Methods.find(methodName);
    if (it == Methods.end()) {
        Platform::Log::Error("ActionDelegate: no action method named \"" + methodName + "\"");
        return ActionResult::Fail;
    }
    return it->second(parameters);
}

ActionResult ActionDelegate::Purchase(const ActionParameters& parameters) {
    (void)parameters;
    return ActionResult::Fail;
}

ActionResult ActionDelegate::RedirectToTarget(const ActionParameters& parameters) {
    if (parameters.Offer == nullptr) return ActionResult::Fail;
    // The action's parameter is used as the display type to show the offer in. A missing offer was
    // refused above, as it is dereferenced here.
    return PromoManager::ShowOfferForDisplayType(parameters.ActionConfigParameter, *parameters.Offer)
               ? ActionResult::Success
               : ActionResult::Fail;
}

ActionResult ActionDelegate::OpenURL(const ActionParameters& parameters) {
    const std::string& url = parameters.ActionConfigParameter;
    if (url.empty()) return ActionResult::Fail;
    if (!IsAllowedUrl(url, AllowedUrlSchemes)) {
        // The message leaves out the address itself.
        Platform::Log::Error(
            "ActionDelegate: OpenURL refuses an address that is not an allowed absolute URL");
        return ActionResult::Fail;
    }
    if (!Platform::Browser::OpenURL(url)) return ActionResult::Fail;
    return ActionResult::Success;
}

ActionResult ActionDelegate::Dismiss(const ActionParameters& parameters) {
    (void)parameters;
    // Reports success only; nothing is closed here.
    return ActionResult::Success;
}

void ActionDelegate::OnPurchaseComplete(const std::string& transactionId, bool success) {
    ActionManager::NotifySuccess("Purchase", transactionId, success);
}

std::string ActionDelegate::MapActionTypeName(std::string_view methodName) {
    if (methodName == "RedirectToTarget") return "redirect";
    if (methodName == "Purchase") return "purchase";
    if (methodName == "OpenURL") return "url";
    if (methodName == "Dismiss") return "dismiss";
    // Names without a mapping, including ones that differ only in case, are returned unchanged.
    return std::string(methodName);
}

}  // namespace Orvex::PromoSystem
