#pragma once

#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::Match {

// The collection screens' sounds and the button sound, played from the
// sound-event catalogue at full volume from the start (Trigger(1, 0)). A
// missing event (no sound-event player yet) plays nothing. Install it into
// the characters' services and as the buttons' click sound; it keeps no
// state. Main thread.
class CatalogueSounds final : public Characters::ISoundEvents,
                              public Characters::IButtonSound,
                              public Orvex::UI::IButtonClickSound {
public:
    void Trigger(Characters::CollectionSoundEvent soundEvent) override;
    void PlayButtonSound() override;
    void PlayClickSound() override { PlayButtonSound(); }
};

}  // namespace Corvalis::Match
