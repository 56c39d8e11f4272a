#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/runtime/ResourceAssetSingleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/engine/VectorMath.h"
#include "platform/util/EventSource.h"

namespace Platform {
class GameObject;
class Scene;
}  // namespace Platform

// A small object pool: a pool keeps ready-made copies of one template object,
// hands one out on spawn and takes it back on despawn instead of creating and
// destroying objects, grows on demand and, with a maximum, recycles the copy
// that has been in use longest. Copies may carry hook components (IOnPool,
// IOnSpawn, IOnDespawn), told when they enter the pool, are spawned and are
// despawned. Everything runs on the main thread.
namespace Orvex::ZQSimplePool {

class Pool;

// Hooks a copy's components (its own and its descendants') may implement.
class IOnPool {
public:
    virtual ~IOnPool() = default;
    // Once, when the copy is made for its pool.
    virtual void OnPool() = 0;
};
class IOnSpawn {
public:
    virtual ~IOnSpawn() = default;
    // Each time the copy is handed out, after its object is activated.
    virtual void OnSpawn() = 0;
};
class IOnDespawn {
public:
    virtual ~IOnDespawn() = default;
    // Each time the copy is taken back, after its object is deactivated.
    virtual void OnDespawn() = 0;
};

// The pool size settings of a template object.
class PoolSettings final : public Platform::Component {
public:
    std::int32_t poolSize = 1;
    // -1 (or any value up to 0): no maximum.
    std::int32_t maxPoolSize = -1;
};

// The library's settings asset.
class SimplePoolSettings final : public Core::ResourceAssetSingleton<SimplePoolSettings> {
public:
    static constexpr std::int32_t DefaultPoolSize = 3;
    std::int32_t defaultPoolSize = DefaultPoolSize;
    // Pools are expected to hear of every scene unload (SimplePool::OnBeforeSceneUnload).
    bool despawnOnSceneUnload = false;
    // Copies may be destroyed from outside without an error.
    bool allowDestructionOfPooledItems = false;

    void SetDefaultPoolSize(std::int32_t size) noexcept { defaultPoolSize = size; }
    void SetDespawnOnSceneUnload(bool value) noexcept { despawnOnSceneUnload = value; }
};

// Added to every copy a pool makes. Its hook lists are gathered once, when
// the copy is made; components added later are not told.
class PoolMember final : public Platform::Component {
public:
    static constexpr const char* DestroyedWhilePooledFormat =
        "Object {0} been destroyed while is still in the pool, use SimplePool.Despawn or "
        "SimplePool.DestroyPool "
        "instead";

    // Gives the copy back to its pool, or destroys it when it has none.
    void Despawn();

    [[nodiscard]] bool IsFirstSpawn() const noexcept { return isFirstSpawn; }
    [[nodiscard]] bool IsSpawned() const noexcept { return isSpawned; }
    [[nodiscard]] Pool* GetPool() const noexcept { return pool.Get(); }

protected:
    // The copy leaves the registry and its pool; a copy destroyed from
    // outside is an error unless its pool or the settings allow it.
    void OnDestroy() override;

private:
    friend class Pool;

    // Sets the pool and gathers the hook components, then tells the IOnPool ones.
    void Initialize(Pool& owner);
    void Ready();
    void Return();

    Platform::Handle<Pool> pool;
    bool hasPool = false;
    bool isFirstSpawn = true;
    bool isSpawned = false;
    bool destroyInternal = false;
    std::vector<Platform::Handle<Platform::Component>> onPoolComponents;
    std::vector<Platform::Handle<Platform::Component>> onSpawnComponents;
    std::vector<Platform::Handle<Platform::Component>> onDespawnComponents;
};

// The pool of one template object, on its own node.
class Pool final : public Platform::Component {
public:
    static constexpr const char* NameFormat = "{0} Pool - Size: {1} - [{2} -> {3}]";

    // Sets the template (borrowed: the caller keeps it alive while the pool
    // makes copies); a template with PoolSettings replaces `initialQty` by its
    // poolSize and sets the maximum to its maxPoolSize. Makes the copies.
    void Initialize(Platform::GameObject* templateObject, std::int32_t initialQty, bool allowDestroying);
    void AddObjectsToPool(std::int32_t amount);
    // The pool belongs to `scene` from now on (null: persistent).
    void SetScene(Platform::Scene* scene) noexcept { scene_ = Platform::Handle<Platform::Scene>(scene); }

