#pragma once

#include <vector>

#include "accounts/notifications/NotificationDefinitions.h"

namespace ZQNotifications::Setup {

// The definitions the game gives the native module, sent all at once by
// ExecuteSetup. Main thread.
class NotificationsSetup {
public:
    void DefineChannels(std::vector<ChannelDefinition> list) { channels = std::move(list); }
    void DefineGroups(std::vector<GroupDefinition> list) { groups = std::move(list); }
    void DefineCategories(std::vector<CategoryDefinition> list) { categories = std::move(list); }

    [[nodiscard]] const std::vector<ActionDefinition>& Actions() const noexcept { return actions; }
    [[nodiscard]] const std::vector<ChannelDefinition>& Channels() const noexcept { return channels; }
    [[nodiscard]] const std::vector<GroupDefinition>& Groups() const noexcept { return groups; }
    [[nodiscard]] const std::vector<CategoryDefinition>& Categories() const noexcept { return categories; }

    // Sends the channels, then the groups, then the actions to the native
    // module (AndroidNotificationsSetup), each list also when it is empty.
    // Nothing fills the actions, so their list is always the empty one. A
    // failing native call is thrown (Platform::Java::JavaException) and the
    // lists after it are not sent.
    void ExecuteSetup();

private:
    std::vector<ActionDefinition> actions;
    std::vector<ChannelDefinition> channels;
    std::vector<GroupDefinition> groups;
    std::vector<CategoryDefinition> categories;
};

}  // namespace ZQNotifications::Setup
