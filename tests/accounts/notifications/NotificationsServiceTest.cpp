#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "accounts/notifications/AndroidNotificationsSetup.h"
#include "accounts/notifications/LaunchingNotificationsData.h"
#include "accounts/notifications/NotificationsService.h"
#include "platform/engine/GameObject.h"
#include "platform/java/FakeJavaBridge.h"
#include "support/EngineFixture.h"

namespace {

using Platform::Java::As;
using Platform::Java::FakeJavaArrayList;
using Platform::Java::FakeJavaBridge;
using Platform::Java::FakeJavaObject;
using Platform::Java::JavaArgs;
using Platform::Java::JavaObjectPtr;
using Platform::Java::JavaProxyPtr;
using Platform::Java::JavaValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZQNotifications::AndroidNotificationPermissionsListener;
using ZQNotifications::AndroidNotificationsDataListener;
using ZQNotifications::NotificationsService;
using ZQNotifications::LaunchingNotifications::LaunchingDataListener;
using ZQNotifications::LaunchingNotifications::LaunchingNotificationsData;
using ZQNotifications::Setup::ActionDefinition;
using ZQNotifications::Setup::AndroidNotificationsSetup;
using ZQNotifications::Setup::ChannelDefinition;
using ZQNotifications::Setup::GroupDefinition;

// Records what the launch data tells it, with the texts seen at that moment.
class RecordingListener final : public LaunchingDataListener {
public:
    void OnLocalNotificationReceived() override {
        events.push_back("local:" +
                         std::to_string(NotificationsService::ReceivedLocalNotifications().size()));
    }
    void OnRemoteNotificationReceived() override {
        events.push_back("remote:" +
                         std::to_string(NotificationsService::ReceivedRemoteNotifications().size()));
    }
    std::vector<std::string> events;
};

std::vector<std::string> FieldNames(const JavaValue& element) {
    std::vector<std::string> names;
    for (const auto& write : dynamic_cast<FakeJavaObject&>(*As<JavaObjectPtr>(element)).FieldWrites())
        names.push_back(write.fieldName);
    return names;
}

std::vector<JavaValue> ListArg(const FakeJavaBridge::Call& call) {
    return dynamic_cast<FakeJavaArrayList&>(*As<JavaObjectPtr>(call.args.at(1))).Elements();
}

// A fake Java side with the notifications module's classes, an activity
// whose application context is a marked object, and the service's
// registration kept so the test can report as the module would.
class NotificationsServiceTest : public CorvaTest::EngineTest {
protected:
    NotificationsServiceTest() {
        LaunchingNotificationsData::Reset();
        AndroidNotificationsSetup::ResetContext();
        auto activity = std::make_shared<FakeJavaObject>("com.engine.Activity");
        appContext = std::make_shared<FakeJavaObject>("android.app.Application");
        activity->SetMethod("getApplicationContext",
                            [this](const JavaArgs&) { return JavaValue{appContext}; });
        java.SetActivity(activity);
        java.DefineStatics(AndroidNotificationsDataListener::NotificationsServiceClass,
                           [this](const std::string&, const JavaArgs& args) {
                               registered = As<JavaProxyPtr>(args.at(0));
                               return JavaValue{};
                           });
        java.DefineStatics(AndroidNotificationsSetup::NotificationsSetupBindingsClass,
                           [](const std::string&, const JavaArgs&) { return JavaValue{}; });
        for (const char* cls : {AndroidNotificationsSetup::ChannelDefinitionClass,
                                AndroidNotificationsSetup::GroupDefinitionClass,
                                AndroidNotificationsSetup::ActionDefinitionClass})
            java.DefineConstructor(
                cls, [cls](const JavaArgs&) { return std::make_shared<FakeJavaObject>(cls, true); });
        Platform::Java::JavaInterop::SetCurrent(&java);
    }
    ~NotificationsServiceTest() override { LaunchingNotificationsData::Reset(); }

