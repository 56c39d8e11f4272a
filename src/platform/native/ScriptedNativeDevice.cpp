/*
 * Keeps a table of entry points by name and runs each call through it. An entry point's trampoline
 * finds the current device with BoundDevice, logs the call with Record, then runs the handler that
 * HandlerOf returns. A handler with a later answer passes it to Answer, which runs, queues, posts,
 * threads or drops it. One non-recursive mutex guards the tables, so handlers, answers and joins
 * run only while it is free.
 */
#include "platform/native/ScriptedNativeDevice.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/util/Exceptions.h"

namespace Platform::Native {

ScriptedNativeDevice::~ScriptedNativeDevice() {
    // Workers are joined first because their answers may still use this device, and destroying a
    // joinable std::thread would end the program.
    JoinWorkers();
    if (&NativeLibraries::CurrentDevice() == this) NativeLibraries::SetDevice(nullptr);
}

NativeProc ScriptedNativeDevice::FindEntryPoint(std::string_view library, std::string_view entryPoint) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(entryPoint);
    // The name alone is the key, so a name defined for another library is found here but counts as
    // missing.
    if (found == entries_.end() || found->second.library != library) return nullptr;
    return found->second.proc;
}

void ScriptedNativeDevice::DefineProc(std::string_view library, std::string_view entryPoint, NativeProc proc,
                                      std::any handler) {
    std::lock_guard lock(mutex_);
    // Answer modes live in their own map, so redefining or undefining an entry point keeps its
    // mode.
    entries_.insert_or_assign(std::string(entryPoint), Entry{std::string(library), proc, std::move(handler)});
}

void ScriptedNativeDevice::Undefine(std::string_view library, std::string_view entryPoint) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(entryPoint);
    if (found != entries_.end() && found->second.library == library) entries_.erase(found);
}

void ScriptedNativeDevice::SetAnswerMode(std::string_view entryPoint, AnswerMode mode) {
    std::lock_guard lock(mutex_);
    modes_.insert_or_assign(std::string(entryPoint), mode);
}

void ScriptedNativeDevice::SetDefaultAnswerMode(AnswerMode mode) {
    std::lock_guard lock(mutex_);
    defaultMode_ = mode;
}

AnswerMode ScriptedNativeDevice::AnswerModeOf(std::string_view entryPoint) const {
    std::lock_guard lock(mutex_);
    auto found = modes_.find(entryPoint);
    return found != modes_.end() ? found->second : defaultMode_;
}

void ScriptedNativeDevice::Answer(std::string_view entryPoint, std::function<void()> answer) {
    // AnswerModeOf releases the lock before the switch, so an answer run at once may call back
    // into the device without deadlock.
    switch (AnswerModeOf(entryPoint)) {
        case AnswerMode::Now:
            answer();
            return;
        case AnswerMode::Held: {
            std::lock_guard lock(mutex_);
            held_.push_back(std::move(answer));
            return;
        }
        case AnswerMode::NextFrame:
            Engine::Current().MainContext()->Post([answer = std::move(answer)] { answer(); });
            return;
        case AnswerMode::WorkerThread: {
            std::lock_guard lock(mutex_);
            workers_.emplace_back([answer = std::move(answer)] { answer(); });
            return;
        }
        case AnswerMode::Never:
            return;
    }
}

void ScriptedNativeDevice::ReleaseHeld() {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(mutex_);
            if (held_.empty()) return;
            // Each answer is taken out under the lock but run outside it, so it may hold another.
            // With A and B held, and A holding C while it runs, the order is A, B, C.
            next = std::move(held_.front());
            held_.erase(held_.begin());
        }
        next();
    }
}

std::size_t ScriptedNativeDevice::HeldCount() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

void ScriptedNativeDevice::JoinWorkers() {
    for (;;) {
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            if (workers_.empty()) return;
            // Swapping the list out frees the lock while joining, since a worker may need it to
            // finish; the loop then picks up workers started meanwhile.
            workers.swap(workers_);
        }
        for (auto& worker : workers) worker.join();
    }
}

std::vector<NativeCall> ScriptedNativeDevice::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<NativeCall> ScriptedNativeDevice::CallsOf(std::string_view entryPoint) const {
    std::lock_guard lock(mutex_);
    std::vector<NativeCall> calls;
    for (const auto& call : calls_) {
        if (call.entryPoint == entryPoint) calls.push_back(call);
    }
    return calls;
}

std::size_t ScriptedNativeDevice::CallCount(std::string_view entryPoint) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count_if(
        calls_.begin(), calls_.end(), [&](const NativeCall& call) { return call.entryPoint == entryPoint; }));
}

void ScriptedNativeDevice::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string ScriptedNativeDevice::ArgumentText(const char* text) { return text != nullptr ? text : "(null)"; }

std::string ScriptedNativeDevice::ArgumentText(const void* pointer) {
    // The address is left out, so recorded calls can compare equal from run to run.
    return pointer != nullptr ? "<pointer>" : "<null>";
}

ScriptedNativeDevice& ScriptedNativeDevice::BoundDevice(std::string_view entryPoint) {
    // The C functions carry no object, so the device is found through the global binding; the
    // pointer cast gives null for another device type.
    auto* device = dynamic_cast<ScriptedNativeDevice*>(&NativeLibraries::CurrentDevice());
    if (device == nullptr) {
        throw InvalidOperationException("Scripted native entry point '" + std::string(entryPoint) +
                                        "' called while no scripted device is bound.");
    }
    return *device;
}

void ScriptedNativeDevice::Record(std::string_view entryPoint, std::vector<std::string> arguments) {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(entryPoint);
    // A name undefined between its lookup and the call is still logged, with an empty library.
    calls_.push_back(NativeCall{found != entries_.end() ? found->second.library : std::string(),
                                std::string(entryPoint), std::move(arguments)});
}

std::any ScriptedNativeDevice::HandlerOf(std::string_view entryPoint) const {
    std::lock_guard lock(mutex_);
    auto found = entries_.find(entryPoint);
    if (found == entries_.end()) {
        throw InvalidOperationException("Scripted native entry point '" + std::string(entryPoint) +
                                        "' is no longer defined.");
    }
    // A copy goes out, so the handler can run without the lock even if its entry is replaced or
    // removed meanwhile.
    return found->second.handler;
}

}  // namespace Platform::Native
