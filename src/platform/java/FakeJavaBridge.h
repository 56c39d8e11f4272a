#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/IJavaBridge.h"

namespace Platform::Java {

// A Java object of a test: named fields and methods given by the test. Every
// field read and write is recorded in order. A lenient object (as the
// bridge's lenient mode makes them) has every field and method: a field never
// set reads as null, a method never given answers null. Thread-safe.
class FakeJavaObject final : public JavaObject {
public:
    using Method = std::function<JavaValue(const JavaArgs& args)>;
    struct FieldWrite {
        std::string fieldName;
        JavaValue value;
    };

    explicit FakeJavaObject(std::string className, bool lenient = false)
        : className_(std::move(className)), lenient_(lenient) {}

    [[nodiscard]] std::string ClassName() const override { return className_; }
    // Throws JavaException "No field <name> in <class>" for a field not set.
    [[nodiscard]] JavaValue Get(const std::string& fieldName) const override;
    using JavaObject::Get;
    // Throws JavaException "No method <name> in <class>" for a method not set.
    JavaValue Call(const std::string& methodName, const JavaArgs& args) override;

    // Native code's write of a public field. A field the test declared with
    // SetField keeps its type: a value of another type throws JavaException
    // "Field <name> of <class> is not of that type" (null fits an object,
    // proxy, String or String[] field). A strict object's field never
    // declared throws "No field <name> in <class>".
    void Set(const std::string& fieldName, const JavaValue& value) override;

    // The test's side: declares (or overwrites) a field with its value and type.
    void SetField(const std::string& fieldName, JavaValue value);
    void SetMethod(const std::string& methodName, Method method);
    // The names of the fields read, in order.
    [[nodiscard]] std::vector<std::string> FieldReads() const;
    // The fields native code wrote (Set), in order.
    [[nodiscard]] std::vector<FieldWrite> FieldWrites() const;
    // The field's value now; nullopt when it was never declared or written.
    [[nodiscard]] std::optional<JavaValue> Field(const std::string& fieldName) const;

private:
    const std::string className_;
    const bool lenient_;
    mutable std::mutex mutex_;
    std::map<std::string, JavaValue> fields_;
    std::set<std::string> declared_;
    std::map<std::string, Method> methods_;
    mutable std::vector<std::string> fieldReads_;
    std::vector<FieldWrite> fieldWrites_;
};

// The Java list "java.util.ArrayList" as the fake VM makes it: "add" appends
// one value and answers true, "size" answers the count (int), "get" (int
// index) answers an element. Thread-safe.
class FakeJavaArrayList final : public JavaObject {
public:
    [[nodiscard]] std::string ClassName() const override { return JavaArrayListClass; }
    // Throws JavaException: a list has no public fields.
    [[nodiscard]] JavaValue Get(const std::string& fieldName) const override;
    using JavaObject::Get;
    JavaValue Call(const std::string& methodName, const JavaArgs& args) override;
    void Set(const std::string& fieldName, const JavaValue& value) override;

    [[nodiscard]] std::vector<JavaValue> Elements() const;

private:
    mutable std::mutex mutex_;
    std::vector<JavaValue> elements_;
};

// Plays the Java VM in tests: classes are defined by the test (their static
// methods and constructors as native functions), every call is recorded with
// its thread, and attaching and detaching threads is counted per thread.
// Threads the test or a fake module marks as Java threads count as attached
// from the start. "java.util.ArrayList" is always defined (FakeJavaArrayList).
// Every object the bridge creates is kept, so a test can read the fields
// native code set. Thread-safe; handlers run outside the fake's lock.
//
// In lenient mode (SetLenient) the bridge accepts what no test defined: a
// static call of an undefined class answers null and an object of an
// undefined class is a lenient FakeJavaObject. Programs without a Java VM
// bind a lenient bridge so native modules they do not play do nothing.
class FakeJavaBridge final : public IJavaBridge {
public:
    using StaticMethod = std::function<JavaValue(const std::string& methodName, const JavaArgs& args)>;
    using Constructor = std::function<JavaObjectPtr(const JavaArgs& args)>;

    enum class CallKind { Static, New, Activity, Attach, Detach };
    struct Call {
        CallKind kind;
        std::string className;   // empty for Activity, Attach and Detach
        std::string methodName;  // static calls only
        JavaArgs args;
        std::thread::id thread;
    };

    // The static methods of a class, all through one handler (replaces an
    // earlier definition). A static call of a class not defined throws
    // JavaException "No class <name>".
    void DefineStatics(const std::string& className, StaticMethod handler);
    void DefineConstructor(const std::string& className, Constructor constructor);
    void SetActivity(JavaObjectPtr activity);
    // The code later AttachCurrentThread calls answer (JavaAttachOk by default).
    void SetAttachResult(int code);
    // Counts `thread` as attached by Java itself (a Java thread calling in).
    void MarkJavaThread(std::thread::id thread);
    void UnmarkJavaThread(std::thread::id thread);
    void SetLenient(bool lenient);

    // Java calling a proxy's method on a Java thread of its own (a new
    // thread, marked as a Java thread while it runs): waits for the call and
    // answers its value; a failure of the proxy is thrown here.
    JavaValue InvokeProxyOnJavaThread(const JavaProxyPtr& proxy, const std::string& methodName,
                                      const JavaArgs& args);

    JavaValue CallStatic(const std::string& className, const std::string& methodName,
                         const JavaArgs& args) override;
    JavaObjectPtr NewObject(const std::string& className, const JavaArgs& args) override;
    [[nodiscard]] JavaObjectPtr CurrentActivity() override;
    int AttachCurrentThread() override;
    void DetachCurrentThread() override;

    [[nodiscard]] std::vector<Call> Calls() const;
    // The static calls of a class's method, in order.
    [[nodiscard]] std::vector<Call> StaticCalls(const std::string& className,
                                                const std::string& methodName) const;
    [[nodiscard]] int AttachCount(std::thread::id thread) const;
    [[nodiscard]] int DetachCount(std::thread::id thread) const;
    // Whether the thread is attached now (marked, or attached and not detached).
    [[nodiscard]] bool IsAttached(std::thread::id thread) const;
    // The objects NewObject made of a class, in order of creation.
    [[nodiscard]] std::vector<JavaObjectPtr> CreatedObjects(const std::string& className) const;

private:
    void Record(CallKind kind, std::string className, std::string methodName, JavaArgs args);

    mutable std::mutex mutex_;
    std::map<std::string, StaticMethod> statics_;
    std::map<std::string, Constructor> constructors_;
    JavaObjectPtr activity_;
    int attachResult_ = JavaAttachOk;
    std::set<std::thread::id> javaThreads_;
    std::map<std::thread::id, int> attached_;
    std::vector<Call> calls_;
    bool lenient_ = false;
    std::vector<JavaObjectPtr> created_;
};

}  // namespace Platform::Java
