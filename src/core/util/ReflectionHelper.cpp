#include "core/util/ReflectionHelper.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/log/Log.h"

namespace Orvex::Core {

namespace {

struct MethodKey {
    std::type_index target;
    std::string name;
    std::type_index argument;
    std::type_index result;

    friend bool operator<(const MethodKey& a, const MethodKey& b) {
        return std::tie(a.target, a.name, a.argument, a.result) <
               std::tie(b.target, b.name, b.argument, b.result);
    }
};

struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<RegisteredType>> registered;  // in registration order; pointers stay valid
    std::unordered_map<std::string, const RegisteredType*> byFullName;
    std::unordered_map<std::string, const RegisteredType*>
        byShortName;                                                    // the latest registration of the name
    std::unordered_map<std::type_index, const RegisteredType*> byType;  // the latest registration of the type
    // The caches of answers per name, misses included (null).
    std::unordered_map<std::string, const RegisteredType*> types;
    std::unordered_map<std::string, const RegisteredType*> unknownNamespaceTypes;
    std::size_t cachedMisses = 0;  // null answers in the two caches
    std::map<MethodKey, std::any> methods;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Caches an answer; a miss only while fewer than MaxCachedMisses are held.
void Remember(Registry& registry, std::unordered_map<std::string, const RegisteredType*>& cache,
              const std::string& name, const RegisteredType* answer) {
    if (answer == nullptr) {
        if (registry.cachedMisses >= ReflectionHelper::MaxCachedMisses) return;
        ++registry.cachedMisses;
    }
    cache.emplace(name, answer);
}

}  // namespace

std::string ReflectionHelper::DottedName(std::string cppName) {
    std::string dotted;
    dotted.reserve(cppName.size());
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        if (cppName.compare(i, 2, "::") == 0) {
            dotted += '.';
            ++i;
        } else {
            dotted += cppName[i];
        }
    }
    return dotted;
}

const RegisteredType& ReflectionHelper::Register(const std::type_info& type, std::string fullName) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const std::size_t dot = fullName.rfind('.');
    std::string shortName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    auto entry = std::make_unique<RegisteredType>(RegisteredType{std::type_index(type), fullName, shortName});
    const RegisteredType* stored = entry.get();
    registry.registered.push_back(std::move(entry));
    registry.byFullName[fullName] = stored;
    registry.byShortName[shortName] = stored;
    registry.byType[stored->type] = stored;
    registry.types.clear();
    registry.unknownNamespaceTypes.clear();
    registry.cachedMisses = 0;
    return *stored;
}

const RegisteredType* ReflectionHelper::FindType(std::string_view typeName, bool unknownNamespace) {
    Registry& registry = TheRegistry();
    const RegisteredType* result = nullptr;
    {
        std::lock_guard lock(registry.mutex);
        const std::string name(typeName);
        if (auto cached = registry.types.find(name); cached != registry.types.end()) {
            result = cached->second;
        } else {
            auto found = registry.byFullName.find(name);
            result = found == registry.byFullName.end() ? nullptr : found->second;
            Remember(registry, registry.types, name, result);
        }
        if (result == nullptr && unknownNamespace) {
            if (auto cached = registry.unknownNamespaceTypes.find(name);
                cached != registry.unknownNamespaceTypes.end()) {
                result = cached->second;
            } else {
                auto found = registry.byShortName.find(name);
                result = found == registry.byShortName.end() ? nullptr : found->second;
                Remember(registry, registry.unknownNamespaceTypes, name, result);
            }
        }
    }
    if (result == nullptr) Platform::Log::Info("Reflection: Failed to find type " + std::string(typeName));
    return result;
}

std::size_t ReflectionHelper::CachedMissCount() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.cachedMisses;
}

const RegisteredType* ReflectionHelper::FindRegisteredType(const std::type_info& type) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byType.find(std::type_index(type));
    return found == registry.byType.end() ? nullptr : found->second;
}

void ReflectionHelper::AddMethod(const std::type_info& target, std::string name,
                                 const std::type_info& argument, const std::type_info& result,
                                 std::any invoker) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.methods[MethodKey{target, std::move(name), argument, result}] = std::move(invoker);
}

std::any ReflectionHelper::FindMethod(const std::type_info& target, std::string_view name,
                                      const std::type_info& argument, const std::type_info& result) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.methods.find(MethodKey{target, std::string(name), argument, result});
    return it == registry.methods.end() ? std::any() : it->second;
}

}  // namespace Orvex::Core