    // Takes a copy: at a world position and rotation; under a parent keeping
    // its local placement (`activeDuration` is not used by the pool); or
    // under an optional parent keeping its world placement, then at the
    // given position and rotation. Each readies the copy and returns it.
    PoolMember* Spawn(const Platform::Vector3& position, const Platform::Quaternion& rotation);
    PoolMember* Spawn(Platform::GameObject* parent, float activeDuration);
    PoolMember* Spawn(Platform::GameObject* parent, std::optional<Platform::Vector3> position,
                      std::optional<Platform::Quaternion> rotation);
    void Despawn(PoolMember& member);
    void DespawnAll();
    // Destroys every copy (as the pool's own destruction) and then the pool's node.
    void Destroy();
    // Despawns the copies in use whose objects lie in `scene`, newest first.
    void OnBeforeSceneUnload(const Platform::Scene* scene);
    // Removes the member from the copies in use, else from the ready ones.
    bool UnregisterMember(PoolMember& member);

    [[nodiscard]] Platform::GameObject* Template() const noexcept { return template_.Get(); }
    // The template's instance id, kept for the registry after the template is gone.
    [[nodiscard]] std::uint64_t TemplateId() const noexcept { return templateId; }
    [[nodiscard]] std::int32_t TotalObjectCount() const noexcept {
        return static_cast<std::int32_t>(inactive.size() + active.size());
    }
    [[nodiscard]] bool Persistent() const noexcept { return !hasScene(); }
    [[nodiscard]] bool AllowDestroying() const noexcept { return allowDestroying; }
    [[nodiscard]] std::int32_t InitialQuantity() const noexcept { return initialQuantity; }
    [[nodiscard]] std::int32_t MaxQuantity() const noexcept { return maxQuantity; }
    [[nodiscard]] std::int32_t CreatedAfterInitialSetup() const noexcept { return createdAfterInitialSetup; }
    [[nodiscard]] std::size_t InactiveCount() const noexcept { return inactive.size(); }
    [[nodiscard]] std::size_t ActiveCount() const noexcept { return active.size(); }
    // The copies in use, oldest first (destroyed ones read as null).
    [[nodiscard]] const std::vector<Platform::Handle<PoolMember>>& ActiveMembers() const noexcept {
        return active;
    }

protected:
    void OnDestroy() override;

private:
    PoolMember* AddObjectToPool();
    PoolMember* GetPoolMember();
    [[nodiscard]] bool hasScene() const noexcept { return scene_.Get() != nullptr; }

    Platform::Handle<Platform::GameObject> template_;
    std::uint64_t templateId = 0;
    std::int32_t initialQuantity = 0;
    std::int32_t maxQuantity = 0;
    std::int32_t nextId = 1;
    std::int32_t createdAfterInitialSetup = 0;
    std::vector<Platform::Handle<PoolMember>> inactive;
    std::vector<Platform::Handle<PoolMember>> active;
    Platform::Handle<Platform::Scene> scene_;
    bool allowDestroying = false;
};

// The process-wide registry of pools and copies. Its node "SimplePool
// Objects" survives scene loads; a new engine (the node gone) initialises it
// again.
class SimplePool {
public:
    static constexpr const char* ParentName = "SimplePool Objects";
    static constexpr std::size_t InitialMemberCapacity = 512;
    static constexpr const char* SceneUnloadWarning =
        "OnBeforeSceneUnload has never been called, call SimplePool.OnBeforeSceneUnload before unloading a "
        "scene or disable <b>despawnOnSceneUnload</b> on the SimplePool preferences (File -> Preferences -> "
        "Simple Pool)";

    SimplePool() = delete;

    // Once per engine: the maps, the node and the quitting subscription.
    static void Initialize();
    // The template's pool, made under the registry's node with the settings'
    // default size when there is none yet.
    static Pool* GetOrCreatePool(Platform::GameObject* templateObject);
    [[nodiscard]] static Pool* FindPool(const Platform::GameObject* templateObject);
    // A copy of the template from its pool (made when missing).
    static Platform::GameObject* Spawn(Platform::GameObject* templateObject,
                                       const Platform::Vector3& position,
                                       const Platform::Quaternion& rotation);
    // Gives a copy back to its pool; an object that is no copy is destroyed.
    static void Despawn(Platform::GameObject* instance);
    // Destroys the template's pool with every copy.
    static void DestroyPool(Platform::GameObject* templateObject);
    // Counts the unload and, when the settings ask for it, despawns the
    // copies in use that lie in the scene.
    static void OnBeforeSceneUnload(const Platform::Scene* scene);

    static void RegisterPoolMember(PoolMember& member);
    static void UnregisterPoolMember(PoolMember& member);
    static void UnregisterPool(Pool& pool);
    static void RegisterPool(Pool& pool, std::uint64_t templateId);

    [[nodiscard]] static bool IsApplicationQuiting() noexcept;
    [[nodiscard]] static Platform::GameObject* Parent();
    [[nodiscard]] static std::size_t RegisteredMemberCount() noexcept;
    [[nodiscard]] static PoolMember* FindMember(const Platform::GameObject* instance);

private:
    static void OnApplicationQuitting();
};

}  // namespace Orvex::ZQSimplePool
