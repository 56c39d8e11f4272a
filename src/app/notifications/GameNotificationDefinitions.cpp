/*
 * Turns the rows of three configuration tables into the lists of category, group and channel
 * definitions for the native module. Each reader walks its table once in order, builds one
 * definition per row and returns the list by value; no state is kept between calls. Raw texts pass
 * through small helpers that replace absent values, split action ids, parse category options or
 * look up localized text. Nothing here catches an exception, so one unreadable category row ends
 * the whole read and the caller gets no partial list.
 */
#include "app/notifications/GameNotificationDefinitions.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/localization/LocalizationService.h"
#include "platform/util/Exceptions.h"
#include "tables/GameTables.h"

namespace Orvex::Notifications {

namespace {

using ZQNotifications::Setup::CategoryDefinition;
using ZQNotifications::Setup::CategoryOption;
using ZQNotifications::Setup::ChannelDefinition;
using ZQNotifications::Setup::GroupDefinition;

// Spellings accepted by ParseCategoryOptions, compared exactly. A new option needs an entry here
// for its name and its bit in CategoryOptionFlags for its decimal form.
constexpr std::array<std::pair<std::string_view, CategoryOption>, 5> CategoryOptionNames = {{
    {"None", CategoryOption::None},
    {"CustomDismissAction", CategoryOption::CustomDismissAction},
    {"AllowInCarPlay", CategoryOption::AllowInCarPlay},
    {"HiddenPreviewsShowTitle", CategoryOption::HiddenPreviewsShowTitle},
    {"HiddenPreviewsShowSubtitle", CategoryOption::HiddenPreviewsShowSubtitle},
}};
// Every flag of CategoryOption.
constexpr std::int32_t CategoryOptionFlags = 1 | 2 | 4 | 8;

// Strips spaces only; tabs and line breaks stay and make a name unknown. The result is a view into
// the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Quotes the complete text rather than the failing piece; an absent text shows as an empty pair of
// quotes, the same as an empty one.
[[noreturn]] void ThrowNotOptions(const Configuration::Text& text) {
    throw Platform::FormatException("The category options \"" + text.value_or("") +
                                    "\" are not names of CategoryOption members.");
}

std::string Or(const Configuration::Text& text) { return text.value_or(std::string()); }

// The localized text of a key; an absent key gives the empty text.
std::string Localized(const Configuration::Text& key) {
    // Only an absent key skips the lookup; a present but empty key is still passed to the service.
    return key ? Localization::LocalizationService::GetLocalizedText(*key) : std::string();
}

}  // namespace

std::vector<std::string> SplitActionIds(const Configuration::Text& text) {
    std::vector<std::string> ids;
    if (!text) return ids;
    std::string_view rest = *text;
    for (;;) {
        // Without a further space the position is npos, and substr then takes the whole remainder.
        // So "a b" gives "a" and then "b", "a " gives "a" and an empty id, and a present but empty
        // text gives one empty id, not none.
        const auto space = rest.find(' ');
        ids.emplace_back(rest.substr(0, space));
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    return ids;
}

// Tries the whole text as one decimal number first and falls back to names. The two forms do not
// mix: "1,2" is not consumed to its end as a number, so "1" is looked up as a name and the text is
// rejected.
CategoryOption ParseCategoryOptions(const Configuration::Text& text) {
    if (!text) ThrowNotOptions(text);
    const std::string_view whole = Trim(*text);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), number);
    if (!whole.empty() && error == std::errc() && end == whole.data() + whole.size()) {
        // Bits outside the mask 15 are refused: 5 passes, 16 leaves bit 16 set and throws, and so
        // does -1, which has every bit set.
        if ((number & ~CategoryOptionFlags) != 0) ThrowNotOptions(text);
        return static_cast<CategoryOption>(number);
    }
    std::int32_t flags = 0;
    std::string_view rest = *text;
    for (;;) {
        const auto comma = rest.find(',');
        const std::string_view name = Trim(rest.substr(0, comma));
        bool known = false;
        for (const auto& [memberName, member] : CategoryOptionNames) {
            if (name == memberName) {
                // Flags are joined with a bitwise or, so order does not matter and a repeated name
                // changes nothing.
                flags |= static_cast<std::int32_t>(member);
                known = true;
                break;
            }
        }
        // An empty piece matches no member, so an empty text, a doubled comma or a trailing comma
        // is rejected as well.
        if (!known) ThrowNotOptions(text);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return static_cast<CategoryOption>(flags);
}

std::vector<CategoryDefinition> ReadCategoryDefinitions() {
    std::vector<CategoryDefinition> categories;
    for (const auto& entry :
         *::Corvalis::Configuration::ReadTable<::Corvalis::Configuration::NotificationsCategories>()) {
        const auto& row = *entry.Row;
        CategoryDefinition category;
        category.id = Or(row.Id());
        category.actionIds = SplitActionIds(row.ActionIds());
        category.options = ParseCategoryOptions(row.Options());
        categories.push_back(std::move(category));
    }
    return categories;
}

std::vector<GroupDefinition> ReadGroupDefinitions() {
    std::vector<GroupDefinition> groups;
    for (const auto& entry :
         *::Corvalis::Configuration::ReadTable<::Corvalis::Configuration::NotificationsStackingGroups>()) {
        const auto& row = *entry.Row;
        GroupDefinition group;
        group.groupName = Or(row.GroupName());
        group.summaryText = Or(row.SummaryText());
        group.priority = row.Priority();
        group.isStackable = row.IsStackable();
        group.actionIds = SplitActionIds(row.ActionIds());
        // The icon names are copied as written; no check for such a resource happens here.
        group.smallIconResourceName = Or(row.SmallIconResourceName());
        group.largeIconResourceName = Or(row.LargeIconResourceName());
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<ChannelDefinition> ReadChannelDefinitions() {
    std::vector<ChannelDefinition> channels;
    for (const auto& entry :
         *::Corvalis::Configuration::ReadTable<::Corvalis::Configuration::NotificationsChannels>()) {
        const auto& row = *entry.Row;
        ChannelDefinition channel;
        channel.id = Or(row.Id());
        channel.name = Localized(row.Name());
        channel.description = Localized(row.Description());
        // Visibility and importance stay plain texts, so unlike a category's options a misspelt
        // value does not throw here.
        channel.lockScreenVisibility = Or(row.LockScreenVisibility());
        channel.importance = Or(row.Importance());
        channel.vibrationIsEnabled = row.VibrationIsEnabled();
        channel.supportsBadges = row.SupportsBadges();
        channel.soundFileName = Or(row.SoundFileName());
        channels.push_back(std::move(channel));
    }
    return channels;
}

}  // namespace Orvex::Notifications
