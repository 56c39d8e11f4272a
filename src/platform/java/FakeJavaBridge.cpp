#include "platform/java/FakeJavaBridge.h"

#include <utility>

namespace Platform::Java {

JavaValue FakeJavaObject::Get(const std::string& fieldName) const {
    std::lock_guard lock(mutex_);
    fieldReads_.push_back(fieldName);
    auto found = fields_.find(fieldName);
    if (found == fields_.end()) throw JavaException("No field " + fieldName + " in " + className_);
    return found->second;
}

JavaValue FakeJavaObject::Call(const std::string& methodName, const JavaArgs& args) {
    Method method;
    {
        std::lock_guard lock(mutex_);
        auto found = methods_.find(methodName);
        if (found == methods_.end()) throw JavaException("No method " + methodName + " in " + className_);
        method = found->second;
    }
    return method(args);
}

void FakeJavaObject::SetField(const std::string& fieldName, JavaValue value) {
    std::lock_guard lock(mutex_);
    fields_[fieldName] = std::move(value);
}

void FakeJavaObject::SetMethod(const std::string& methodName, Method method) {
    std::lock_guard lock(mutex_);
    methods_[methodName] = std::move(method);
}

std::vector<std::string> FakeJavaObject::FieldReads() const {
    std::lock_guard lock(mutex_);
    return fieldReads_;
}

void FakeJavaBridge::DefineStatics(const std::string& className, StaticMethod handler) {
    std::lock_guard lock(mutex_);
    statics_[className] = std::move(handler);
}

void FakeJavaBridge::DefineConstructor(const std::string& className, Constructor constructor) {
    std::lock_guard lock(mutex_);
    constructors_[className] = std::move(constructor);
}

void FakeJavaBridge::SetActivity(JavaObjectPtr activity) {
    std::lock_guard lock(mutex_);
    activity_ = std::move(activity);
}

void FakeJavaBridge::SetAttachResult(int code) {
    std::lock_guard lock(mutex_);
    attachResult_ = code;
}

void FakeJavaBridge::MarkJavaThread(std::thread::id thread) {
    std::lock_guard lock(mutex_);
    javaThreads_.insert(thread);
}

void FakeJavaBridge::UnmarkJavaThread(std::thread::id thread) {
    std::lock_guard lock(mutex_);
    javaThreads_.erase(thread);
}

void FakeJavaBridge::Record(CallKind kind, std::string className, std::string methodName, JavaArgs args) {
    calls_.push_back({kind, std::move(className), std::move(methodName), std::move(args), std::this_thread::get_id()});
}

JavaValue FakeJavaBridge::CallStatic(const std::string& className, const std::string& methodName,
                                     const JavaArgs& args) {
    StaticMethod handler;
    {
        std::lock_guard lock(mutex_);
        Record(CallKind::Static, className, methodName, args);
        auto found = statics_.find(className);
        if (found == statics_.end()) throw JavaException("No class " + className);
        handler = found->second;
    }
    return handler(methodName, args);
}

JavaObjectPtr FakeJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    Constructor constructor;
    {
        std::lock_guard lock(mutex_);
        Record(CallKind::New, className, {}, args);
        auto found = constructors_.find(className);
        if (found == constructors_.end()) throw JavaException("No class " + className);
        constructor = found->second;
    }
    return constructor(args);
}

JavaObjectPtr FakeJavaBridge::CurrentActivity() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Activity, {}, {}, {});
    return activity_;
}

int FakeJavaBridge::AttachCurrentThread() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Attach, {}, {}, {});
    if (attachResult_ == JavaAttachOk) ++attached_[std::this_thread::get_id()];
    return attachResult_;
}

void FakeJavaBridge::DetachCurrentThread() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Detach, {}, {}, {});
    auto found = attached_.find(std::this_thread::get_id());
    if (found != attached_.end() && --found->second <= 0) attached_.erase(found);
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<FakeJavaBridge::Call> FakeJavaBridge::StaticCalls(const std::string& className,
                                                              const std::string& methodName) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> matching;
    for (const Call& call : calls_) {
        if (call.kind == CallKind::Static && call.className == className && call.methodName == methodName) {
            matching.push_back(call);
        }
    }
    return matching;
}

int FakeJavaBridge::AttachCount(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Call& call : calls_) count += call.kind == CallKind::Attach && call.thread == thread ? 1 : 0;
    return count;
}

int FakeJavaBridge::DetachCount(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    int count = 0;
    for (const Call& call : calls_) count += call.kind == CallKind::Detach && call.thread == thread ? 1 : 0;
    return count;
}

bool FakeJavaBridge::IsAttached(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    return javaThreads_.contains(thread) || attached_.contains(thread);
}

}  // namespace Platform::Java
