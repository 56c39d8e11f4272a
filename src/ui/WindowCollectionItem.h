#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/runtime/TaskExtensions.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/Exceptions.h"
#include "platform/util/TypeName.h"
#include "ui/EnumTraits.h"
#include "ui/UIComponent.h"
#include "ui/UIComponentFactory.h"
#include "ui/UIExceptions.h"
#include "ui/UIManager.h"
#include "ui/UIType.h"

namespace Orvex::UI {

// One window of the game's window registry, as a data asset: the window's
// class (by its full name), the id of its object template, its layer and its
// caching mode. Its operations send the commands for that window to the
// manager of the same enumerations (UIManager<TLayerEnum, TUIGroupEnum>::
// Instance(), which must exist: NullReferenceException otherwise) and hand
// back the manager's tasks unchanged: failures are raised at the call or
// through the task as the manager reports them. An entry keeps no state
// beyond its four values. Main thread only.
//
// An entry is an item of a data-asset collection (found by its fixed
// identifier); its item data reads
//   {"templateType": "<class full name>", "templateGuid": "<template id>",
//    "layer": "<layer member name>", "cachingMode": "<UICachingMode member name>"}
// A layer or caching mode may also be given as its number; a name that is not
// a member, or a number that names none, fails the item (the registry logs
// it and leaves the item out).
template <class TLayerEnum, class TUIGroupEnum>
class WindowCollectionItem : public Platform::Assets::DataAssetItem {
public:
    using Manager = UIManager<TLayerEnum, TUIGroupEnum>;
    // A set-up callback of window class T: called with the new window,
    // already converted to T (null stays null).
    template <class T>
    using SetUp = std::function<Platform::Task<void>(T*)>;

    // The limit for set-up callbacks sent through an entry, in seconds.
    static constexpr int SetUpTimeoutSeconds = 5;

    // Set in the asset.
    std::string templateType;  // the window class's full name, as UIType::FullName gives it
    std::string templateGuid;  // the id the window's object template is stored under
    TLayerEnum layer{};
    UICachingMode cachingMode = UICachingMode::NoCaching;

    void ReadData(const nlohmann::json& data) override {
        if (auto member = data.find("templateType"); member != data.end())
            templateType = member->get<std::string>();
        if (auto member = data.find("templateGuid"); member != data.end())
            templateGuid = member->get<std::string>();
        if (auto member = data.find("layer"); member != data.end())
            layer = ReadMember<TLayerEnum>(*member, "layer");
        if (auto member = data.find("cachingMode"); member != data.end()) {
            cachingMode = ReadMember<UICachingMode>(*member, "cachingMode");
        }
    }

    [[nodiscard]] TLayerEnum Layer() const noexcept { return layer; }
    [[nodiscard]] UICachingMode CachingMode() const noexcept { return cachingMode; }

    // The window class named by `templateType` among the known window
    // classes; no type when no class of that name is known.
    [[nodiscard]] UIType Type() const { return UIType::Find(templateType); }
    operator UIType() const { return Type(); }  // NOLINT: the entry stands for its window type

    // Whether a window of the entry's class is on the entry's layer, enabled and active.
    [[nodiscard]] bool IsOpen() const { return GetManager().IsUIOpenOnLayer(layer, Type()); }

