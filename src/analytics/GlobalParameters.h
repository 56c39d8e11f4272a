#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Orvex::Ostrel {

// The user id and analytics session id stamped on every event. Either may be
// missing (null), which its serialised form keeps. Not synchronised: the
// client guards it.
class GlobalParameters {
public:
    [[nodiscard]] const std::optional<std::string>& UserId() const noexcept { return userId_; }
    void SetUserId(std::optional<std::string> userId) { userId_ = std::move(userId); }
    [[nodiscard]] const std::optional<std::string>& SessionId() const noexcept { return sessionId_; }
    void SetSessionId(std::optional<std::string> sessionId) { sessionId_ = std::move(sessionId); }

    // {"user_id":...,"session_id":...} by the core JSON writer, in that order;
    // a missing value is written as null.
    [[nodiscard]] std::string Serialize() const;

private:
    std::optional<std::string> userId_;
    std::optional<std::string> sessionId_;
};

}  // namespace Orvex::Ostrel
