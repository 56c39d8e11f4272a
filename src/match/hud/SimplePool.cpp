/*
 * Reuses copies of template objects instead of creating and destroying one for each use. A spawn
 * finds or builds the template's pool, takes a member from its inactive list, places it and wakes
 * it; a despawn switches it off, returns it to the pool's node and queues it for reuse. One
 * registry, shared by the whole process, maps template ids to pools and instance ids to members,
 * and both remove themselves from it when destroyed. Handles are weak, so a list or map entry may
 * have died and is checked before use.
 */
#include "match/hud/SimplePool.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/log/Log.h"

namespace Orvex::ZQSimplePool {

namespace {

// Instance ids here are those of the members' nodes, not of their PoolMember components. The
// parent node carries the pools made by GetOrCreatePool, and its loss makes Initialize start over.
struct Registry {
    Platform::Handle<Platform::GameObject> parent;
    std::unordered_map<std::uint64_t, Platform::Handle<Pool>> templateIdToPool;
    std::unordered_map<std::uint64_t, Platform::Handle<PoolMember>> instanceToPoolMember;
    bool initialized = false;
    bool isApplicationQuiting = false;
    std::int32_t sceneUnloadCount = 0;
    Platform::Subscription quitting;
};

Registry& State() {
    // Built on first use, so callers do not depend on the order in which static objects are
    // initialized.
    static Registry registry;
    return registry;
}

// Replaces the list with the components that implement Hook. The handles refer to the component
// and not to the hook interface, so a component destroyed later reads as null.
template <class Hook>
void Gather(Platform::GameObject& root, std::vector<Platform::Handle<Platform::Component>>& into) {
    into.clear();
    for (Platform::Component* component : root.GetComponentsInChildren<Platform::Component>(true)) {
        if (dynamic_cast<Hook*>(component) != nullptr) into.emplace_back(component);
    }
}

template <class Hook, class Call>
void Tell(const std::vector<Platform::Handle<Platform::Component>>& components, Call call) {
    for (const auto& handle : components) {
        // A destroyed component gives null, which the cast passes on, so it is skipped.
        if (auto* hook = dynamic_cast<Hook*>(handle.Get())) call(*hook);
    }
}

// The first live member of `list` equal to `member`, erased; false when absent.
bool Remove(std::vector<Platform::Handle<PoolMember>>& list, const PoolMember& member) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.Get() == &member; });
    if (it == list.end()) return false;
    // Erasing keeps the order of the rest; GetPoolMember relies on it to find the oldest member at
    // the front.
    list.erase(it);
    return true;
}

std::string PoolName(const std::string& templateName, std::int32_t nextId, std::int32_t initial,
                     std::int32_t created) {
    // For a template "Shot" with 5 copies made, 4 initial and 1 later, this gives "Shot Pool -
    // Size: 5 - [4 -> 1]".
    return templateName + " Pool - Size: " + std::to_string(nextId) + " - [" + std::to_string(initial) +
           " -> " + std::to_string(created) + "]";
}

}  // namespace

// ---- PoolMember ---------------------------------------------------------

void PoolMember::Initialize(Pool& owner) {
    pool = Platform::Handle<Pool>(&owner);
    // Stays true after the pool has died, when the handle already gives null.
    hasPool = true;
    Platform::GameObject& root = *GetGameObject();
    // The hooks are gathered once, so a component added to the copy later is not told of spawns or
    // despawns.
    Gather<IOnPool>(root, onPoolComponents);
    Gather<IOnSpawn>(root, onSpawnComponents);
    Gather<IOnDespawn>(root, onDespawnComponents);
    Tell<IOnPool>(onPoolComponents, [](IOnPool& hook) { hook.OnPool(); });
}

void PoolMember::Ready() {
    // Activated first, so that OnSpawn hooks run on an active object.
    GetGameObject()->SetActive(true);
    isSpawned = true;
    Tell<IOnSpawn>(onSpawnComponents, [](IOnSpawn& hook) { hook.OnSpawn(); });
}

void PoolMember::Return() {
    // The hooks run while isSpawned is still true, though Pool::Despawn has already switched the
    // node off and moved it back.
    Tell<IOnDespawn>(onDespawnComponents, [](IOnDespawn& hook) { hook.OnDespawn(); });
    isFirstSpawn = false;
    isSpawned = false;
}

void PoolMember::Despawn() {
    // A member that has outlived its pool has nowhere to return to, so its node is destroyed.
    if (Pool* owner = pool.Get()) {
        owner->Despawn(*this);
        return;
    }
    Platform::Object::Destroy(GetGameObject());
}

