#pragma once

#include <memory>
#include <string>

#include "platform/attribution/AttributionSdk.h"
#include "platform/http/HttpClient.h"

namespace Platform::Attribution {

// The attribution SDK of a desktop build: every call is one HTTP POST of a
// JSON object to the endpoint, in call order (a post starts once the one
// before it was answered). The body names the call and its arguments:
//   {"call": "<IAttributionSdk method>", "args": {...}}
// with these "args" members:
//   SetIsDebug                    "debug" (boolean)
//   InitSdk                       "devKey", "appId"
//   StartSdk, StartAdRevenue      none
//   SetCustomerUserId             "customerUserId"
//   SendEvent                     "eventName", "eventValues" (object of texts)
//   ValidateAndSendInAppPurchase  "publicKey", "signature", "purchaseData",
//                                 "price", "currency", "additionalParameters"
//   LogAdRevenue                  "monetizationNetwork", "mediationNetwork"
//                                 (number), "revenue" (number), "currency",
//                                 "additionalParameters" (object of texts)
// Objects of texts keep the given order. The answers the SDK reads:
// - to ValidateAndSendInAppPurchase: {"validated": true, "result": <any>}
//   gives didFinishValidateReceipt with the result's JSON text;
//   {"validated": false, "error": "<text>"} gives
//   didFinishValidateReceiptWithError with the text; any other answer (not
//   JSON, another status than 2xx, no answer) gives
//   didFinishValidateReceiptWithError with "Validation failed: " and what
//   went wrong ("HTTP 500" or the transport error);
// - to StartSdk: {"conversionData": {...}} gives onConversionDataSuccess with
//   the object's JSON text, {"conversionDataError": "<text>"} gives
//   onConversionDataFail; anything else gives nothing.
// Every other answer is ignored. Answers arrive on the main thread in a later
// frame. Bodies are never logged: they carry the developer key, the player's
// id and receipts. Answers longer than MaxAnswerBytes are refused.
class DesktopAttributionSdk final : public IAttributionSdk {
public:
    static constexpr std::size_t MaxAnswerBytes = 256 * 1024;
    static constexpr double PostTimeoutSeconds = 30;

    // Posts to `endpoint` (https) through `httpClient` (the process's shared
    // client when null, taken at the first call).
    explicit DesktopAttributionSdk(std::string endpoint,
                                   std::shared_ptr<Http::IHttpClient> httpClient = nullptr);
    ~DesktopAttributionSdk() override;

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

    // How many posts are waiting or on their way.
    [[nodiscard]] std::size_t PendingPosts() const noexcept;

private:
    struct State;
    enum class AnswerKind { None, Validation, Start };
    void Post(std::string call, nlohmann::ordered_json args, AnswerKind answer,
              IAttributionCallbacks* target);
    // Sends the queued posts one after the other; resumes on the main thread.
    static Task<void> Drain(std::shared_ptr<State> state);
    static void Deliver(IAttributionCallbacks& target, AnswerKind answer, const Http::HttpResponse& response);

    std::shared_ptr<State> state_;
};

}  // namespace Platform::Attribution
