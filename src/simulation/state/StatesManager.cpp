#include "simulation/state/StatesManager.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/util/Exceptions.h"
#include "simulation/rules/KRNGameEventDispatcher.h"

namespace Corvalis::Simulation {

namespace {

// A default state whose attributes own one modifier table together, as a
// slot's do after its first frame: copying it into a slot is the cheap group
// copy, and leaves the slot with a default state's values and references.
struct BlankState {
    BlankState() { GameState().DeepCopyTo(State); }
    GameState State;
};

// The ring at home between leases.
struct SpareRing {
    std::mutex mutex;
    std::unique_ptr<StateRing> ring;
};

SpareRing& Spare() {
    static SpareRing spare;
    return spare;
}

}  // namespace

StateRing::Leased StateRing::Lease() {
    SpareRing& spare = Spare();
    std::unique_ptr<StateRing> ring;
    {
        std::lock_guard lock(spare.mutex);
        ring = std::move(spare.ring);
    }
    if (ring == nullptr) ring = std::make_unique<StateRing>();
    return Leased(ring.release());
}

void StateRing::Return::operator()(StateRing* returned) const noexcept {
    std::unique_ptr<StateRing> ring(returned);
    // A ring still held by a history (its owner broke the order) is not lent out again.
    if (ring == nullptr || ring->inUse) return;
    SpareRing& spare = Spare();
    std::lock_guard lock(spare.mutex);
    if (spare.ring == nullptr) spare.ring = std::move(ring);
}

StatesManager::StatesManager(const GameState& initialState, std::unique_ptr<GameController> controller,
                             std::int32_t maxHistory, Events::Game::KRNGameEventDispatcher& events)
    : gameEvents(events), gameController(std::move(controller)) {
    if (maxHistory < 1) {
        throw Platform::ArgumentOutOfRangeException(
            "A state history keeps at least one frame besides the newest.");
    }
    if (gameController == nullptr) throw Platform::ArgumentNullException("gameController");
    SizeRing(maxHistory);
    History[0] = initialState;
}

StatesManager::StatesManager(const GameState& initialState, std::unique_ptr<GameController> controller,
                             std::int32_t maxHistory, Events::Game::KRNGameEventDispatcher& events,
                             StateRing& stateRing)
    : gameEvents(events), gameController(std::move(controller)) {
    if (maxHistory < 1) {
        throw Platform::ArgumentOutOfRangeException(
            "A state history keeps at least one frame besides the newest.");
    }
    if (gameController == nullptr) throw Platform::ArgumentNullException("gameController");
    if (stateRing.inUse)
        throw Platform::InvalidOperationException("A state ring serves one history at a time.");
    // The ring's slots are blank: they read as the default states of a new ring.
    History = std::move(stateRing.slots);
    stateRing.slots.clear();
    SizeRing(maxHistory);
    History[0] = initialState;
    stateRing.inUse = true;
    ring = &stateRing;
}

StatesManager::~StatesManager() {
    if (ring == nullptr) return;
    // The order of a plain destruction: the controller, then the states'
    // references to the match's objects.
    gameController.reset();
    static const BlankState blank;
    for (GameState& slot : History) blank.State.DeepCopyTo(slot);
    ring->slots = std::move(History);
    ring->inUse = false;
}

void StatesManager::SizeRing(std::int32_t maxHistory) {
    const std::uint64_t size = static_cast<std::uint64_t>(maxHistory) + 1;
    History.resize(size);
    slotReciprocal = ~std::uint64_t{0} / size + 1;
}

std::size_t StatesManager::SlotOf(std::int32_t frameId) const {
    if (frameId < 0) ThrowOutOfRange(frameId);
    // frameId mod size without a division: frames and the ring's length fit
    // 32 bits, for which the fraction frameId / size, kept in 64 bits, gives
    // the remainder exactly when multiplied back by size.
    const std::uint64_t fraction = slotReciprocal * static_cast<std::uint32_t>(frameId);
    return static_cast<std::size_t>((static_cast<unsigned __int128>(fraction) * History.size()) >> 64);
}

GameState& StatesManager::GetState(std::int32_t frameId) { return History[SlotOf(frameId)]; }

const GameState& StatesManager::GetState(std::int32_t frameId) const { return History[SlotOf(frameId)]; }

std::int32_t StatesManager::LowestHeldFrame() const noexcept {
    return std::max(0, LastKeyFrame - MaxHistory());
}

void StatesManager::ThrowOutOfRange(std::int32_t frameId) const {
    throw Platform::ArgumentOutOfRangeException(
        "Frame " + std::to_string(frameId) + " is out of history range. Must be [" +
        std::to_string(LowestHeldFrame()) + ", " + std::to_string(LastKeyFrame) + "].");
}

const GameState& StatesManager::GetGameStateReadonly(std::int32_t frameId) const {
    if (frameId < LowestHeldFrame() || frameId > LastKeyFrame) ThrowOutOfRange(frameId);
    return GetState(frameId);
}

void StatesManager::CopyStateToFrame(std::int32_t frameId, const GameState& gameState) {
    gameState.DeepCopyTo(GetState(frameId));
}

void StatesManager::FrameUpdate() {
    const std::int32_t last = LastKeyFrame;
    InputMixer.DiscardOldValues(last, MaxHistory());
    const GameController::PlayersInput inputs = InputMixer.GetPlayersInput(last);
    CurrentKeyFrame = last + 1;
    CopyStateToFrame(last + 1, GetState(last));
    gameController->StepFrame(last, inputs, GetState(last + 1), gameEvents);
    LastKeyFrame = last + 1;
}

void StatesManager::ProcessRollback() {
    if (!isRollbackEnabled) return;
    std::int32_t low = InputMixer.CheckLowestFrameKey();
    if (low >= LastKeyFrame) return;
    // The ring no longer holds older frames: rewinding to one would copy from
    // a slot that a newer frame has overwritten.
    low = std::max(low, LowestHeldFrame());
    gameEvents.CancelGameEvents(low);
    const std::int32_t count = LastKeyFrame - low;
    LastKeyFrame = low;
    for (std::int32_t i = 0; i < count; ++i) FrameUpdate();
}

void StatesManager::UpdateNextFrame() {
    ProcessRollback();
    FrameUpdate();
}

void StatesManager::RollbackFromFrame(std::int32_t frameId) {
    if (frameId < LowestHeldFrame() || frameId > LastKeyFrame) ThrowOutOfRange(frameId);
    const std::int32_t count = LastKeyFrame - frameId;
    LastKeyFrame = frameId;
    for (std::int32_t i = 0; i < count; ++i) FrameUpdate();
}

}  // namespace Corvalis::Simulation
