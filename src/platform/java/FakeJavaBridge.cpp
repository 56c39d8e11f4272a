/*
 * Answers Java calls from tables of scripted handlers and keeps a log of what was asked, so code
 * that talks to Java can run and be checked without a Java machine. The bridge resolves classes to
 * static handlers or constructors and tracks thread attachment; the objects it creates resolve
 * their own fields and methods. Unknown names throw JavaException, or give a default answer where
 * the object or bridge is lenient. State is guarded by a mutex, and scripted handlers run after it
 * is released.
 */
#include "platform/java/FakeJavaBridge.h"

#include <exception>
#include <utility>

namespace Platform::Java {

JavaValue FakeJavaObject::Get(const std::string& fieldName) const {
    std::lock_guard lock(mutex_);
    // Logged before the lookup, so a read of an unknown field shows up in FieldReads even when it
    // throws.
    fieldReads_.push_back(fieldName);
    auto found = fields_.find(fieldName);
    if (found == fields_.end()) {
        if (lenient_) return {};
        throw JavaException("No field " + fieldName + " in " + className_);
    }
    return found->second;
}

namespace {

// Whether a Java field holding `current` can take `value`: the same Java
// type, or null into a reference type.
bool FitsField(const JavaValue& current, const JavaValue& value) {
    // The variant's index stands for the Java type: a field holding an int takes another int but
    // not null, while one holding a string takes a string or null.
    if (current.index() == value.index()) return true;
    const bool isReference =
        std::holds_alternative<std::string>(current) || std::holds_alternative<StringArray>(current) ||
        std::holds_alternative<JavaObjectPtr>(current) || std::holds_alternative<JavaProxyPtr>(current);
    return isReference && std::holds_alternative<std::monostate>(value);
}

}  // namespace

// Writes as the code under test does, with type check and log; SetField is the test's way to
// declare a field and does neither. In a lenient object an undeclared field can be written with
// any type, and stays undeclared.
void FakeJavaObject::Set(const std::string& fieldName, const JavaValue& value) {
    std::lock_guard lock(mutex_);
    if (declared_.contains(fieldName)) {
        // SetField enters a name in declared_ and fields_ together, so at always finds it here.
        if (!FitsField(fields_.at(fieldName), value)) {
            throw JavaException("Field " + fieldName + " of " + className_ + " is not of that type");
        }
    } else if (!lenient_) {
        throw JavaException("No field " + fieldName + " in " + className_);
    }
    // Reached only by accepted writes: one that throws is neither logged nor stored.
    fieldWrites_.push_back({fieldName, value});
    fields_[fieldName] = value;
}

std::vector<FakeJavaObject::FieldWrite> FakeJavaObject::FieldWrites() const {
    std::lock_guard lock(mutex_);
    return fieldWrites_;
}

// Looks at a field without logging a read, so a test's own check does not show up in FieldReads.
// An unknown field gives nullopt, even in a strict object.
std::optional<JavaValue> FakeJavaObject::Field(const std::string& fieldName) const {
    std::lock_guard lock(mutex_);
    auto found = fields_.find(fieldName);
    if (found == fields_.end()) return std::nullopt;
    return found->second;
}

JavaValue FakeJavaObject::Call(const std::string& methodName, const JavaArgs& args) {
    Method method;
    {
        std::lock_guard lock(mutex_);
        auto found = methods_.find(methodName);
        if (found == methods_.end()) {
            if (lenient_) return {};
            throw JavaException("No method " + methodName + " in " + className_);
        }
        // Copied so that it can run without the lock: the method may then read or set fields of
        // this same object, or even replace itself, while it runs.
        method = found->second;
    }
    return method(args);
}

void FakeJavaObject::SetField(const std::string& fieldName, JavaValue value) {
    std::lock_guard lock(mutex_);
    declared_.insert(fieldName);
    fields_[fieldName] = std::move(value);
}

JavaValue FakeJavaArrayList::Get(const std::string& fieldName) const {
    throw JavaException("No field " + fieldName + " in " + ClassName());
}

// Knows add, size and get, each only with the argument count shown; "get" with two arguments ends
// in the exception at the bottom. The lock can be held throughout because no scripted code runs
// here.
JavaValue FakeJavaArrayList::Call(const std::string& methodName, const JavaArgs& args) {
    std::lock_guard lock(mutex_);
    if (methodName == "add" && args.size() == 1) {
        elements_.push_back(args[0]);
        return true;
    }
    if (methodName == "size" && args.empty()) return static_cast<std::int32_t>(elements_.size());
    if (methodName == "get" && args.size() == 1) {
        const auto index = As<std::int32_t>(args[0]);
        // The sign is checked before the cast, which would turn -1 into a huge index. With 3
        // elements, 2 gives the last one and 3 throws.
        if (index < 0 || static_cast<std::size_t>(index) >= elements_.size()) {
            throw JavaException("Index " + std::to_string(index) + " out of bounds for length " +
                                std::to_string(elements_.size()));
        }
        return elements_[static_cast<std::size_t>(index)];
    }
    throw JavaException("No method " + methodName + " in " + ClassName());
}

void FakeJavaArrayList::Set(const std::string& fieldName, const JavaValue&) {
    throw JavaException("No field " + fieldName + " in " + ClassName());
}

std::vector<JavaValue> FakeJavaArrayList::Elements() const {
    std::lock_guard lock(mutex_);
    return elements_;
}

// Replaces an earlier method of that name; a call already running keeps the copy it took.
void FakeJavaObject::SetMethod(const std::string& methodName, Method method) {
    std::lock_guard lock(mutex_);
    methods_[methodName] = std::move(method);
}

std::vector<std::string> FakeJavaObject::FieldReads() const {
    std::lock_guard lock(mutex_);
    return fieldReads_;
}

// One handler serves all static methods of the class and receives the method name as its first
// argument. Defining the class again replaces it.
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

// Applies to attaches from now on; threads already attached stay so.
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

// Takes no lock itself: the caller must hold mutex_, which also keeps the log in the order of the
// calls. The thread noted is the calling one, which the attach and detach counts rely on.
void FakeJavaBridge::Record(CallKind kind, std::string className, std::string methodName, JavaArgs args) {
    calls_.push_back(
        {kind, std::move(className), std::move(methodName), std::move(args), std::this_thread::get_id()});
}

JavaValue FakeJavaBridge::CallStatic(const std::string& className, const std::string& methodName,
                                     const JavaArgs& args) {
    StaticMethod handler;
    {
        std::lock_guard lock(mutex_);
        // Logged before the class is looked up, so a call to an unknown class can be found in
        // Calls even though it throws.
        Record(CallKind::Static, className, methodName, args);
        auto found = statics_.find(className);
        if (found == statics_.end()) {
            if (lenient_) return {};
            throw JavaException("No class " + className);
        }
        handler = found->second;
    }
    return handler(methodName, args);
}

// Chooses the constructor in order: a defined one, the built-in array list, then a plain object if
// lenient. A test can therefore replace the array list, and a strict bridge still offers it.
JavaObjectPtr FakeJavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    Constructor constructor;
    {
        std::lock_guard lock(mutex_);
        Record(CallKind::New, className, {}, args);
        auto found = constructors_.find(className);
        if (found != constructors_.end()) {
            constructor = found->second;
        } else if (className == JavaArrayListClass) {
            constructor = [](const JavaArgs&) -> JavaObjectPtr {
                return std::make_shared<FakeJavaArrayList>();
            };
        } else if (lenient_) {
            constructor = [className](const JavaArgs&) -> JavaObjectPtr {
                return std::make_shared<FakeJavaObject>(className, true);
            };
        } else {
            throw JavaException("No class " + className);
        }
    }
    // Runs without the lock, so a constructor may use the bridge itself. Objects it creates that
    // way are entered in created_ before this one.
    JavaObjectPtr created = constructor(args);
    std::lock_guard lock(mutex_);
    // A constructor may answer null; leaving that out lets CreatedObjects ask each entry for its
    // class name. The list also keeps the created objects alive.
    if (created != nullptr) created_.push_back(created);
    return created;
}