    NotificationsService& CreateService() {
        service = Platform::GameObject::Create("Notifications")->AddComponent<NotificationsService>();
        return *service;
    }
    void Report(const char* method, const std::string& json) {
        (void)java.InvokeProxyOnJavaThread(registered, method, {json});
    }
    std::vector<FakeJavaBridge::Call> SetupCalls() const {
        std::vector<FakeJavaBridge::Call> calls;
        for (const auto& call : java.Calls())
            if (call.kind == FakeJavaBridge::CallKind::Static &&
                call.className == AndroidNotificationsSetup::NotificationsSetupBindingsClass)
                calls.push_back(call);
        return calls;
    }

    FakeJavaBridge java;
    std::shared_ptr<FakeJavaObject> appContext;
    JavaProxyPtr registered;
    NotificationsService* service = nullptr;
};

// ---- set-up ------------------------------------------------------------------------

TEST_F(NotificationsServiceTest, SetupSendsChannelsGroupsAndActionsWithTheirFieldsInOrder) {
    NotificationsService& s = CreateService();
    s.GetSetup().DefineChannels(
        {ChannelDefinition{"c1", "Main", "All", "public", "high", true, false, "ding"}});
    s.GetSetup().DefineGroups(
        {GroupDefinition{"packs", "Packs", 2, true, {"open", "later"}, "small", "large"},
         GroupDefinition{"coins", "Coins", 0, false, {}, "s", "l"},
         GroupDefinition{"one", "One", 0, false, {"open"}, "s", "l"}});

    s.GetSetup().ExecuteSetup();

    const auto calls = SetupCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].methodName, "SetupChannelsDefinitions");
    EXPECT_EQ(calls[1].methodName, "SetupGroupDefinitions");
    EXPECT_EQ(calls[2].methodName, "SetupActionsDefinitions");
    for (const auto& call : calls) {
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_EQ(As<JavaObjectPtr>(call.args[0]), appContext);
        EXPECT_EQ(As<JavaObjectPtr>(call.args[1])->ClassName(), "java.util.ArrayList");
    }

    const auto channels = ListArg(calls[0]);
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(As<JavaObjectPtr>(channels[0])->ClassName(), AndroidNotificationsSetup::ChannelDefinitionClass);
    EXPECT_THAT(FieldNames(channels[0]),
                ElementsAre("id", "name", "description", "lockScreenVisibility", "importance",
                            "vibrationIsEnabled", "supportsBadges", "soundFileName"));
    const auto& channel = dynamic_cast<FakeJavaObject&>(*As<JavaObjectPtr>(channels[0]));
    EXPECT_EQ(channel.Field("vibrationIsEnabled"), JavaValue{true});
    EXPECT_EQ(channel.Field("supportsBadges"), JavaValue{false});
    EXPECT_EQ(channel.Field("soundFileName"), JavaValue{std::string("ding")});

    const auto groups = ListArg(calls[1]);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_THAT(FieldNames(groups[0]),
                ElementsAre("groupName", "summaryText", "priority", "isStackable", "smallIconResourceName",
                            "largeIconResourceName", "actionIdsFlatList"));
    const auto& first = dynamic_cast<FakeJavaObject&>(*As<JavaObjectPtr>(groups[0]));
    EXPECT_EQ(first.Field("priority"), JavaValue{std::int32_t{2}});
    EXPECT_EQ(first.Field("actionIdsFlatList"), JavaValue{std::string("open|later")});
    EXPECT_THAT(FieldNames(groups[1]), ElementsAre("groupName", "summaryText", "priority", "isStackable",
                                                   "smallIconResourceName", "largeIconResourceName"));
    EXPECT_EQ(dynamic_cast<FakeJavaObject&>(*As<JavaObjectPtr>(groups[2])).Field("actionIdsFlatList"),
              JavaValue{std::string("open")});

    EXPECT_THAT(ListArg(calls[2]), IsEmpty());
    // The context was fetched once.
    EXPECT_EQ(java.CreatedObjects("java.util.ArrayList").size(), 3u);
}

