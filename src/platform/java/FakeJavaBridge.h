#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/java/IJavaBridge.h"

namespace Platform::Java {

// A Java object of a test: named fields and methods given by the test. Every
// field read is recorded in order. Thread-safe.
class FakeJavaObject final : public JavaObject {
public:
    using Method = std::function<JavaValue(const JavaArgs& args)>;

    explicit FakeJavaObject(std::string className) : className_(std::move(className)) {}

    [[nodiscard]] std::string ClassName() const override { return className_; }
    // Throws JavaException "No field <name> in <class>" for a field not set.
    [[nodiscard]] JavaValue Get(const std::string& fieldName) const override;
    using JavaObject::Get;
    // Throws JavaException "No method <name> in <class>" for a method not set.
    JavaValue Call(const std::string& methodName, const JavaArgs& args) override;

    void SetField(const std::string& fieldName, JavaValue value);
    void SetMethod(const std::string& methodName, Method method);
    // The names of the fields read, in order.
    [[nodiscard]] std::vector<std::string> FieldReads() const;

private:
    const std::string className_;
    mutable std::mutex mutex_;
    std::map<std::string, JavaValue> fields_;
    std::map<std::string, Method> methods_;
    mutable std::vector<std::string> fieldReads_;
};

// Plays the Java VM in tests: classes are defined by the test (their static
// methods and constructors as native functions), every call is recorded with
// its thread, and attaching and detaching threads is counted per thread.
// Threads the test or a fake module marks as Java threads count as attached
// from the start. Thread-safe; handlers run outside the fake's lock.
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

    JavaValue CallStatic(const std::string& className, const std::string& methodName, const JavaArgs& args) override;
    JavaObjectPtr NewObject(const std::string& className, const JavaArgs& args) override;
    [[nodiscard]] JavaObjectPtr CurrentActivity() override;
    int AttachCurrentThread() override;
    void DetachCurrentThread() override;

    [[nodiscard]] std::vector<Call> Calls() const;
    // The static calls of a class's method, in order.
    [[nodiscard]] std::vector<Call> StaticCalls(const std::string& className, const std::string& methodName) const;
    [[nodiscard]] int AttachCount(std::thread::id thread) const;
    [[nodiscard]] int DetachCount(std::thread::id thread) const;
    // Whether the thread is attached now (marked, or attached and not detached).
    [[nodiscard]] bool IsAttached(std::thread::id thread) const;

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
};

}  // namespace Platform::Java