void PoolMember::OnDestroy() {
    // While the application quits, objects are torn down anyway, so nothing is unregistered or
    // reported.
    if (SimplePool::IsApplicationQuiting()) return;
    // Done before the checks below, so the member leaves the registry and its pool's lists whether
    // or not an error is logged.
    SimplePool::UnregisterPoolMember(*this);
    Pool* owner = pool.Get();
    // destroyInternal marks a destruction ordered by the pool itself, which is no error.
    if (destroyInternal || !hasPool || owner == nullptr) return;
    const SimplePoolSettings* settings = SimplePoolSettings::Instance();
    const bool settingsAllow = settings != nullptr && settings->allowDestructionOfPooledItems;
    if (owner->AllowDestroying() || !owner->Persistent() || settingsAllow) return;
    Platform::Log::Error("Object " + GetGameObject()->Name() +
                         " been destroyed while is still in the pool, use SimplePool.Despawn or "
                         "SimplePool.DestroyPool instead");
}

// ---- Pool ---------------------------------------------------------------

void Pool::Initialize(Platform::GameObject* templateObject, std::int32_t initialQty,
                      bool allowDestroyingCopies) {
    template_ = Platform::Handle<Platform::GameObject>(templateObject);
    templateId = templateObject != nullptr ? templateObject->InstanceId() : 0;
    allowDestroying = allowDestroyingCopies;
    if (templateObject != nullptr) {
        // The template's own settings override the size passed in and also bring the upper limit.
        if (const auto* settings = templateObject->GetComponent<PoolSettings>()) {
            initialQty = settings->poolSize;
            maxQuantity = settings->maxPoolSize;
        }
    }
    initialQuantity = initialQty;
    // A negative size would turn into a huge unsigned number in reserve, so it is clamped to 0;
    // the loop in AddObjectsToPool then makes no copies either.
    const auto capacity = static_cast<std::size_t>(std::max(initialQuantity, 0));
    inactive.reserve(capacity);
    active.reserve(capacity);
    AddObjectsToPool(initialQuantity);
}

void Pool::AddObjectsToPool(std::int32_t amount) {
    for (std::int32_t i = 0; i < amount; ++i) AddObjectToPool();
}

PoolMember* Pool::AddObjectToPool() {
    Platform::GameObject* original = template_.Get();
    if (original == nullptr) return nullptr;
    Platform::GameObject* copy = Platform::Prefab::Instantiate(original, GetGameObject());
    // Added while the copy is awake, so that its destruction is always heard.
    auto* member = copy->AddComponent<PoolMember>();
    copy->SetActive(false);
    // The copy takes the number before the increment and the pool's name the one after: the first
    // copy is "(0)" in a pool of size 1. The number counts copies made, not copies alive.
    copy->SetName(original->Name() + " (" + std::to_string(nextId) + ")");
    ++nextId;
    GetGameObject()->SetName(PoolName(original->Name(), nextId, initialQuantity, createdAfterInitialSetup));
    // OnPool hooks run in here, before the member is registered or can be handed out.
    member->Initialize(*this);
    SimplePool::RegisterPoolMember(*member);
    inactive.emplace_back(member);
    return member;
}

// Takes the member that has waited longest. Each pass that does not return either removes a dead
// or recycled entry or adds a copy, and null is returned when a new copy is needed but the
// template is gone.
PoolMember* Pool::GetPoolMember() {
    while (true) {
        if (inactive.empty()) {
            // A limit of 0 or less means no limit. With a limit of 3 and all 3 in use, the oldest
            // is despawned, lands in the empty inactive list and is handed out again below.
            if (maxQuantity > 0 && TotalObjectCount() >= maxQuantity && !active.empty()) {
                Platform::Handle<PoolMember> oldest = active.front();
                if (PoolMember* member = oldest.Get()) {
                    member->Despawn();
                } else {
                    active.erase(active.begin());
                }
            } else {
                // Raised before the copy is made, because AddObjectToPool writes this count into
                // the pool's name.
                ++createdAfterInitialSetup;
                if (AddObjectToPool() == nullptr) return nullptr;
            }
        }
        if (inactive.empty()) continue;
        Platform::Handle<PoolMember> next = inactive.front();
        inactive.erase(inactive.begin());
        PoolMember* member = next.Get();
        // A member already marked for destruction can still be reached through its handle; it has
        // left the list above and is not handed out.
        if (member == nullptr || member->IsDestroyRequested()) continue;
        active.push_back(next);
        return member;
    }
}

PoolMember* Pool::Spawn(const Platform::Vector3& position, const Platform::Quaternion& rotation) {
    PoolMember* member = GetPoolMember();
    if (member == nullptr) return nullptr;
    Platform::GameObject* node = member->GetGameObject();
    // Placed before Ready, so the object does not become active at its old position and OnSpawn
    // hooks see the new one.
    node->SetWorldPosition(position);
    node->SetWorldRotation(rotation);
    member->Ready();
    return member;
}