    // Enters the entry's window; `addToQueue` defers it into its layer's queue.
    [[nodiscard]] Platform::Task<void> EnterAsync(bool addToQueue = false) const {
        return Drop(GetManager().EnterAsync(addToQueue, {Type()}));
    }
    // Replaces the top window of the entry's layer with the entry's window.
    [[nodiscard]] Platform::Task<void> ReplaceTopAsync() const {
        return Drop(GetManager().ReplaceTopAsync(std::vector<UIType>{Type()}));
    }
    // The manager's replace-top of window class T (the entry's own class is not used).
    template <class T>
    [[nodiscard]] Platform::Task<Platform::Handle<UIComponent>> ReplaceTopAsync() const {
        return GetManager().template ReplaceTopAsync<T>();
    }
    // Replaces the top window of the entry's layer with the entry's window,
    // set up before it enters under the 5 s limit through T: a class or set-up
    // contract the entry's window implements (InvalidCastException otherwise).
    template <class T>
    [[nodiscard]] Platform::Task<void> ReplaceTopWithSetUpAsync(SetUp<T> callback) const {
        if (!callback) throw Platform::ArgumentNullException("callback");
        return Drop(
            GetManager().ReplaceTop(Adapt<T>(std::move(callback)), SetUpTimeoutSeconds, false, {Type()}));
    }
    // Closes whichever window is on top of the entry's layer, this entry's or not.
    [[nodiscard]] Platform::Task<UIComponentList> ExitTopAsync() const {
        return GetManager().ExitTopAsync({layer});
    }

    // ---- class-wide operations (the manager finds T's registration) -------
    template <class T>
    [[nodiscard]] static T* GetOpenInstance() {
        return GetManager().template GetInstanceFromType<T>();
    }
    // Enters T with a set-up callback (none: a plain enter) under the 5 s limit.
    template <class T>
    [[nodiscard]] static Platform::Task<void> EnterAsyncWithParameters(SetUp<T> callback,
                                                                       bool addToQueue = false) {
        return Drop(GetManager().template EnterAsync<T>(Adapt<T>(std::move(callback)), SetUpTimeoutSeconds,
                                                        false, addToQueue));
    }
    template <class T>
    [[nodiscard]] static Platform::Task<void> ReplaceTopAsyncWithParameters(SetUp<T> callback) {
        if (!callback) throw Platform::ArgumentNullException("callback");
        return Drop(GetManager().template ReplaceTopAsync<T>(Adapt<T>(std::move(callback)),
                                                             SetUpTimeoutSeconds, false));
    }
    // The same replace-top as a per-frame routine: nothing starts before the
    // runner takes its first step; the routine then waits for the request and
    // raises its failure, if any, inside the routine.
    template <class T>
    [[nodiscard]] static Platform::Enumerator ReplaceTopAsyncWithParametersEnumerator(SetUp<T> callback) {
        Platform::Task<void> request = ReplaceTopAsyncWithParameters<T>(std::move(callback));
        co_yield Orvex::Core::TaskExtensions::AsRoutine(request);
    }

private:
    template <class E>
    static E ReadMember(const nlohmann::json& value, const char* member) {
        for (E candidate : EnumTraits<E>::Values) {
            if (value.is_string()
                    ? EnumMemberName(candidate) == value.get<std::string>()
                    : value.is_number_integer() && static_cast<int>(candidate) == value.get<int>()) {
                return candidate;
            }
        }
        throw std::invalid_argument(std::string("no such ") + member + ": " + value.dump());
    }

    static Manager& GetManager() {
        Manager* manager = Manager::Instance();
        if (manager == nullptr) {
            throw Platform::NullReferenceException(
                "No UIManager of these layer and group enumerations exists.");
        }
        return *manager;
    }

    // The manager's callback: the window converted to T, else InvalidCastException.
    template <class T>
    static typename Manager::ClientDelegate Adapt(SetUp<T> callback) {
        if (!callback) return nullptr;
        return [callback = std::move(callback)](UIComponent* window) -> Platform::Task<void> {
            T* typed = nullptr;
            if (window != nullptr) {
                typed = dynamic_cast<T*>(window);
                if (typed == nullptr) {
                    throw InvalidCastException(Platform::DemangledName(typeid(*window)),
                                               Platform::TypeName<T>());
                }
            }
            return callback(typed);
        };
    }

    template <class R>
    static Platform::Task<void> Drop(Platform::Task<R> request) {
        co_await request;
    }
};

}  // namespace Orvex::UI
