/*
 * Connects a toggle with static developer settings in both directions: Awake reads the setting
 * through InitialValue to preset the toggle, and later changes travel through OnClick into the
 * setting. The base class owns the wiring, while each subclass supplies just the read and the
 * write.
 */
#include "devtools/hooks/AUIToggleBehaviour.h"

#include "options/DeveloperSettings.h"
#include "platform/ui/Toggle.h"

namespace Corvalis::DevTools {

void AUIToggleBehaviour::Awake() {
    Platform::Toggle* target = toggle.Get();
    if (target == nullptr) return;
    // Set before subscribing, so this preset cannot come back through OnClick and write the
    // settings.
    target->SetIsOn(InitialValue());
    listener =
        target->OnValueChanged.Subscribe([self = Platform::Handle<AUIToggleBehaviour>(this)](bool isEnabled) {
            if (AUIToggleBehaviour* behaviour = self.Get()) behaviour->OnClick(isEnabled);
        });
}

void AUIToggleBehaviour::Dispose() {
    listener = {};
    if (Platform::Toggle* target = toggle.Get()) target->OnValueChanged.Clear();
}

void AUIToggleBehaviour::OnDestroy() { listener = {}; }

bool SkipTutorialToggleBehaviour::InitialValue() const { return DeveloperSettings::SkipAllTutorials.Value(); }

void SkipTutorialToggleBehaviour::OnClick(bool isEnabled) {
    DeveloperSettings::SkipAllTutorials.SetValue(isEnabled);
}

bool SkipToMatchBehaviour::InitialValue() const { return DeveloperSettings::InstantGameplayState.Value(); }

void SkipToMatchBehaviour::OnClick(bool isEnabled) {
    DeveloperSettings::InstantGameplayState.SetValue(isEnabled);
    // InitialValue reads InstantGameplayState alone, so a differing UnlockAllTiers stays as it is
    // until the first click.
    DeveloperSettings::UnlockAllTiers.SetValue(isEnabled);
}

bool UnlockAllCharactersAndEquipmentsToggleBehaviour::InitialValue() const {
    return DeveloperSettings::UnlockAllCharactersAndEquipments.Value();
}

void UnlockAllCharactersAndEquipmentsToggleBehaviour::OnClick(bool isEnabled) {
    DeveloperSettings::UnlockAllCharactersAndEquipments.SetValue(isEnabled);
}

}  // namespace Corvalis::DevTools
