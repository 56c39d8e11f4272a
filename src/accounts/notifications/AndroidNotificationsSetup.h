#pragma once

#include <vector>

#include "accounts/notifications/NotificationDefinitions.h"
#include "platform/java/IJavaBridge.h"

namespace ZQNotifications::Setup {

// The native module's set-up bindings: each list goes as one
// "java.util.ArrayList" of native definition objects to a static method of
// NotificationsSetupBindingsClass, after the application context (the current
// activity's getApplicationContext(), fetched on first use and kept). Through
// the process-wide Java bridge. Main thread.
class AndroidNotificationsSetup {
public:
    static constexpr const char* NotificationsSetupBindingsClass =
        "com.orvex.zq_notifications.bindings.NotificationsSetupBindings";
    static constexpr const char* ChannelDefinitionClass =
        "com.orvex.zq_notifications.channels.ChannelDefinition";
    static constexpr const char* GroupDefinitionClass = "com.orvex.zq_notifications.groups.GroupDefinition";
    static constexpr const char* ActionDefinitionClass =
        "com.orvex.zq_notifications.actions.ActionDefinition";

    AndroidNotificationsSetup() = delete;

    // "SetupChannelsDefinitions", "SetupGroupDefinitions" and
    // "SetupActionsDefinitions"; a failure is thrown as JavaException.
    static void SetupChannels(const std::vector<ChannelDefinition>& list);
    static void SetupGroups(const std::vector<GroupDefinition>& list);
    static void SetupActions(const std::vector<ActionDefinition>& list);

    [[nodiscard]] static Platform::Java::JavaObjectPtr ConvertToJavaChannels(
        const std::vector<ChannelDefinition>& list);
    [[nodiscard]] static Platform::Java::JavaObjectPtr ConvertToJavaGroups(
        const std::vector<GroupDefinition>& list);
    [[nodiscard]] static Platform::Java::JavaObjectPtr ConvertToJavaActions(
        const std::vector<ActionDefinition>& list);

    // The group's action ids joined with "|" ("a|b"); empty without ids.
    [[nodiscard]] static std::string ActionIdsFlatList(const std::vector<std::string>& actionIds);

    // Forgets the kept application context (a new engine, a test).
    static void ResetContext() noexcept;
};

}  // namespace ZQNotifications::Setup
