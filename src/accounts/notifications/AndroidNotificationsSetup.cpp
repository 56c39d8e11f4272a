/*
 * Copies lists of channel, group and action definitions into Java objects and hands each list to a
 * static method of the native module. A Setup call first converts the complete list and only then
 * makes the native call, so a failed conversion sends nothing. The three kinds share one list
 * builder and one call path and differ only in the converter and the method name. The application
 * context that goes with each list is held in a function-level static tied to the current bridge.
 */
#include "accounts/notifications/AndroidNotificationsSetup.h"

#include <utility>

namespace ZQNotifications::Setup {

using Platform::Java::IJavaBridge;
using Platform::Java::JavaArgs;
using Platform::Java::JavaException;
using Platform::Java::JavaInterop;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaValue;

namespace {

// The application context, fetched once per installed bridge.
struct KeptContext {
    // Only compared by address, never dereferenced, so it may outlive the bridge it names.
    IJavaBridge* bridge = nullptr;
    JavaValue context;
};
KeptContext& Kept() {
    static KeptContext kept;
    return kept;
}

JavaValue Context(IJavaBridge& bridge) {
    KeptContext& kept = Kept();
    // A different bridge address causes a new fetch. A new bridge that happens to reuse the old
    // address looks unchanged, which is why ResetContext exists.
    if (kept.bridge != &bridge) {
        JavaObjectPtr activity = bridge.CurrentActivity();
        kept.context = activity ? activity->Call("getApplicationContext", {}) : JavaValue{};
        // Recorded last: if fetching the context throws, the old pair stays as it was and the next
        // call tries again.
        kept.bridge = &bridge;
    }
    return kept.context;
}

// Turns a null object into an exception that names the class, so the converters can use the result
// without checking it.
JavaObjectPtr NewObject(IJavaBridge& bridge, const char* className) {
    JavaObjectPtr object = bridge.NewObject(className, {});
    if (!object) throw JavaException(std::string("Could not create ") + className);
    return object;
}

// Keeps the order of the input, and an empty input gives an empty Java list rather than null. An
// exception from `convert` or from "add" drops the partly filled list.
template <class Definition, class Convert>
JavaObjectPtr ConvertList(const std::vector<Definition>& list, Convert convert) {
    IJavaBridge& bridge = JavaInterop::Current();
    JavaObjectPtr javaList = NewObject(bridge, Platform::Java::JavaArrayListClass);
    for (const Definition& definition : list) javaList->Call("add", {convert(bridge, definition)});
    return javaList;
}

// The quoted names are plain strings the compiler can't check, so renaming one has to go together
// with the Java class. The same holds for the two converters below.
JavaObjectPtr convertToChannelJavaObject(IJavaBridge& bridge, const ChannelDefinition& channel) {
    JavaObjectPtr object = NewObject(bridge, AndroidNotificationsSetup::ChannelDefinitionClass);
    object->Set("id", channel.id);
    object->Set("name", channel.name);
    object->Set("description", channel.description);
    object->Set("lockScreenVisibility", channel.lockScreenVisibility);
    object->Set("importance", channel.importance);
    object->Set("vibrationIsEnabled", channel.vibrationIsEnabled);
    object->Set("supportsBadges", channel.supportsBadges);
    object->Set("soundFileName", channel.soundFileName);
    return object;
}

JavaObjectPtr convertToGroupJavaObject(IJavaBridge& bridge, const GroupDefinition& group) {
    JavaObjectPtr object = NewObject(bridge, AndroidNotificationsSetup::GroupDefinitionClass);
    object->Set("groupName", group.groupName);
    object->Set("summaryText", group.summaryText);
    object->Set("priority", group.priority);
    object->Set("isStackable", group.isStackable);
    object->Set("smallIconResourceName", group.smallIconResourceName);
    object->Set("largeIconResourceName", group.largeIconResourceName);
    // Without ids the field isn't written at all and keeps whatever value the Java object was
    // created with.
    if (!group.actionIds.empty())
        object->Set("actionIdsFlatList", AndroidNotificationsSetup::ActionIdsFlatList(group.actionIds));
    return object;
}

JavaObjectPtr convertToActionJavaObject(IJavaBridge& bridge, const ActionDefinition& action) {
    JavaObjectPtr object = NewObject(bridge, AndroidNotificationsSetup::ActionDefinitionClass);
    object->Set("id", action.id);
    object->Set("title", action.title);
    // The Java field "name" takes `androidName`, while the visible `title` has a field of its own.
    object->Set("name", action.androidName);
    return object;
}

// The bridge keeps no class handle between calls: the class is looked up by
// name for the one call and let go however the call ends, and a failure
// reaches the caller.
void CallSetupBindings(const char* methodName, JavaObjectPtr javaList) {
    // `javaList` is already built when this runs. The context comes first in the arguments because
    // the native methods take it before the list.
    IJavaBridge& bridge = JavaInterop::Current();
    JavaArgs args{Context(bridge), std::move(javaList)};
    (void)bridge.CallStatic(AndroidNotificationsSetup::NotificationsSetupBindingsClass, methodName, args);
}

}  // namespace

// The separator goes before every id but the first, so one id stays as it is and three give
// "a|b|c". Nothing escapes a '|' inside an id, so ids must not contain one.
std::string AndroidNotificationsSetup::ActionIdsFlatList(const std::vector<std::string>& actionIds) {
    std::string flat;
    for (std::size_t i = 0; i < actionIds.size(); ++i) {
        if (i > 0) flat += '|';
        flat += actionIds[i];
    }
    return flat;
}

JavaObjectPtr AndroidNotificationsSetup::ConvertToJavaChannels(const std::vector<ChannelDefinition>& list) {
    return ConvertList(list, convertToChannelJavaObject);
}
JavaObjectPtr AndroidNotificationsSetup::ConvertToJavaGroups(const std::vector<GroupDefinition>& list) {
    return ConvertList(list, convertToGroupJavaObject);
}
JavaObjectPtr AndroidNotificationsSetup::ConvertToJavaActions(const std::vector<ActionDefinition>& list) {
    return ConvertList(list, convertToActionJavaObject);
}

// An empty list is still sent to the native module; the same goes for groups and actions.
void AndroidNotificationsSetup::SetupChannels(const std::vector<ChannelDefinition>& list) {
    CallSetupBindings("SetupChannelsDefinitions", ConvertToJavaChannels(list));
}
void AndroidNotificationsSetup::SetupGroups(const std::vector<GroupDefinition>& list) {
    CallSetupBindings("SetupGroupDefinitions", ConvertToJavaGroups(list));
}
void AndroidNotificationsSetup::SetupActions(const std::vector<ActionDefinition>& list) {
    CallSetupBindings("SetupActionsDefinitions", ConvertToJavaActions(list));
}

// Drops the context and the bridge address together, so the next Setup call fetches the context
// again even from the same bridge.
void AndroidNotificationsSetup::ResetContext() noexcept { Kept() = KeptContext{}; }

}  // namespace ZQNotifications::Setup
