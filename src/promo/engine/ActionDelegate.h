#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class Offer;

enum class ActionResult : std::int32_t { Success = 0, Delayed = 1, Fail = 2 };

// What an action method receives.
struct ActionParameters {
    ::Orvex::PromoSystem::Offer* Offer = nullptr;
    std::string ActionConfigParameter;
};

using ActionWrapperMethod = std::function<ActionResult(const ActionParameters& parameters)>;

// The action hook: action methods by name. The base registers "Purchase"
// (Fail; the game overrides it), "RedirectToTarget", "OpenURL" and "Dismiss".
// Main thread only.
class ActionDelegate {
public:
    ActionDelegate() = default;
    virtual ~ActionDelegate() = default;
    ActionDelegate(const ActionDelegate&) = delete;
    ActionDelegate& operator=(const ActionDelegate&) = delete;

    // Builds the method table on first use (Register).
    void EnsureRegistered();
    [[nodiscard]] bool HasMethod(std::string_view methodName);
    // The registered method's result; an unregistered name is logged as an
    // error and fails.
    ActionResult Execute(const std::string& methodName, const ActionParameters& parameters);
    [[nodiscard]] virtual bool IsActionValid(const ActionConfig& actionConfig) {
        (void)actionConfig;
        return true;
    }
    void OnPurchaseComplete(const std::string& transactionId, bool success);
    [[nodiscard]] static std::string MapActionTypeName(std::string_view methodName);

    // Schemes "OpenURL" may open (compared without case); "https" alone by
    // default. Only absolute URLs with one of them are opened.
    std::vector<std::string> AllowedUrlSchemes{"https"};

protected:
    virtual void Register();
    virtual ActionResult Purchase(const ActionParameters& parameters);
    virtual ActionResult RedirectToTarget(const ActionParameters& parameters);
    ActionResult OpenURL(const ActionParameters& parameters);
    ActionResult Dismiss(const ActionParameters& parameters);
    // A name registered twice is refused with an error log and false.
    bool RegisterMethod(const std::string& name, ActionWrapperMethod method);

private:
    std::map<std::string, ActionWrapperMethod, std::less<>> Methods;
    bool registered_ = false;
};

// True for an absolute URL ("scheme://host...") without blanks or control
// characters whose scheme is one of `allowedSchemes` (without case).
[[nodiscard]] bool IsAllowedUrl(std::string_view url, const std::vector<std::string>& allowedSchemes);

}  // namespace Orvex::PromoSystem
