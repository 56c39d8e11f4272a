#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The definitions the native notifications module is set up with: the
// channels notifications are posted in, the groups they stack in, the actions
// they offer and the categories of the other phone platform.
namespace ZQNotifications::Setup {

// Options of an action on the other phone platform (flags).
enum class ActionOption : std::int32_t {
    None = 0,
    AuthenticationRequired = 1,
    Destructive = 2,
    Foreground = 4,
};

// Options of a category on the other phone platform (flags).
enum class CategoryOption : std::int32_t {
    None = 0,
    CustomDismissAction = 1,
    AllowInCarPlay = 2,
    HiddenPreviewsShowTitle = 4,
    HiddenPreviewsShowSubtitle = 8,
};

[[nodiscard]] constexpr ActionOption operator|(ActionOption a, ActionOption b) noexcept {
    return static_cast<ActionOption>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
[[nodiscard]] constexpr CategoryOption operator|(CategoryOption a, CategoryOption b) noexcept {
    return static_cast<CategoryOption>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

struct ChannelDefinition {
    std::string id;
    std::string name;
    std::string description;
    std::string lockScreenVisibility;
    std::string importance;
    bool vibrationIsEnabled = false;
    bool supportsBadges = false;
    std::string soundFileName;
};

struct GroupDefinition {
    std::string groupName;
    std::string summaryText;
    std::int32_t priority = 0;
    bool isStackable = false;
    std::vector<std::string> actionIds;
    std::string smallIconResourceName;
    std::string largeIconResourceName;
};

struct ActionDefinition {
    std::string id;
    std::string title;
    // The other phone platform's options; not sent on this one.
    ActionOption iosOptions = ActionOption::None;
    std::string androidName;
};

// A category of the other phone platform; not sent on this one.
struct CategoryDefinition {
    std::string id;
    std::vector<std::string> actionIds;
    std::vector<std::string> intentIdentifiers;
    CategoryOption options = CategoryOption::None;
};

}  // namespace ZQNotifications::Setup
