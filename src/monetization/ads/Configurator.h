#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/EventSource.h"

namespace Zq::Ads {

// Told once the SDK has finished its initialisation, on the main thread.
class IConfiguratorListener {
public:
    virtual ~IConfiguratorListener() = default;
    virtual void OnIronSourceInitialized() = 0;
};

class IDataProtectionHandler;

// A data-protection policy the SDK is started under.
class IDataProtection {
public:
    virtual ~IDataProtection() = default;
    // Hands the policy to the handler, which passes it to the SDK.
    virtual void Setup(IDataProtectionHandler& handler) const = 0;
    [[nodiscard]] virtual bool IsSamePolicy(const IDataProtection* other) const = 0;
};

class IDataProtectionHandler {
public:
    virtual ~IDataProtectionHandler() = default;
    virtual void SetDataProtectionPolicy(const IDataProtection& policy) = 0;
};

// The player's consent to targeted ads.
class GDPRDataProtection final : public IDataProtection {
public:
    explicit GDPRDataProtection(bool consent) : Consent(consent) {}
    void Setup(IDataProtectionHandler& handler) const override { handler.SetDataProtectionPolicy(*this); }
    [[nodiscard]] bool IsSamePolicy(const IDataProtection* other) const override;

    bool Consent;
};

// Passes a policy's consent to the SDK's consent setting.
class PolicyHandler final : public IDataProtectionHandler {
public:
    void SetDataProtectionPolicy(const IDataProtection& policy) override;
};

// Ordered custom values of a user segment.
using SegmentParameters = std::vector<std::pair<std::string, std::string>>;

// The wrapper's configuration, shared by the whole process. Main thread only;
// everything returns to its first state when an engine is destroyed.
class Configurator {
public:
    Configurator() = delete;

    // The listener is borrowed: its owner keeps it alive while it is set and
    // sets null (the do-nothing stub) before it goes.
    static void SetListener(IConfiguratorListener* listener) noexcept;
    [[nodiscard]] static IConfiguratorListener& Listener() noexcept;

    // Logging changes nothing visible (the wrapper's diagnostics are discarded).
    [[nodiscard]] static bool IsLoggingEnabled() noexcept;
    static void SetLoggingEnabled(bool enabled) noexcept;
    // The funnel switch of EventReport.
    static void SetEventReportingEnabled(bool enabled) noexcept;

    [[nodiscard]] static const std::string& GetUserId() noexcept;
    // Stores the id and passes it to the SDK as its dynamic user id; the same
    // id again does nothing.
    static void SetUserId(const std::string& userId);

    // Starts the SDK (IronSourceWrapper::Init) under `policy`, with a segment
    // when `segmentName` is not empty. Always true.
    static bool SetupIronSource(const std::string& appKey, std::shared_ptr<IDataProtection> policy,
                                const std::string& segmentName,
                                const std::optional<SegmentParameters>& customParams);
    // Stores `policy`; a policy different from the one stored gives only a diagnostic.
    static void CheckDataProtectionConsistency(std::shared_ptr<IDataProtection> policy);
};

// Subscribes, once per process, to the application's focus and pause and
// tells the SDK whether the application is paused.
class IronSourceLifecycleController {
public:
    void InitializeEvents();
    [[nodiscard]] bool HasInitializedEvents() const noexcept { return hasInitializedEvents_; }
    void Reset();

private:
    bool hasInitializedEvents_ = false;
    Platform::Subscription focused_;
    Platform::Subscription paused_;
};

// The wrapper around the SDK's start.
class IronSourceWrapper {
public:
    [[nodiscard]] static IronSourceWrapper& Instance();

    // Does nothing once the SDK has reported its initialisation. Otherwise:
    // consent, the segment (at most five custom values), the SDK's start with
    // the app key and the rewarded-video and interstitial units, the
    // application's focus and pause (subscribed once), and the completion
    // handler. A start repeated before completion replaces the completion
    // handler, so the configurator listener hears of it once. Always true.
    bool Init(const std::string& appKey, const IDataProtection* policy, const std::string& segmentName,
              const std::optional<SegmentParameters>& customParams);
    void SetUserID(const std::string& userId);

    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }
    [[nodiscard]] IronSourceLifecycleController& LifecycleController() noexcept { return lifecycle_; }

    PolicyHandler DataProtectionHandler;

    // Back to the state of a fresh process; runs when an engine is destroyed.
    void Reset();

private:
    bool initialized_ = false;
    IronSourceLifecycleController lifecycle_;
    Platform::Subscription initializationCompleted_;
};

}  // namespace Zq::Ads