std::vector<JavaObjectPtr> FakeJavaBridge::CreatedObjects(const std::string& className) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaObjectPtr> matching;
    for (const auto& object : created_) {
        if (object->ClassName() == className) matching.push_back(object);
    }
    return matching;
}

void FakeJavaBridge::SetLenient(bool lenient) {
    std::lock_guard lock(mutex_);
    lenient_ = lenient;
}

// Calls the proxy from a real second thread, as a Java callback would arrive, and waits for it. A
// proxy that itself waits for the calling thread would therefore never finish.
JavaValue FakeJavaBridge::InvokeProxyOnJavaThread(const JavaProxyPtr& proxy, const std::string& methodName,
                                                  const JavaArgs& args) {
    if (proxy == nullptr) throw JavaException("Java called a method on null");
    JavaValue answer;
    std::exception_ptr failure;
    std::thread javaThread([&] {
        MarkJavaThread(std::this_thread::get_id());
        try {
            answer = proxy->Invoke(methodName, args);
        } catch (...) {
            // An exception that leaves a thread's function ends the program, so it is carried over
            // and thrown again in the caller.
            failure = std::current_exception();
        }
        // Reached after success and failure alike. Thread ids can be reused, so a mark left behind
        // could make a later thread look attached.
        UnmarkJavaThread(std::this_thread::get_id());
    });
    // The thread writes to this function's locals, so they may be read, or go out of scope, only
    // after the join.
    javaThread.join();
    if (failure) std::rethrow_exception(failure);
    return answer;
}

JavaObjectPtr FakeJavaBridge::CurrentActivity() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Activity, {}, {}, {});
    return activity_;
}

int FakeJavaBridge::AttachCurrentThread() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Attach, {}, {}, {});
    // Only a successful attach counts, and attaches nest: two of them need two detaches.
    if (attachResult_ == JavaAttachOk) ++attached_[std::this_thread::get_id()];
    return attachResult_;
}

void FakeJavaBridge::DetachCurrentThread() {
    std::lock_guard lock(mutex_);
    Record(CallKind::Detach, {}, {}, {});
    auto found = attached_.find(std::this_thread::get_id());
    // A detach without an attach is logged but changes nothing. After two attaches, the first
    // detach leaves 1 and the thread attached; the second reaches 0 and removes it.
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

// Counts attach calls, failed ones included: after one failed attach this gives 1, though that
// attach did not make the thread attached.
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

// A thread marked as Java's own counts as attached without any attach call, and a detach does not
// change that.
bool FakeJavaBridge::IsAttached(std::thread::id thread) const {
    std::lock_guard lock(mutex_);
    return javaThreads_.contains(thread) || attached_.contains(thread);
}

}  // namespace Platform::Java
