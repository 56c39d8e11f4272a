#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The engine's Java interop as native code sees it: static calls into Java
// classes, new Java objects, objects with named fields and methods, proxies
// that let Java call native implementations of a Java interface, the current
// activity, and attaching native threads to the Java VM. On this desktop build
// no Java VM exists; tests install a recording fake that plays the Java side.
namespace Platform::Java {

class JavaObject;
class JavaProxy;
using JavaObjectPtr = std::shared_ptr<JavaObject>;
using JavaProxyPtr = std::shared_ptr<JavaProxy>;
using StringArray = std::vector<std::string>;

// A value crossing the boundary: Java null (monostate), boolean, int, double,
// String, String[], an object, a proxy handed to Java, long, or float. The
// alternative held is the Java type: a field set with an int is an int field.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, double, std::string, StringArray,
                               JavaObjectPtr, JavaProxyPtr, std::int64_t, float>;
using JavaArgs = std::vector<JavaValue>;

// A Java call that failed: a missing class, method or field, a value of
// another type than asked for, or an exception thrown in Java.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value as T; throws JavaException when it holds another type. A Java
// null read as an object or proxy gives null.
template <class T>
[[nodiscard]] T As(const JavaValue& value) {
    if constexpr (std::is_same_v<T, JavaObjectPtr> || std::is_same_v<T, JavaProxyPtr>) {
        if (std::holds_alternative<std::monostate>(value)) return nullptr;
    }
    if (const T* held = std::get_if<T>(&value)) return *held;
    throw JavaException("Java value of another type than asked for");
}

// A handle of a Java object. Any thread that is attached to the VM.
class JavaObject {
public:
    JavaObject() = default;
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    virtual ~JavaObject() = default;

    [[nodiscard]] virtual std::string ClassName() const = 0;
    // Reads an instance field by name; throws JavaException when there is none.
    [[nodiscard]] virtual JavaValue Get(const std::string& fieldName) const = 0;
    // Calls an instance method; throws JavaException when there is none.
    virtual JavaValue Call(const std::string& methodName, const JavaArgs& args) = 0;
    // Sets a public instance field by name to a value of the field's Java
    // type; throws JavaException when there is no such field or it has
    // another type.
    virtual void Set(const std::string& fieldName, const JavaValue& value) = 0;

    template <class T>
    [[nodiscard]] T Get(const std::string& fieldName) const {
        return As<T>(Get(fieldName));
    }
};

// A native implementation of a Java interface. Handed to Java as an argument;
// Java calls Invoke on whichever Java thread calls the interface's method, so
// implementations are thread-safe. Java keeps the proxy alive while it holds it.
class JavaProxy {
public:
    explicit JavaProxy(std::string javaInterface) : javaInterface_(std::move(javaInterface)) {}
    JavaProxy(const JavaProxy&) = delete;
    JavaProxy& operator=(const JavaProxy&) = delete;
    virtual ~JavaProxy() = default;

    // The fully qualified name of the Java interface implemented.
    [[nodiscard]] const std::string& JavaInterface() const noexcept { return javaInterface_; }
    // One call of an interface method; the answer goes back to Java (null for
    // a void method). A method the proxy does not implement throws JavaException.
    virtual JavaValue Invoke(const std::string& methodName, const JavaArgs& args) = 0;

private:
    std::string javaInterface_;
};

// The Java list class native code fills to hand lists of objects to Java:
// created with no arguments, filled with "add" (one object; answers true).
inline constexpr const char* JavaArrayListClass = "java.util.ArrayList";

// JNI's success code of AttachCurrentThread.
inline constexpr int JavaAttachOk = 0;

// The Java VM. Calls are made on threads attached to it: the main thread is;
// a native thread attaches itself first (AttachCurrentThread) and detaches
// before it ends. Java's own threads are attached already.
class IJavaBridge {
public:
    virtual ~IJavaBridge() = default;

    // Calls a static method of a class; throws JavaException on failure.
    virtual JavaValue CallStatic(const std::string& className, const std::string& methodName,
                                 const JavaArgs& args) = 0;
    // Creates an object of a class with the constructor taking `args`.
    virtual JavaObjectPtr NewObject(const std::string& className, const JavaArgs& args) = 0;
    // The activity the application runs in: the static field
    // "currentActivity" of the engine's Java player class. Null when none.
    [[nodiscard]] virtual JavaObjectPtr CurrentActivity() = 0;
    // Attaches the calling thread to the VM; answers JNI's code, JavaAttachOk
    // on success (also when the thread was attached already).
    virtual int AttachCurrentThread() = 0;
    // Detaches the calling thread; only after an attach that answered JavaAttachOk.
    virtual void DetachCurrentThread() = 0;
};

// The VM of a device without Java, such as this desktop build: every static
// call answers null, no object is created, there is no activity, and attaching
// succeeds without effect.
class UnavailableJavaBridge final : public IJavaBridge {
public:
    JavaValue CallStatic(const std::string&, const std::string&, const JavaArgs&) override { return {}; }
    JavaObjectPtr NewObject(const std::string&, const JavaArgs&) override { return nullptr; }
    [[nodiscard]] JavaObjectPtr CurrentActivity() override { return nullptr; }
    int AttachCurrentThread() override { return JavaAttachOk; }
    void DetachCurrentThread() override {}
};

// The process-wide VM.
class JavaInterop {
public:
    JavaInterop() = delete;

    // The installed bridge, else the device's own (UnavailableJavaBridge). Any thread.
    [[nodiscard]] static IJavaBridge& Current();
    // Installs `bridge` (null: the device's own again). The caller keeps it
    // alive while it is installed; it is uninstalled when an engine is
    // destroyed. Main thread, before anything uses the VM.
    static void SetCurrent(IJavaBridge* bridge) noexcept;
};

}  // namespace Platform::Java
