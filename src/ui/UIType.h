#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "platform/util/TypeName.h"

namespace Orvex::UI {

class UIComponent;

// What the window manager knows of one class. Descriptors live for the whole
// process and are never changed once made.
struct UITypeInfo {
    std::type_index type;
    std::string fullName;   // with namespaces, C++ spelling: "Corva::Windows::MainMenuWindow"
    std::string shortName;  // without namespaces: "MainMenuWindow"
    bool isWindow = false;  // derives from UIComponent
    // Whether a window is an instance of the class or of a class derived from it.
    bool (*isInstance)(const UIComponent& window) = nullptr;
};

// A window type: the identity of a class as the window manager, its registry
// and its requests speak of it. C++ has no run-time type lookup by name, so a
// class becomes known through UIType::Of<T>() (or a UITypeRegistration<T>,
// which calls it during static initialisation); names that come from data
// are looked up with Find among the classes made known that way, never
// resolved any other way.
//
// A default UIType is "no type" (the answer of Find for an unknown name).
// Copyable value; equality and order are those of the class.
class UIType {
public:
    UIType() = default;

    template <class T>
    [[nodiscard]] static UIType Of() {
        static const UITypeInfo* const info = Store(Describe<T>());
        return UIType(info);
    }

    // The exact class of `window`. A class never made known through Of is
    // described from its run-time type: its names are read from it and only
    // windows of exactly that class count as its instances.
    [[nodiscard]] static UIType Of(const UIComponent& window);

    // The class made known under the full name `fullName`; no type when none.
    // Any thread.
    [[nodiscard]] static UIType Find(std::string_view fullName);

    [[nodiscard]] bool IsValid() const noexcept { return info_ != nullptr; }
    explicit operator bool() const noexcept { return IsValid(); }

    // Empty texts for no type.
    [[nodiscard]] const std::string& FullName() const noexcept;
    [[nodiscard]] const std::string& ShortName() const noexcept;
    [[nodiscard]] bool IsWindowType() const noexcept { return info_ != nullptr && info_->isWindow; }
    // Whether `window` is of this class or of a class derived from it.
    [[nodiscard]] bool IsInstance(const UIComponent* window) const;
    // Whether `window` is of exactly this class.
    [[nodiscard]] bool IsExactClassOf(const UIComponent* window) const;

    // One descriptor exists per class, so identity is the descriptor's.
    friend bool operator==(UIType a, UIType b) noexcept { return a.info_ == b.info_; }
    friend std::strong_ordering operator<=>(UIType a, UIType b) noexcept;

    [[nodiscard]] std::size_t Hash() const noexcept { return info_ == nullptr ? 0 : info_->type.hash_code(); }

private:
    explicit UIType(const UITypeInfo* info) : info_(info) {}

    template <class T>
    static UITypeInfo Describe() {
        static_assert(std::is_class_v<T>, "a window type is a class");
        UITypeInfo info{std::type_index(typeid(T)), Platform::TypeName<T>(), Platform::ShortTypeName<T>()};
        if constexpr (std::is_base_of_v<UIComponent, T>) {
            info.isWindow = true;
            info.isInstance = [](const UIComponent& window) {
                return dynamic_cast<const T*>(&window) != nullptr;
            };
        }
        return info;
    }

    // Keeps the first descriptor of a class; later ones for the same class are dropped.
    static const UITypeInfo* Store(UITypeInfo info);

    const UITypeInfo* info_ = nullptr;
};

// Makes T known by name during static initialisation:
//   inline const Orvex::UI::UITypeRegistration<MainMenuWindow> mainMenuWindowType;
template <class T>
struct UITypeRegistration {
    UITypeRegistration() { (void)UIType::Of<T>(); }
};

}  // namespace Orvex::UI

template <>
struct std::hash<Orvex::UI::UIType> {
    std::size_t operator()(Orvex::UI::UIType type) const noexcept { return type.Hash(); }
};
