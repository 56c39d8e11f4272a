#include <gtest/gtest.h>

#include <thread>

#include "platform/java/FakeJavaBridge.h"

namespace {

using namespace Platform::Java;

class EchoProxy final : public JavaProxy {
public:
    EchoProxy() : JavaProxy("com.orvex.test.Listener") {}
    JavaValue Invoke(const std::string& methodName, const JavaArgs& args) override {
        thread = std::this_thread::get_id();
        attachedDuringCall = bridge != nullptr && bridge->IsAttached(thread);
        if (methodName == "fail") throw JavaException("listener failed");
        return args.empty() ? JavaValue{} : args[0];
    }
    FakeJavaBridge* bridge = nullptr;
    std::thread::id thread;
    bool attachedDuringCall = false;
};

TEST(FakeJavaBridge, ObjectsByClassNameTakeTypedFieldsByName) {
    FakeJavaBridge java;
    java.DefineConstructor("com.orvex.Data", [](const JavaArgs&) {
        auto data = std::make_shared<FakeJavaObject>("com.orvex.Data");
        data->SetField("id", std::int32_t{0});
        data->SetField("ratio", 0.0f);
        data->SetField("text", std::string{});
        return data;
    });
    auto object = java.NewObject("com.orvex.Data", {});
    object->Set("id", std::int32_t{7});
    object->Set("ratio", 0.5f);
    object->Set("text", JavaValue{});  // null into a String field
    EXPECT_THROW(object->Set("id", std::string("7")), JavaException);
    EXPECT_THROW(object->Set("ratio", 0.5), JavaException);  // a double is not a float
    EXPECT_THROW(object->Set("missing", true), JavaException);

    ASSERT_EQ(java.CreatedObjects("com.orvex.Data").size(), 1u);
    auto& data = static_cast<FakeJavaObject&>(*java.CreatedObjects("com.orvex.Data")[0]);
    ASSERT_EQ(data.FieldWrites().size(), 3u);
    EXPECT_EQ(data.FieldWrites()[0].fieldName, "id");
    EXPECT_EQ(As<std::int32_t>(*data.Field("id")), 7);
    EXPECT_EQ(As<float>(*data.Field("ratio")), 0.5f);
}

TEST(FakeJavaBridge, ArrayListsAreBuiltInAndKeepTheirOrder) {
    FakeJavaBridge java;
    auto list = java.NewObject(JavaArrayListClass, {});
    ASSERT_NE(list, nullptr);
    auto first = std::make_shared<FakeJavaObject>("com.orvex.A");
    EXPECT_TRUE(As<bool>(list->Call("add", {first})));
    EXPECT_TRUE(As<bool>(list->Call("add", {std::string("b")})));
    EXPECT_EQ(As<std::int32_t>(list->Call("size", {})), 2);
    EXPECT_EQ(As<JavaObjectPtr>(list->Call("get", {std::int32_t{0}})), first);
    EXPECT_THROW(list->Call("get", {std::int32_t{2}}), JavaException);
    EXPECT_THROW(list->Set("size", std::int32_t{1}), JavaException);
}

TEST(FakeJavaBridge, JavaCallsProxiesOnItsOwnAttachedThreads) {
    FakeJavaBridge java;
    auto proxy = std::make_shared<EchoProxy>();
    proxy->bridge = &java;
    EXPECT_EQ(As<std::string>(java.InvokeProxyOnJavaThread(proxy, "onData", {std::string("x")})), "x");
    EXPECT_NE(proxy->thread, std::this_thread::get_id());
    EXPECT_TRUE(proxy->attachedDuringCall);
    EXPECT_FALSE(java.IsAttached(proxy->thread));
    EXPECT_THROW(java.InvokeProxyOnJavaThread(proxy, "fail", {}), JavaException);
}

TEST(FakeJavaBridge, ALenientBridgeAcceptsWhatNoTestDefined) {
    FakeJavaBridge java;
    EXPECT_THROW(java.CallStatic("com.orvex.Unknown", "run", {}), JavaException);
    EXPECT_THROW(java.NewObject("com.orvex.Unknown", {}), JavaException);
    java.SetLenient(true);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(java.CallStatic("com.orvex.Unknown", "run", {})));
    auto object = java.NewObject("com.orvex.Unknown", {});
    ASSERT_NE(object, nullptr);
    object->Set("anything", std::int64_t{5});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(object->Call("doIt", {})));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(object->Get("never")));
    EXPECT_EQ(java.StaticCalls("com.orvex.Unknown", "run").size(), 2u);
}

}  // namespace