PoolMember* Pool::Spawn(Platform::GameObject* parent, float activeDuration) {
    (void)activeDuration;
    PoolMember* member = GetPoolMember();
    if (member == nullptr) return nullptr;
    member->GetGameObject()->SetParent(parent, false);
    member->Ready();
    return member;
}

PoolMember* Pool::Spawn(Platform::GameObject* parent, std::optional<Platform::Vector3> position,
                        std::optional<Platform::Quaternion> rotation) {
    PoolMember* member = GetPoolMember();
    if (member == nullptr) return nullptr;
    Platform::GameObject* node = member->GetGameObject();
    // Without a parent the node stays under the pool. World position and rotation follow the
    // parent change, so they hold whatever the parent's transform is.
    if (parent != nullptr) node->SetParent(parent, true);
    if (position) node->SetWorldPosition(*position);
    if (rotation) node->SetWorldRotation(*rotation);
    member->Ready();
    return member;
}

// The member must belong to this pool and be in use, because it joins the inactive list without a
// check. It goes to the back, so the others waiting are reused first.
void Pool::Despawn(PoolMember& member) {
    Platform::GameObject* node = member.GetGameObject();
    node->SetActive(false);
    node->SetParent(GetGameObject(), false);
    member.Return();
    Remove(active, member);
    inactive.emplace_back(&member);
}

void Pool::DespawnAll() {
    // A copy is walked, because Despawn erases from the active list.
    const auto inUse = active;
    for (const auto& handle : inUse) {
        if (PoolMember* member = handle.Get()) Despawn(*member);
    }
    // Members that died while in use were skipped above; their empty handles are cleared here.
    active.erase(
        std::remove_if(active.begin(), active.end(), [](const auto& h) { return h.Get() == nullptr; }),
        active.end());
}

void Pool::Destroy() {
    auto all = inactive;
    all.insert(all.end(), active.begin(), active.end());
    for (const auto& handle : all) {
        if (PoolMember* member = handle.Get()) {
            // Set before the destruction, so that the member's OnDestroy logs no error.
            member->destroyInternal = true;
            Platform::Object::Destroy(member->GetGameObject());
        }
    }
    // Destroying the node also ends this component, whose OnDestroy takes the pool out of the
    // registry.
    Platform::Object::Destroy(GetGameObject());
}

void Pool::OnBeforeSceneUnload(const Platform::Scene* scene) {
    const auto inUse = active;
    for (auto it = inUse.rbegin(); it != inUse.rend(); ++it) {
        PoolMember* member = it->Get();
        // Members spawned under a parent in the closing scene are moved back to the pool's node
        // before the scene takes them along. The walk goes from the newest to the oldest.
        if (member != nullptr && member->GetGameObject()->GetScene() == scene) Despawn(*member);
    }
}

bool Pool::UnregisterMember(PoolMember& member) { return Remove(active, member) || Remove(inactive, member); }

void Pool::OnDestroy() { SimplePool::UnregisterPool(*this); }

// ---- SimplePool ---------------------------------------------------------

void SimplePool::Initialize() {
    Registry& state = State();
    // If the parent node has been destroyed, the maps are cleared and a new parent is made.
    if (state.initialized && state.parent.Get() != nullptr) return;
    state.templateIdToPool.clear();
    state.instanceToPoolMember.clear();
    state.instanceToPoolMember.reserve(InitialMemberCapacity);
    state.isApplicationQuiting = false;
    state.sceneUnloadCount = 0;
    Platform::GameObject* parent = Platform::GameObject::Create(ParentName);
    // Keeps the parent, and with it the pools below, across scene loads.
    Platform::Object::DontDestroyOnLoad(parent);
    state.parent = Platform::Handle<Platform::GameObject>(parent);
    state.quitting = Platform::Application::OnQuitting(&SimplePool::OnApplicationQuitting);
    state.initialized = true;
}

void SimplePool::OnApplicationQuitting() {
    Registry& state = State();
    state.isApplicationQuiting = true;
    state.quitting = {};
    const SimplePoolSettings* settings = SimplePoolSettings::Instance();
    // A count of 0 means that OnBeforeSceneUnload was not called since the registry was set up,
    // though the setting depends on it.
    if (settings != nullptr && settings->despawnOnSceneUnload && state.sceneUnloadCount == 0) {
        Platform::Log::Warning(SceneUnloadWarning);
    }
}

