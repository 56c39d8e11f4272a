#include "platform/attribution/DesktopAttributionSdk.h"

#include <deque>
#include <utility>

namespace Platform::Attribution {

namespace {

nlohmann::ordered_json TextObject(const AttributionParameters& parameters) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) object[key] = value;
    return object;
}

}  // namespace

struct DesktopAttributionSdk::State {
    struct Pending {
        std::string body;
        AnswerKind answer = AnswerKind::None;
        IAttributionCallbacks* target = nullptr;
    };

    std::string endpoint;
    std::shared_ptr<Http::IHttpClient> httpClient;
    IAttributionCallbacks* initTarget = nullptr;
    std::deque<Pending> queue;
    // The post on its way: sending is set while one is; its target is
    // cleared when withdrawn.
    bool sending = false;
    IAttributionCallbacks* inFlightTarget = nullptr;
    // Cleared when the SDK goes: answers still on their way are dropped.
    bool alive = true;
};

DesktopAttributionSdk::DesktopAttributionSdk(std::string endpoint,
                                             std::shared_ptr<Http::IHttpClient> httpClient)
    : state_(std::make_shared<State>()) {
    state_->endpoint = std::move(endpoint);
    state_->httpClient = std::move(httpClient);
}

DesktopAttributionSdk::~DesktopAttributionSdk() {
    state_->alive = false;
    state_->queue.clear();
    state_->inFlightTarget = nullptr;
}

std::size_t DesktopAttributionSdk::PendingPosts() const noexcept {
    return state_->queue.size() + (state_->sending ? 1 : 0);
}

void DesktopAttributionSdk::Deliver(IAttributionCallbacks& target, AnswerKind answer,
                                    const Http::HttpResponse& response) {
    nlohmann::json parsed = response.IsSuccess() ? nlohmann::json::parse(response.body, nullptr, false)
                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
    const bool isObject = !parsed.is_discarded() && parsed.is_object();
    if (answer == AnswerKind::Validation) {
        if (isObject && parsed.contains("validated") && parsed["validated"].is_boolean()) {
            if (parsed["validated"].get<bool>()) {
                target.didFinishValidateReceipt(parsed.contains("result") ? parsed["result"].dump() : "null");
                return;
            }
            if (parsed.contains("error") && parsed["error"].is_string()) {
                target.didFinishValidateReceiptWithError(parsed["error"].get<std::string>());
                return;
            }
        }
        const std::string what =
            response.IsSuccess() ? std::string("the answer is no validation") : response.Describe();
        target.didFinishValidateReceiptWithError("Validation failed: " + what);
        return;
    }
    if (!isObject) return;
    if (parsed.contains("conversionData") && parsed["conversionData"].is_object()) {
        target.onConversionDataSuccess(parsed["conversionData"].dump());
    } else if (parsed.contains("conversionDataError") && parsed["conversionDataError"].is_string()) {
        target.onConversionDataFail(parsed["conversionDataError"].get<std::string>());
    }
}

void DesktopAttributionSdk::Post(std::string call, nlohmann::ordered_json args, AnswerKind answer,
                                 IAttributionCallbacks* target) {
    nlohmann::ordered_json body;
    body["call"] = std::move(call);
    body["args"] = std::move(args);
    state_->queue.push_back({body.dump(), answer, target});
    // The process's client starts its thread on first use: only once a call
    // is made.
    if (!state_->httpClient) {
        state_->httpClient =
            std::shared_ptr<Http::IHttpClient>(std::shared_ptr<void>(), &Http::CurlHttpClient::Shared());
    }
    if (state_->sending) return;
    state_->sending = true;
    Task<void> drain = Drain(state_);
    (void)drain;
}

Task<void> DesktopAttributionSdk::Drain(std::shared_ptr<State> state) {
    while (state->alive && !state->queue.empty()) {
        State::Pending pending = std::move(state->queue.front());
        state->queue.pop_front();
        state->inFlightTarget = pending.target;
        Http::HttpRequest request;
        request.method = "POST";
        request.url = state->endpoint;
        request.headers = {{"Content-Type", "application/json; charset=utf-8"}};
        request.body = std::move(pending.body);
        request.timeoutSeconds = PostTimeoutSeconds;
        request.maxResponseBytes = MaxAnswerBytes;
        request.followRedirects = false;
        Task<Http::HttpResponse> sending = state->httpClient->SendAsync(std::move(request));
        Http::HttpResponse response = co_await sending;
        IAttributionCallbacks* target = state->inFlightTarget;
        state->inFlightTarget = nullptr;
        if (!state->alive) break;
        if (target != nullptr && pending.answer != AnswerKind::None)
            Deliver(*target, pending.answer, response);
    }
    state->sending = false;
}

void DesktopAttributionSdk::SetIsDebug(bool debug) {
    Post("SetIsDebug", {{"debug", debug}}, AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::InitSdk(const std::string& devKey, const std::string& appId,
                                    IAttributionCallbacks* callbackTarget) {
    state_->initTarget = callbackTarget;
    Post("InitSdk", {{"devKey", devKey}, {"appId", appId}}, AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::StartSdk() {
    Post("StartSdk", nlohmann::ordered_json::object(), AnswerKind::Start, state_->initTarget);
}

void DesktopAttributionSdk::StartAdRevenue() {
    Post("StartAdRevenue", nlohmann::ordered_json::object(), AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::SetCustomerUserId(const std::string& userId) {
    Post("SetCustomerUserId", {{"customerUserId", userId}}, AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::SendEvent(const std::string& eventName,
                                      const AttributionParameters& eventValues) {
    nlohmann::ordered_json args;
    args["eventName"] = eventName;
    args["eventValues"] = TextObject(eventValues);
    Post("SendEvent", std::move(args), AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::ValidateAndSendInAppPurchase(const PurchaseValidation& purchase,
                                                         IAttributionCallbacks* callbackTarget) {
    nlohmann::ordered_json args;
    args["publicKey"] = purchase.publicKey;
    args["signature"] = purchase.signature;
    args["purchaseData"] = purchase.purchaseData;
    args["price"] = purchase.price;
    args["currency"] = purchase.currency;
    args["additionalParameters"] = TextObject(purchase.additionalParameters);
    Post("ValidateAndSendInAppPurchase", std::move(args), AnswerKind::Validation, callbackTarget);
}

void DesktopAttributionSdk::LogAdRevenue(const AdRevenue& adRevenue) {
    nlohmann::ordered_json args;
    args["monetizationNetwork"] = adRevenue.monetizationNetwork;
    args["mediationNetwork"] = adRevenue.mediationNetwork;
    args["revenue"] = adRevenue.revenue;
    args["currency"] = adRevenue.currency;
    args["additionalParameters"] = TextObject(adRevenue.additionalParameters);
    Post("LogAdRevenue", std::move(args), AnswerKind::None, nullptr);
}

void DesktopAttributionSdk::ClearCallbackTarget(IAttributionCallbacks* callbackTarget) {
    if (callbackTarget == nullptr) return;
    if (state_->initTarget == callbackTarget) state_->initTarget = nullptr;
    for (auto& pending : state_->queue)
        if (pending.target == callbackTarget) pending.target = nullptr;
    if (state_->inFlightTarget == callbackTarget) state_->inFlightTarget = nullptr;
}

}  // namespace Platform::Attribution
