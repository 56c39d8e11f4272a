/*
 * Points an effects player at a named node of each model that a character view reports. Awake
 * settles the view and subscribes to it; the search runs later, from the view's callback.
 */
#include "characters/view/AttachToBone.h"

#include <deque>

#include "characters/view/CharacterView.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Characters {

void AttachToBone::Awake() {
    if (!characterView) {
        // The walk starts at this node itself, so a view here wins over one on an ancestor.
        for (Platform::GameObject* node = GetGameObject(); node != nullptr; node = node->Parent()) {
            if (auto* view = node->GetComponent<CharacterView>()) {
                characterView = Platform::Handle<CharacterView>(view);
                break;
            }
        }
    }
    if (CharacterView* view = characterView.Get()) {
        // The callback captures this, so the subscription must end with the component; OnDestroy
        // resets it.
        registration = view->RegisterOnModelInstantiated([this](Platform::GameObject& model) { OnModelInstantiated(model); });
    }
}

void AttachToBone::OnModelInstantiated(Platform::GameObject& model) {
    std::deque<Platform::GameObject*> queue;
    for (Platform::GameObject* child : model.Children()) queue.push_back(child);
    while (!queue.empty()) {
        Platform::GameObject* node = queue.front();
        queue.pop_front();
        if (node->Name() == targetParentName) {
            if (IFloatingTextFollower* follower = player.Get()) follower->SetFloatingTextTarget(node);
            return;
        }
        for (Platform::GameObject* child : node->Children()) queue.push_back(child);
    }
}

}  // namespace Corvalis::Characters
