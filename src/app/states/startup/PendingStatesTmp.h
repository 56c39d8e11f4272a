/*
 * One macro generates three state types that take their states manager from the container; each
 * completes its entry at once and queues no transition, so entering one leads nowhere further.
 */
#pragma once
// Placeholders of the start-up states of the connection and after it.
#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
namespace Corvalis::States {
#define CORVA_TMP_STATE(Name) \
class Name final : public Orvex::StatesManager::ZQState { \
public: explicit Name(Platform::DiContainer& c) : ZQState(c.Resolve<Orvex::StatesManager::ZQStatesManager>()) {} \
protected: Platform::Task<void> OnStateEnter() override { return Platform::Task<void>::CompletedTask(); } };
CORVA_TMP_STATE(ConnectingState)
CORVA_TMP_STATE(ReconnectingState)
CORVA_TMP_STATE(ConfigurationLoadState)
}
