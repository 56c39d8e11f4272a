/*
 * Prepares the tutorial manager for the game and connects it to the interface. The bundled
 * sequences go in first, then the manager is installed as the running-tutorial id, and last its
 * match-events listener is added. Without bundled content only the sequences are left out; the
 * rest is still installed.
 */
#include "app/install/GameTutorial.h"

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "tutorial/StepCompletedTick.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialSequences.h"
#include "tutorial/triggers/TutorialMatchEventsListener.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::Install {

Tutorial::TutorialManager& InstallGameTutorial() {
    Tutorial::TutorialManager* manager = Tutorial::TutorialManager::Instance();
    // Instance() gives null while quitting; the function returns a reference, so it has to throw
    // here.
    if (manager == nullptr)
        throw Platform::InvalidOperationException("The tutorial manager is gone (quitting).");
    Tutorial::TutorialSequences::RegisterResourceType();
    if (const Tutorial::TutorialSequences* bundled = Tutorial::TutorialSequences::Bundled()) {
        manager->SetTutorials(bundled->Content.tutorials);
        manager->SetTutorialMatchScene(bundled->Content.tutorialMatchScene);
    } else {
        Platform::Log::Warning("[GameInstaller] The content has no tutorial sequences: no tutorial starts.");
    }
    UI::ITutorialRunningId::Install(manager);
    // The tutorial match window's check mark plays through the tutorial's tick.
    UI::MatchWindowTemplates::SetStepCompletedTickPart(&Tutorial::StepCompletedTick::AddTo);
    // The triggers live beside the manager, kept across scene loads with it.
    Platform::GameObject* node = manager->GetGameObject();
    // The manager persists, so a second install finds the same node; the check keeps it from
    // getting a second listener.
    if (node->GetComponent<Tutorial::TutorialMatchEventsListener>() == nullptr) {
        node->AddComponent<Tutorial::TutorialMatchEventsListener>();
    }
    return *manager;
}

}  // namespace Corvalis::Install