Pool* SimplePool::FindPool(const Platform::GameObject* templateObject) {
    if (templateObject == nullptr) return nullptr;
    auto& pools = State().templateIdToPool;
    auto it = pools.find(templateObject->InstanceId());
    // An entry whose pool has died also gives null; GetOrCreatePool then builds a new pool and
    // overwrites the entry.
    return it == pools.end() ? nullptr : it->second.Get();
}

Pool* SimplePool::GetOrCreatePool(Platform::GameObject* templateObject) {
    Initialize();
    if (templateObject == nullptr) return nullptr;
    if (Pool* existing = FindPool(templateObject)) return existing;
    Platform::GameObject* node = Platform::GameObject::Create(templateObject->Name() + " Pool");
    node->SetParent(Parent(), false);
    auto* pool = node->AddComponent<Pool>();
    // Registered before the copies are made, so an OnPool hook that spawns the same template finds
    // this pool and does not build a second.
    RegisterPool(*pool, templateObject->InstanceId());
    const SimplePoolSettings* settings = SimplePoolSettings::Instance();
    // This is a starting value; a PoolSettings component on the template replaces it in
    // Pool::Initialize.
    const std::int32_t size =
        settings != nullptr ? settings->defaultPoolSize : SimplePoolSettings::DefaultPoolSize;
    const bool allow = settings != nullptr && settings->allowDestructionOfPooledItems;
    pool->Initialize(templateObject, size, allow);
    return pool;
}

Platform::GameObject* SimplePool::Spawn(Platform::GameObject* templateObject,
                                        const Platform::Vector3& position,
                                        const Platform::Quaternion& rotation) {
    Pool* pool = GetOrCreatePool(templateObject);
    if (pool == nullptr) return nullptr;
    PoolMember* member = pool->Spawn(position, rotation);
    return member != nullptr ? member->GetGameObject() : nullptr;
}

void SimplePool::Despawn(Platform::GameObject* instance) {
    if (instance == nullptr) return;
    if (PoolMember* member = FindMember(instance)) {
        member->Despawn();
        return;
    }
    // An object the registry does not know is destroyed, so callers need not ask whether it was
    // pooled.
    Platform::Object::Destroy(instance);
}

void SimplePool::DestroyPool(Platform::GameObject* templateObject) {
    if (Pool* pool = FindPool(templateObject)) pool->Destroy();
}

void SimplePool::OnBeforeSceneUnload(const Platform::Scene* scene) {
    Registry& state = State();
    // Counted even when the setting is off, since the check at quitting asks whether this call was
    // made.
    ++state.sceneUnloadCount;
    const SimplePoolSettings* settings = SimplePoolSettings::Instance();
    if (settings == nullptr || !settings->despawnOnSceneUnload) return;
    std::vector<Platform::Handle<Pool>> pools;
    // The handles are copied out first, because despawn hooks may create or remove pools and so
    // change the map during the walk.
    for (const auto& [id, pool] : state.templateIdToPool) pools.push_back(pool);
    for (const auto& handle : pools) {
        if (Pool* pool = handle.Get()) pool->OnBeforeSceneUnload(scene);
    }
}

void SimplePool::RegisterPoolMember(PoolMember& member) {
    State().instanceToPoolMember[member.GetGameObject()->InstanceId()] =
        Platform::Handle<PoolMember>(&member);
}

void SimplePool::UnregisterPoolMember(PoolMember& member) {
    State().instanceToPoolMember.erase(member.GetGameObject()->InstanceId());
    if (Pool* pool = member.GetPool()) pool->UnregisterMember(member);
}

void SimplePool::RegisterPool(Pool& pool, std::uint64_t templateId) {
    State().templateIdToPool[templateId] = Platform::Handle<Pool>(&pool);
}

void SimplePool::UnregisterPool(Pool& pool) {
    auto& pools = State().templateIdToPool;
    auto it = pools.find(pool.TemplateId());
    // A newer pool may have taken this template's entry before the old one is destroyed; the test
    // leaves a living successor registered.
    if (it != pools.end() && (it->second.Get() == &pool || it->second.Get() == nullptr)) pools.erase(it);
}

bool SimplePool::IsApplicationQuiting() noexcept { return State().isApplicationQuiting; }

Platform::GameObject* SimplePool::Parent() { return State().parent.Get(); }

std::size_t SimplePool::RegisteredMemberCount() noexcept { return State().instanceToPoolMember.size(); }

PoolMember* SimplePool::FindMember(const Platform::GameObject* instance) {
    if (instance == nullptr) return nullptr;
    auto& members = State().instanceToPoolMember;
    auto it = members.find(instance->InstanceId());
    return it == members.end() ? nullptr : it->second.Get();
}

}  // namespace Orvex::ZQSimplePool
