#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/attribution/AttributionSdk.h"

namespace Platform::Attribution {

// A scriptable SDK that plays the attribution service's side in tests. It
// records every call in order (Calls()) and answers validations as told:
// at once (inside the validation call, as an SDK that answers from its cache
// would), late (kept until AnswerValidation) or never. The conversion data
// and app-open callbacks go out when the test delivers them. Main thread only.
class FakeAttributionSdk final : public IAttributionSdk {
public:
    enum class ValidationAnswers { AtOnce, Late, Never };

    // One call as the fake received it: its name (the IAttributionSdk
    // method's) and its arguments as texts, in parameter order.
    struct Call {
        std::string name;
        std::vector<std::string> arguments;
        AttributionParameters parameters;  // event values or additional parameters
        friend bool operator==(const Call&, const Call&) = default;
    };

    void SetIsDebug(bool debug) override;
    void InitSdk(const std::string& devKey, const std::string& appId,
                 IAttributionCallbacks* callbackTarget) override;
    void StartSdk() override;
    void StartAdRevenue() override;
    void SetCustomerUserId(const std::string& userId) override;
    void SendEvent(const std::string& eventName, const AttributionParameters& eventValues) override;
    void ValidateAndSendInAppPurchase(const PurchaseValidation& purchase,
                                      IAttributionCallbacks* callbackTarget) override;
    void LogAdRevenue(const AdRevenue& adRevenue) override;
    void ClearCallbackTarget(IAttributionCallbacks* callbackTarget) override;

    // ---- the service's side -------------------------------------------------
    // How validations are answered from now on; AtOnce answers with the
    // scripted outcome (SetValidationOutcome, success "{}" by default).
    void SetValidationAnswers(ValidationAnswers answers) noexcept { answers_ = answers; }
    void SetValidationOutcome(bool valid, std::string text);
    // Answers the oldest pending validation (kept by Late); false when none.
    bool AnswerValidation(bool valid, const std::string& text);
    [[nodiscard]] std::size_t PendingValidations() const noexcept { return pending_.size(); }
    // Sends conversion data or its failure, or an app-open attribution, to
    // the target InitSdk named (nothing without one).
    void DeliverConversionData(const std::string& conversionData);
    void FailConversionData(const std::string& error);
    void DeliverAppOpenAttribution(const std::string& attributionData);

    [[nodiscard]] const std::vector<Call>& Calls() const noexcept { return calls_; }
    // The calls of that name, in order.
    [[nodiscard]] std::vector<Call> CallsNamed(const std::string& name) const;
    void ClearCalls() { calls_.clear(); }

private:
    static void Answer(IAttributionCallbacks& target, bool valid, const std::string& text);

    std::vector<Call> calls_;
    IAttributionCallbacks* initTarget_ = nullptr;
    std::deque<IAttributionCallbacks*> pending_;
    ValidationAnswers answers_ = ValidationAnswers::AtOnce;
    bool outcomeValid_ = true;
    std::string outcomeText_ = "{}";
};

}  // namespace Platform::Attribution
