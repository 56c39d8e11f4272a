#pragma once

#include <memory>
#include <string>

#include "core/util/Json.h"

namespace Orvex::Ostrel {

class OstrelLogger;

// A value the analytics back office set for a user (today only user
// properties), delivered in the intake's answers. Contents are held by
// shared pointer: Dispatch publishes the content itself, as
// std::shared_ptr<ServerContent>, under its Type on the global string-keyed
// dispatcher. Main thread.
class ServerContent : public std::enable_shared_from_this<ServerContent> {
public:
    // `logger` is borrowed and outlives the content (the client's logger).
    explicit ServerContent(const OstrelLogger& logger) : logger_(&logger) {}
    virtual ~ServerContent() = default;
    ServerContent(const ServerContent&) = delete;
    ServerContent& operator=(const ServerContent&) = delete;

    // The content type, also the dispatcher key it is announced under.
    [[nodiscard]] virtual std::string Type() const = 0;
    // The value (null for none). An inactive content logs an error first and
    // still gives its value.
    [[nodiscard]] virtual const Core::Json::Value& Content() const;
    virtual void SetContent(Core::Json::Value content);
    // Active exactly when the new value is present; then stores it.
    virtual void OverrideContent(Core::Json::Value content);
    virtual void SetDefaultContent();
    // True when `serverContent` stands for the same item (its value aside).
    [[nodiscard]] virtual bool IsSameContent(const ServerContent& serverContent) const = 0;
    // The content as the store's file holds it.
    [[nodiscard]] virtual Core::Json::Map ToDictionary() const = 0;
    // On the main thread (at once when already there): publishes Type with
    // the content as its one argument, then logs the announcement.
    virtual void Dispatch();

    [[nodiscard]] bool Active() const noexcept { return active_; }
    void SetActive(bool active) noexcept { active_ = active; }
    // Inactive, then the default value.
    void Deactivate();

protected:
    [[nodiscard]] const OstrelLogger& Logger() const noexcept { return *logger_; }
    // The stored value without the inactive check.
    [[nodiscard]] const Core::Json::Value& RawContent() const noexcept { return content_; }
    void StoreContent(Core::Json::Value content) { content_ = std::move(content); }

private:
    const OstrelLogger* logger_;
    Core::Json::Value content_;
    bool active_ = true;
};

}  // namespace Orvex::Ostrel
