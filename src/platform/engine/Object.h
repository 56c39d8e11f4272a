#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Engine;

// Shared between an engine object and every handle to it. The engine clears
// `object` when the object is destroyed; handles read it to learn whether the
// object still exists. The block outlives the object as long as a handle holds it.
struct ObjectLife {
    std::atomic<class Object*> object{nullptr};
};

// Root of everything the engine owns: scene nodes, components and assets.
// The engine owns each object; everyone else holds a Handle, which reads as
// null once the object is destroyed, or a raw pointer only within one frame.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Object(Object&&) = delete;
    Object& operator=(Object&&) = delete;
    virtual ~Object();

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Unique over the whole process, never reused.
    [[nodiscard]] std::uint64_t InstanceId() const noexcept { return instanceId_; }

    // False once the engine has destroyed the object (a Destroy still pending
    // at the end of the frame leaves it alive until then).
    [[nodiscard]] bool IsAlive() const noexcept {
        return life_->object.load(std::memory_order_acquire) != nullptr;
    }

    // True from a Destroy call until the destruction has been carried out.
    [[nodiscard]] bool IsDestroyRequested() const noexcept { return destroyRequested_; }

    [[nodiscard]] const std::shared_ptr<ObjectLife>& Life() const noexcept { return life_; }

    // Destruction is deferred to the end of the current frame (or of the next
    // frame when called between frames). Null and already destroyed objects
    // are ignored.
    static void Destroy(Object* object);
    // Destroys at once: hooks run now, memory is released at the end of the frame.
    static void DestroyImmediate(Object* object);
    // Moves a root scene node (or the root of the given node) into the scene
    // that survives scene loads. Assets survive scene loads anyway.
    static void DontDestroyOnLoad(Object* object);

protected:
    explicit Object(std::string name);

private:
    friend class Engine;
    // Called by the engine when the object is destroyed, before the hooks of
    // its subclasses have been called. Marks the life block.
    void MarkDestroyed() noexcept { life_->object.store(nullptr, std::memory_order_release); }

    std::shared_ptr<ObjectLife> life_;
    std::string name_;
    std::uint64_t instanceId_;
    bool destroyRequested_ = false;
};

// A weak, thread-safe reference to an engine object. Reads as null once the
// object is destroyed; never dangles. T may be any type the object is (an
// interface it implements included): the typed pointer is kept beside the
// life block and only handed out while the object lives.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(U* object) {
        if (object != nullptr) {
            const Object* base = AsObject(object);
            if (base != nullptr && base->IsAlive()) {
                life_ = base->Life();
                pointer_ = object;
            }
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    [[nodiscard]] T* Get() const noexcept {
        if (life_ == nullptr || life_->object.load(std::memory_order_acquire) == nullptr) return nullptr;
        return pointer_;
    }
    T* operator->() const noexcept { return Get(); }
    T& operator*() const noexcept { return *Get(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    void Reset() noexcept {
        life_.reset();
        pointer_ = nullptr;
    }

    // Identity comparison: the same object, whether alive or not.
    friend bool operator==(const Handle& a, const Handle& b) noexcept { return a.life_ == b.life_; }
    friend bool operator==(const Handle& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

private:
    template <class U>
    static const Object* AsObject(U* object) {
        if constexpr (std::is_base_of_v<Object, U>) {
            return object;
        } else {
            return dynamic_cast<const Object*>(object);
        }
    }

    std::shared_ptr<const ObjectLife> life_;
    T* pointer_ = nullptr;
};

}  // namespace Platform
