#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform::Native {

// The maker's two native services libraries, by name.
inline constexpr std::string_view ZrServices = "zrservices";
inline constexpr std::string_view ZrPrime = "zrprime";

// An entry point's name as a template argument (a literal), so that each
// scripted entry point gets its own C function.
template <std::size_t N>
struct EntryName {
    constexpr EntryName(const char (&text)[N]) noexcept {  // NOLINT: implicit from a literal
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    [[nodiscard]] constexpr std::string_view View() const noexcept { return {chars, N - 1}; }
    constexpr operator std::string_view() const noexcept { return View(); }  // NOLINT: implicit
    char chars[N] = {};
};

// An entry point as a device hands it out; cast back to its own C signature
// before it is called.
using NativeProc = void (*)();

// An entry point the bound device does not have. The message names both the
// entry point and its library.
class NativeEntryPointNotFound : public std::runtime_error {
public:
    NativeEntryPointNotFound(std::string library, std::string entryPoint);
    [[nodiscard]] const std::string& Library() const noexcept { return library_; }
    [[nodiscard]] const std::string& EntryPoint() const noexcept { return entryPoint_; }

private:
    std::string library_;
    std::string entryPoint_;
};

// Whatever stands for the native libraries: the shared objects of the phone,
// the programs' device without the maker's services, or a test's fake.
class INativeDevice {
public:
    virtual ~INativeDevice() = default;
    // The entry point `entryPoint` of library `library`; null when the device
    // has no such library or no such entry point in it. Any thread.
    [[nodiscard]] virtual NativeProc FindEntryPoint(std::string_view library,
                                                    std::string_view entryPoint) = 0;
};

// The shared objects of the phone: library "zrservices" is the file
// "libzrservices.so" on the loader's search path, opened on its first lookup
// and kept open for the run. A library that cannot be opened has no entry
// points.
class SharedObjectDevice final : public INativeDevice {
public:
    SharedObjectDevice() = default;
    ~SharedObjectDevice() override;
    SharedObjectDevice(const SharedObjectDevice&) = delete;
    SharedObjectDevice& operator=(const SharedObjectDevice&) = delete;

    [[nodiscard]] NativeProc FindEntryPoint(std::string_view library, std::string_view entryPoint) override;

private:
    struct Opened;
    std::mutex mutex_;
    Opened* opened_ = nullptr;  // singly linked, newest first
};

// The process-wide device the entry points are looked up in. Any thread.
class NativeLibraries {
public:
    NativeLibraries() = delete;

    // Binds `device` (null: the phone's shared objects again). The caller
    // keeps it alive while it is bound; entry points looked up before are
    // looked up again on their next call. The binding is undone when an
    // engine is destroyed.
    static void SetDevice(INativeDevice* device) noexcept;
    [[nodiscard]] static INativeDevice& CurrentDevice() noexcept;
    // Counts the bindings; an entry point kept from an older binding is stale.
    [[nodiscard]] static std::uint64_t Binding() noexcept;
    // Looks the entry point up in the bound device; throws
    // NativeEntryPointNotFound when it is not there.
    [[nodiscard]] static NativeProc Resolve(std::string_view library, std::string_view entryPoint);
};

// One C entry point of a native library, looked up by name on its first call
// and kept (until another device is bound). Calls pass straight through;
// a missing entry point throws NativeEntryPointNotFound from the call.
template <class Signature>
class NativeEntryPoint;

template <class R, class... Args>
class NativeEntryPoint<R(Args...)> {
public:
    using Function = R (*)(Args...);

    // Both texts are literals that outlive the entry point.
    constexpr NativeEntryPoint(std::string_view library, std::string_view name) noexcept
        : library_(library), name_(name) {}
    NativeEntryPoint(const NativeEntryPoint&) = delete;
    NativeEntryPoint& operator=(const NativeEntryPoint&) = delete;

    R operator()(Args... args) { return Get()(args...); }

    [[nodiscard]] Function Get() {
        std::lock_guard lock(mutex_);
        const std::uint64_t binding = NativeLibraries::Binding();
        if (function_ == nullptr || binding_ != binding) {
            function_ = reinterpret_cast<Function>(NativeLibraries::Resolve(library_, name_));
            binding_ = binding;
        }
        return function_;
    }
    [[nodiscard]] std::string_view Library() const noexcept { return library_; }
    [[nodiscard]] std::string_view Name() const noexcept { return name_; }

private:
    std::string_view library_;
    std::string_view name_;
    std::mutex mutex_;
    Function function_ = nullptr;
    std::uint64_t binding_ = 0;
};

}  // namespace Platform::Native
