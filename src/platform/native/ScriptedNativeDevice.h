#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/native/NativeLibrary.h"

namespace Platform::Native {

// When an entry point's later answer (its callback) goes out.
enum class AnswerMode {
    Now,           // inside the call, on the calling thread
    Held,          // when ReleaseHeld is called, on the thread calling it
    NextFrame,     // in the next frame, on the main thread (posted to the engine)
    WorkerThread,  // on a new worker thread, at once
    Never,         // dropped
};

// One call of an entry point, with its arguments as text: integers in
// decimal, strings as their contents ("(null)" for a null pointer), other
// pointers "<pointer>" or "<null>".
struct NativeCall {
    std::string library;
    std::string entryPoint;
    std::vector<std::string> arguments;
    bool operator==(const NativeCall&) const = default;
};

// A device whose entry points are C++ handlers: each defined entry point is a
// C function that records its call and runs its handler. A handler with a
// later answer hands it to Answer, which sends it out by the entry point's
// answer mode. Bind it with NativeLibraries::SetDevice; its entry points
// reach the bound scripted device. Entry point names are unique across the
// libraries (a name defined again replaces the older definition). Calls may come from any thread.
class ScriptedNativeDevice : public INativeDevice {
public:
    ScriptedNativeDevice() = default;
    // Joins the worker threads and unbinds the device when it is bound.
    ~ScriptedNativeDevice() override;
    ScriptedNativeDevice(const ScriptedNativeDevice&) = delete;
    ScriptedNativeDevice& operator=(const ScriptedNativeDevice&) = delete;

    [[nodiscard]] NativeProc FindEntryPoint(std::string_view library, std::string_view entryPoint) override;

    // Defines (or redefines) entry point `Name` of `library` with the C
    // signature R(Args...) run by `handler`.
    template <EntryName Name, class R, class... Args>
    void Define(std::string_view library, std::function<R(Args...)> handler) {
        DefineProc(library, Name.View(), reinterpret_cast<NativeProc>(&Trampoline<Name, R, Args...>::Call),
                   std::any(std::move(handler)));
    }
    // Removes an entry point, so that looking it up fails.
    void Undefine(std::string_view library, std::string_view entryPoint);

    // The answer mode of `entryPoint` (AnswerMode::Now unless set), and the
    // mode of entry points without their own.
    void SetAnswerMode(std::string_view entryPoint, AnswerMode mode);
    void SetDefaultAnswerMode(AnswerMode mode);
    [[nodiscard]] AnswerMode AnswerModeOf(std::string_view entryPoint) const;
    // Sends `answer` out as the answer mode of `entryPoint` says.
    void Answer(std::string_view entryPoint, std::function<void()> answer);
    // Runs the held answers, oldest first (also those held while running).
    void ReleaseHeld();
    [[nodiscard]] std::size_t HeldCount() const;
    // Waits for every worker thread started so far.
    void JoinWorkers();

    [[nodiscard]] std::vector<NativeCall> Calls() const;
    [[nodiscard]] std::vector<NativeCall> CallsOf(std::string_view entryPoint) const;
    [[nodiscard]] std::size_t CallCount(std::string_view entryPoint) const;
    void ClearCalls();

    // An argument's text as Calls shows it.
    [[nodiscard]] static std::string ArgumentText(const char* text);
    [[nodiscard]] static std::string ArgumentText(const void* pointer);
    template <class T>
    [[nodiscard]] static std::string ArgumentText(T value) requires std::is_arithmetic_v<T> {
        if constexpr (std::is_same_v<T, bool>) return value ? "1" : "0";
        return std::to_string(value);
    }
    template <class R, class... A>
    [[nodiscard]] static std::string ArgumentText(R (*function)(A...)) {
        return ArgumentText(reinterpret_cast<const void*>(function));
    }

private:
    template <EntryName Name, class R, class... Args>
    struct Trampoline {
        static R Call(Args... args) {
            ScriptedNativeDevice& device = BoundDevice(Name.View());
            device.Record(Name.View(), {ArgumentText(args)...});
            auto handler = std::any_cast<std::function<R(Args...)>>(device.HandlerOf(Name.View()));
            return handler(args...);
        }
    };

    struct Entry {
        std::string library;
        NativeProc proc = nullptr;
        std::any handler;
    };

    [[nodiscard]] static ScriptedNativeDevice& BoundDevice(std::string_view entryPoint);
    void DefineProc(std::string_view library, std::string_view entryPoint, NativeProc proc, std::any handler);
    void Record(std::string_view entryPoint, std::vector<std::string> arguments);
    [[nodiscard]] std::any HandlerOf(std::string_view entryPoint) const;

    mutable std::mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;  // by entry point name
    std::map<std::string, AnswerMode, std::less<>> modes_;
    AnswerMode defaultMode_ = AnswerMode::Now;
    std::vector<NativeCall> calls_;
    std::vector<std::function<void()>> held_;
    std::vector<std::thread> workers_;
};

}  // namespace Platform::Native
