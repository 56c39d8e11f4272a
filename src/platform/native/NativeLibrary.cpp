/*
 * Resolves native entry points by name through the bound device, or through a static device over
 * dlopen when none is bound. Each binding raises a counter, which NativeEntryPoint compares with
 * the one it stored to decide whether to look its function up again.
 */
#include "platform/native/NativeLibrary.h"

#include <dlfcn.h>

#include <atomic>

#include "platform/engine/Engine.h"

namespace Platform::Native {

NativeEntryPointNotFound::NativeEntryPointNotFound(std::string library, std::string entryPoint)
    : std::runtime_error("Native entry point '" + entryPoint + "' was not found in library '" + library +
                         "'."),
      library_(std::move(library)),
      entryPoint_(std::move(entryPoint)) {}

struct SharedObjectDevice::Opened {
    std::string library;
    void* handle = nullptr;  // null: the library could not be opened
    Opened* next = nullptr;
};

SharedObjectDevice::~SharedObjectDevice() {
    for (Opened* opened = opened_; opened != nullptr;) {
        Opened* next = opened->next;
        if (opened->handle != nullptr) dlclose(opened->handle);
        delete opened;
        opened = next;
    }
}

NativeProc SharedObjectDevice::FindEntryPoint(std::string_view library, std::string_view entryPoint) {
    std::lock_guard lock(mutex_);
    Opened* found = nullptr;
    for (Opened* opened = opened_; opened != nullptr; opened = opened->next) {
        if (opened->library == library) {
            found = opened;
            break;
        }
    }
    if (found == nullptr) {
        const std::string file = "lib" + std::string(library) + ".so";
        // A failed dlopen is stored too, with a null handle, so later lookups of that library
        // return null without trying again. RTLD_NOW makes unresolved symbols fail here instead of
        // at a later call.
        found = new Opened{std::string(library), dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL), opened_};
        opened_ = found;
    }
    if (found->handle == nullptr) return nullptr;
    // dlsym needs a null-terminated name, which a string_view does not promise.
    const std::string symbol(entryPoint);
    return reinterpret_cast<NativeProc>(dlsym(found->handle, symbol.c_str()));
}

namespace {

std::atomic<INativeDevice*> boundDevice{nullptr};
// Starts at 1 while a new NativeEntryPoint holds 0, so its stored binding never matches before the
// first lookup.
std::atomic<std::uint64_t> bindingCount{1};

SharedObjectDevice& PhoneDevice() {
    static SharedObjectDevice device;
    return device;
}

const bool teardownRegistered = [] {
    Engine::RegisterTeardownHook([] { NativeLibraries::SetDevice(nullptr); });
    return true;
}();

}  // namespace

void NativeLibraries::SetDevice(INativeDevice* device) noexcept {
    (void)teardownRegistered;
    boundDevice.store(device);
    // Raised after the device is stored: a caller that sees the new count also finds the new
    // device. In the reverse order it could keep the old device's function under the new count.
    bindingCount.fetch_add(1);
}

INativeDevice& NativeLibraries::CurrentDevice() noexcept {
    INativeDevice* device = boundDevice.load();
    return device != nullptr ? *device : PhoneDevice();
}

std::uint64_t NativeLibraries::Binding() noexcept { return bindingCount.load(); }

NativeProc NativeLibraries::Resolve(std::string_view library, std::string_view entryPoint) {
    NativeProc proc = CurrentDevice().FindEntryPoint(library, entryPoint);
    if (proc == nullptr) throw NativeEntryPointNotFound(std::string(library), std::string(entryPoint));
    return proc;
}

}  // namespace Platform::Native
