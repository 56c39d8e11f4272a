#pragma once

#include <optional>
#include <string>

#include "analytics/ServerContent.h"

namespace Orvex::Ostrel {

// A named text value of the user ("user_property"). Two properties are the
// same content when their names are equal.
class UserProperty final : public ServerContent {
public:
    static constexpr const char* ContentType = "user_property";

    UserProperty(const OstrelLogger& logger, std::string name, std::optional<std::string> value);

    [[nodiscard]] std::string Type() const override { return ContentType; }
    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    // The content when it is a text, otherwise nothing.
    [[nodiscard]] std::optional<std::string> Value() const;

    // Null and texts are stored; any other value is refused with an error
    // log and the content stays as it was.
    void SetContent(Core::Json::Value content) override;
    [[nodiscard]] bool IsSameContent(const ServerContent& serverContent) const override;
    // {"type", "name", "value"} in that order; no value is written as null.
    [[nodiscard]] Core::Json::Map ToDictionary() const override;

private:
    std::string name_;
};

}  // namespace Orvex::Ostrel
