#pragma once

#include <string>

#include "accounts/ISocialService.h"
#include "platform/util/EventSource.h"

namespace Orvex::Social {

// The notifications of ISocialService for a login service that raises them
// itself: the events live here and the service raises them through the
// protected members. Main thread only, as ISocialService.
class SocialServiceEvents : public ISocialService {
public:
    [[nodiscard]] Platform::EventSource<>& OnInitComplete() final { return onInitComplete_; }
    [[nodiscard]] Platform::EventSource<>& LoggedOut() final { return loggedOut_; }
    [[nodiscard]] Platform::EventSource<>& CancelledLogin() final { return cancelledLogin_; }
    [[nodiscard]] Platform::EventSource<const std::string&, const std::string&>& LoggedIn() final {
        return loggedIn_;
    }
    [[nodiscard]] Platform::EventSource<>& LoginFailed() final { return loginFailed_; }

protected:
    SocialServiceEvents() = default;

    Platform::EventSource<> onInitComplete_;
    Platform::EventSource<> loggedOut_;
    Platform::EventSource<> cancelledLogin_;
    Platform::EventSource<const std::string&, const std::string&> loggedIn_;
    Platform::EventSource<> loginFailed_;
};

}  // namespace Orvex::Social
