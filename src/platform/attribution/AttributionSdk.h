#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

// The mobile attribution SDK as the game sees it: what the game passes to it
// and what it expects back. The SDK reports installs, events, purchases and
// ad revenue to the attribution service and answers receipt validations and
// the install's conversion data later, through the callback target it was
// given. How it talks to the service is not visible here.
namespace Platform::Attribution {

// An event's or an ad revenue's extra values, in the order they are given.
using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

// Where the SDK sends its answers. The method names are the SDK's own. The
// SDK calls them on the main thread, inside a frame, never from inside the
// call that caused them unless its contract says so. Every text is the
// SDK's: conversion data and validation results may identify the player, so
// they are never written to a log whole.
class IAttributionCallbacks {
public:
    virtual ~IAttributionCallbacks() = default;
    // The install's conversion data: a JSON object text.
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    // The attribution of an app open from a link: a JSON object text.
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    // The answer to ValidateAndSendInAppPurchase: validated, with the
    // service's result text, or not, with the failure text.
    virtual void didFinishValidateReceipt(const std::string& result) = 0;
    virtual void didFinishValidateReceiptWithError(const std::string& error) = 0;
};

// A store purchase to validate and, once valid, to report.
struct PurchaseValidation {
    std::string publicKey;     // the store's public key for receipt checks
    std::string signature;     // the store's signature of purchaseData
    std::string purchaseData;  // the store's receipt
    std::string price;         // the price as text ("4.99")
    std::string currency;      // the currency code ("EUR")
    AttributionParameters additionalParameters;

    friend bool operator==(const PurchaseValidation&, const PurchaseValidation&) = default;
};

// The revenue of one paid ad impression.
struct AdRevenue {
    std::string monetizationNetwork;    // the ad network that showed the ad
    std::int32_t mediationNetwork = 0;  // the SDK's number of the mediation network
    double revenue = 0;
    std::string currency;
    AttributionParameters additionalParameters;

    friend bool operator==(const AdRevenue&, const AdRevenue&) = default;
};

// The SDK's calls. Contract: main thread only; every call returns at once.
// A callback target handed over must stay alive until it is withdrawn with
// ClearCallbackTarget (or the SDK is gone); an answer for a withdrawn target
// is dropped. A validation may never be answered.
class IAttributionSdk {
public:
    IAttributionSdk() = default;
    virtual ~IAttributionSdk() = default;
    IAttributionSdk(const IAttributionSdk&) = delete;
    IAttributionSdk& operator=(const IAttributionSdk&) = delete;

    // Verbose SDK logging, for builds that are not live.
    virtual void SetIsDebug(bool debug) = 0;
    // Sets the SDK up with the attribution service's developer key (a secret
    // of the game: never logged) and the phone maker's app id; the SDK's
    // answers go to `callbackTarget`.
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         IAttributionCallbacks* callbackTarget) = 0;
    // Starts reporting; the conversion data follows later.
    virtual void StartSdk() = 0;
    // Starts the ad-revenue module.
    virtual void StartAdRevenue() = 0;
    // The game's id of the player (never logged).
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& eventName, const AttributionParameters& eventValues) = 0;
    // Validates the receipt with the service and reports the purchase when
    // valid; the answer comes through didFinishValidateReceipt or
    // didFinishValidateReceiptWithError of `callbackTarget`.
    virtual void ValidateAndSendInAppPurchase(const PurchaseValidation& purchase,
                                              IAttributionCallbacks* callbackTarget) = 0;
    virtual void LogAdRevenue(const AdRevenue& adRevenue) = 0;
    // Withdraws a target: its pending answers are dropped.
    virtual void ClearCallbackTarget(IAttributionCallbacks* callbackTarget) = 0;
};

// The SDK's converter of a callback's JSON object text into its top-level
// members. Texts longer than MaxCallbackDataBytes, nested deeper than
// MaxCallbackDataDepth, not JSON or not an object give an empty map.
inline constexpr std::size_t MaxCallbackDataBytes = 64 * 1024;
inline constexpr int MaxCallbackDataDepth = 16;
[[nodiscard]] std::map<std::string, nlohmann::json> CallbackDataToDictionary(const std::string& json);

// The SDK of a device without an attribution service: it accepts every call
// and never answers.
class UnavailableAttributionSdk final : public IAttributionSdk {
public:
    void SetIsDebug(bool) override {}
    void InitSdk(const std::string&, const std::string&, IAttributionCallbacks*) override {}
    void StartSdk() override {}
    void StartAdRevenue() override {}
    void SetCustomerUserId(const std::string&) override {}
    void SendEvent(const std::string&, const AttributionParameters&) override {}
    void ValidateAndSendInAppPurchase(const PurchaseValidation&, IAttributionCallbacks*) override {}
    void LogAdRevenue(const AdRevenue&) override {}
    void ClearCallbackTarget(IAttributionCallbacks*) override {}
};

// The process-wide SDK. Main thread only.
class AttributionSdk {
public:
    AttributionSdk() = delete;

    // The installed SDK, else the device's own (UnavailableAttributionSdk).
    [[nodiscard]] static IAttributionSdk& Current();
    // Whether an SDK is installed (Current() is not the device's own).
    [[nodiscard]] static bool HasInstalled() noexcept;
    // Installs `sdk` (null: the device's own again). The caller keeps it alive
    // while it is installed; it is uninstalled when an engine is destroyed.
    static void SetCurrent(IAttributionSdk* sdk) noexcept;
};

}  // namespace Platform::Attribution
