/*
 * Holds one value with an active flag and announces itself on the global dispatcher. Deactivating
 * resets the value but leaves the object usable, and a later override with a present value makes
 * it active again.
 */
#include "analytics/ServerContent.h"

#include <any>
#include <utility>

#include "analytics/OstrelLogger.h"
#include "core/events/EventDispatcher.h"
#include "core/runtime/MainThreadDispatcher.h"

namespace Orvex::Ostrel {

const Core::Json::Value& ServerContent::Content() const {
    if (!active_) {
        logger_->Error("Server content " + Type() + " is deactivated");
    }
    return content_;
}

void ServerContent::SetContent(Core::Json::Value content) { content_ = std::move(content); }

void ServerContent::OverrideContent(Core::Json::Value content) {
    // Tested before the move below hands the value away.
    active_ = !content.IsNull();
    SetContent(std::move(content));
}

void ServerContent::SetDefaultContent() { SetContent(Core::Json::Value()); }

void ServerContent::Deactivate() {
    active_ = false;
    SetDefaultContent();
}

// The object must already be owned by a shared_ptr, or shared_from_this throws. The captured
// pointer keeps it alive until the call has run.
void ServerContent::Dispatch() {
    std::shared_ptr<ServerContent> self = shared_from_this();
    Core::MainThreadDispatcher::Invoke(
        [self] {
            const std::string type = self->Type();
            Core::EventDispatcher<>::GlobalInstance().Publish(type, Core::ObjectArray{std::any(self)});
            self->logger_->Info("Sent Ostrel server content update of type " + type);
        },
        true);
}

}  // namespace Orvex::Ostrel
