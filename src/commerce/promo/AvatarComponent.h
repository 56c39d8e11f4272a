#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Corvalis::Characters {
class AvatarProvider;
class CharacterView;
}  // namespace Corvalis::Characters

namespace Corvalis::Characters::UI {
class IAbilityInfoPanel;
}

namespace Corvalis::Promo {

// The character model of a wallet transaction's bundle wearing the bundle's
// equipment ("SetTransactionId"), through the avatar provider and the
// character view on the same node (taken at creation; either missing: the
// reload shows nothing). Main thread.
class AvatarComponent final : public Orvex::UI::ReloadableComponent {
public:
    void SetTransactionId(std::string value) { transactionId = std::move(value); }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

protected:
    void Awake() override;

private:
    std::string transactionId;
    Platform::Handle<Characters::AvatarProvider> avatarProvider;
    Platform::Handle<Characters::CharacterView> characterView;
};

// The ability panel (same node) of a transaction's bundle character, with
// no equipment ("SetTransactionId").
class AbilityComponent final : public Orvex::UI::ReloadableComponent {
public:
    void SetTransactionId(std::string value) { transactionId = std::move(value); }

    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    [[nodiscard]] const Orvex::UI::ReloadableSetters& Setters() const override;

protected:
    void Awake() override;

private:
    std::string transactionId;
    Platform::Handle<Characters::UI::IAbilityInfoPanel> abilityInfoPanel;
};

}  // namespace Corvalis::Promo
