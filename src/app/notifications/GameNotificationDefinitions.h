#pragma once

#include <string>
#include <vector>

#include "accounts/notifications/NotificationDefinitions.h"
#include "core/config/ValueConvertor.h"

// The game's notification definitions as the configuration tables give
// them: the channels, stacking groups and categories sent to the native
// module once the game has initialised, and the readers of the tables'
// texts that name lists and enumeration members.
namespace Orvex::Notifications {

// The action ids of a row: the text split at every space, empty pieces kept
// ("a  b" gives "a", "", "b"); an absent text gives no ids.
[[nodiscard]] std::vector<std::string> SplitActionIds(const Configuration::Text& text);

// A category's options: member names of CategoryOption (case-sensitive),
// several separated by commas with spaces around each allowed, or the
// decimal value of a combination of the members' flags. Any other text,
// an absent one among them, is Platform::FormatException naming it.
[[nodiscard]] ZQNotifications::Setup::CategoryOption ParseCategoryOptions(const Configuration::Text& text);

// The definitions of the rows of NotificationsCategories,
// NotificationsStackingGroups and NotificationsChannels, in table order
// (absent texts become empty strings; the channels' name and description
// localized, the groups' summary text not). Platform::FormatException for
// a category whose options do not parse; the tables' own load failures
// otherwise.
[[nodiscard]] std::vector<ZQNotifications::Setup::CategoryDefinition> ReadCategoryDefinitions();
[[nodiscard]] std::vector<ZQNotifications::Setup::GroupDefinition> ReadGroupDefinitions();
[[nodiscard]] std::vector<ZQNotifications::Setup::ChannelDefinition> ReadChannelDefinitions();

}  // namespace Orvex::Notifications