TEST_F(NotificationsServiceTest, EmptySetupStillMakesTheThreeCallsAndActionsConvertByName) {
    CreateService().GetSetup().ExecuteSetup();
    const auto calls = SetupCalls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) EXPECT_THAT(ListArg(call), IsEmpty());

    const JavaObjectPtr actions = AndroidNotificationsSetup::ConvertToJavaActions(
        {ActionDefinition{"open", "Open", ZQNotifications::Setup::ActionOption::Foreground, "open_action"}});
    const auto elements = dynamic_cast<FakeJavaArrayList&>(*actions).Elements();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_THAT(FieldNames(elements[0]), ElementsAre("id", "title", "name"));
    EXPECT_EQ(dynamic_cast<FakeJavaObject&>(*As<JavaObjectPtr>(elements[0])).Field("name"),
              JavaValue{std::string("open_action")});
}

TEST_F(NotificationsServiceTest, AFailingSetupCallReachesTheCallerAndStopsTheRest) {
    java.DefineStatics(AndroidNotificationsSetup::NotificationsSetupBindingsClass,
                       [](const std::string& method, const JavaArgs&) -> JavaValue {
                           if (method == "SetupGroupDefinitions")
                               throw Platform::Java::JavaException("no such method");
                           return {};
                       });
    NotificationsService& s = CreateService();
    EXPECT_THROW(s.GetSetup().ExecuteSetup(), Platform::Java::JavaException);
    ASSERT_EQ(SetupCalls().size(), 2u);
}

// ---- reports and launch data -------------------------------------------------------

TEST_F(NotificationsServiceTest, ReportsFromTheModuleThreadReachTheListenerInArrivalOrderOnTheNextFrame) {
    CreateService();
    ASSERT_EQ(NotificationsService::Instance(), service);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->JavaInterface(), AndroidNotificationsDataListener::JavaInterfaceName);
    RecordingListener listener;
    service->SetLaunchingDataListener(&listener);

    Report("onReceivedLocalNotification", R"({"notificationId":"1"})");
    Report("onReceivedLocalNotification", R"({"notificationId":"2"})");
    Report("onReceivedRemoteNotification", "{}");
    EXPECT_THAT(listener.events, IsEmpty());  // only queued on the module's thread

    Frames(1);
    EXPECT_THAT(listener.events, ElementsAre("local:1", "local:2", "remote:1"));
    EXPECT_THAT(NotificationsService::ReceivedLocalNotifications(),
                ElementsAre(R"({"notificationId":"1"})", R"({"notificationId":"2"})"));

    service->InvalidateReceivedNotificationsData();
    EXPECT_THAT(NotificationsService::ReceivedLocalNotifications(), IsEmpty());
    EXPECT_THAT(NotificationsService::ReceivedRemoteNotifications(), IsEmpty());
}

TEST_F(NotificationsServiceTest, TheLaunchDataRegistersAReceiverLikeTheService) {
    struct Receiver final : ZQNotifications::NotificationsDataReceiver {
        void OnReceivedLocalNotification(const std::string& json) override { local.push_back(json); }
        void OnReceivedRemoteNotification(const std::string&) override {}
        std::vector<std::string> local;
    } receiver;
    const auto proxy = LaunchingNotificationsData::SetUp(&receiver);
    EXPECT_EQ(registered, proxy);
    Report("onReceivedLocalNotification", "direct");
    EXPECT_THAT(receiver.local, ElementsAre("direct"));
    proxy->Detach();
    Report("onReceivedLocalNotification", "late");
    EXPECT_THAT(receiver.local, ElementsAre("direct"));
}

TEST_F(NotificationsServiceTest, ALaunchingNotificationIsToldOnceToTheFirstListener) {
    CreateService();
    Report("onReceivedLocalNotification", "launch");
    Frames(1);
    EXPECT_TRUE(LaunchingNotificationsData::ShouldNotifyAsSoonAsLaunchingDataListenerIsSet());

    RecordingListener first;
    service->SetLaunchingDataListener(&first);
    EXPECT_THAT(first.events, ElementsAre("local:1"));
    EXPECT_THAT(NotificationsService::ReceivedLocalNotifications(), ElementsAre("launch"));

    RecordingListener second;
    service->SetLaunchingDataListener(&second);
    EXPECT_THAT(second.events, IsEmpty());
}

TEST_F(NotificationsServiceTest, ADestroyedServiceIsNoLongerReached) {
    CreateService();
    Platform::Object::Destroy(service->GetGameObject());
    Frames(1);
    EXPECT_EQ(NotificationsService::Instance(), nullptr);
    Report("onReceivedLocalNotification", "late");
    Frames(1);
    EXPECT_THAT(NotificationsService::ReceivedLocalNotifications(), IsEmpty());
}

// ---- main-thread queue ---------------------------------------------------------------

TEST_F(NotificationsServiceTest, AQueuedActionMayQueueAnotherAndAFailureEndsTheFrame) {
    auto& events = CreateService().GetCallbackEvents();
    std::vector<std::string> ran;
    events.AddEvent([&] {
        ran.push_back("a");
        events.AddEvent([&] { ran.push_back("a2"); });
    });
    events.AddEvent([&] { ran.push_back("b"); });
    events.TryInvokeEvents();
    EXPECT_THAT(ran, ElementsAre("a", "b", "a2"));

    ran.clear();
    events.AddEvent([] { throw std::runtime_error("action failed"); });
    events.AddEvent([&] { ran.push_back("after"); });
    ExpectLoggedExceptions();
    Frames(1);
    EXPECT_THAT(ran, IsEmpty());
    Frames(1);
    EXPECT_THAT(ran, ElementsAre("after"));
}

// ---- permission and token listeners -------------------------------------------------

TEST_F(NotificationsServiceTest, PermissionAnswersRunTheHandlersOnTheModuleThread) {
    java.DefineStatics(AndroidNotificationPermissionsListener::NotificationPermissionsClass,
                       [](const std::string&, const JavaArgs&) { return JavaValue{}; });
    std::vector<std::int32_t> answers;
    std::thread::id handlerThread;
    auto proxy = AndroidNotificationPermissionsListener::SetListener([&](std::int32_t granted) {
        answers.push_back(granted);
        handlerThread = std::this_thread::get_id();
    });
    ASSERT_EQ(
        java.StaticCalls(AndroidNotificationPermissionsListener::NotificationPermissionsClass, "SetListener")
            .size(),
        1u);

    (void)java.InvokeProxyOnJavaThread(proxy, "onRequestPermissionResult", {std::int32_t{1}});
    EXPECT_THAT(answers, ElementsAre(1));
    EXPECT_NE(handlerThread, std::this_thread::get_id());

    const auto second = proxy->AddReceiver([&](std::int32_t granted) { answers.push_back(10 + granted); });
    (void)java.InvokeProxyOnJavaThread(proxy, "onRequestPermissionResult", {std::int32_t{0}});
    proxy->RemoveReceiver(second);
    (void)java.InvokeProxyOnJavaThread(proxy, "onRequestPermissionResult", {std::int32_t{2}});
    EXPECT_THAT(answers, ElementsAre(1, 0, 10, 2));
}

TEST_F(NotificationsServiceTest, TheRemoteTokenIsNeitherKeptNorHandedToTheModule) {
    NotificationsService& s = CreateService();
    EXPECT_EQ(s.RemoteToken(), "");
    for (const auto& call : java.Calls())
        EXPECT_NE(call.className,
                  "com.orvex.zq_notifications.remote_notifications.RemoteTokenUpdateListener");
    ZQNotifications::AndroidRemoteTokenUpdateListener token;
    EXPECT_EQ(token.Invoke("onTokenUpdated", {std::string("secret-token")}), JavaValue{});
    EXPECT_EQ(s.RemoteToken(), "");
}

}  // namespace
