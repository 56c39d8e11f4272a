/*
 * Runs three per-frame effects: a particle play clock, a follower that copies a source's position,
 * and a step sequencer. The sequencer's Play resets its clock, and RunDue, called from Play and
 * each Update, starts the steps whose time has come. Stop walks back over the started ones.
 */
#include "platform/graphics/Effects.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorMath.h"

namespace Platform::Graphics {

void ParticleSystem::Awake() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
    playing_ = true;
    time_ = 0;
    ++playCount_;
}

void ParticleSystem::Stop(bool clear) {
    if (playing_) ++stopCount_;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Update() {
    if (!playing_) return;
    time_ += Time::DeltaTime();
    if (main.loop) {
        // Subtracting keeps the overshoot: with a duration of 5, a clock at 5.2 goes on from 0.2.
        if (main.duration > 0 && time_ >= main.duration) time_ -= main.duration;
        return;
    }
    if (time_ >= main.duration) {
        playing_ = false;
        ++stopCount_;
    }
}

void ParentConstraint::SetSource(GameObject* source) { source_ = Handle<GameObject>(source); }

void ParentConstraint::LateUpdate() {
    GameObject* source = source_.Get();
    if (!constraintActive || source == nullptr) return;
    GetGameObject()->SetWorldPosition(Add(source->WorldPosition(), translationOffset));
}

void EffectsPlayer::Play() {
    Stop();
    playing_ = true;
    elapsed_ = 0;
    next_ = 0;
    nextAt_ = initialDelay + (steps.empty() ? 0 : steps.front().delay);
    ++playCount_;
    RunDue();
}

void EffectsPlayer::PlayAt(const Vector3& worldPosition) {
    GetGameObject()->SetWorldPosition(worldPosition);
    Play();
}

void EffectsPlayer::Stop() {
    // A finished sequence still counts as playing, so its started steps get stopped here too.
    if (!playing_ && next_ == 0) return;
    for (std::size_t i = 0; i < next_ && i < steps.size(); ++i) {
        Step& step = steps[i];
        if (ParticleSystem* particles = step.particles.Get()) particles->Stop();
        if (step.onStop) step.onStop();
    }
    playing_ = false;
    next_ = 0;
}

void EffectsPlayer::Update() {
    if (!playing_) return;
    elapsed_ += Time::DeltaTime();
    RunDue();
}

void EffectsPlayer::StartStep(Step& step) {
    if (ParticleSystem* particles = step.particles.Get()) particles->Play();
    if (step.onPlay) step.onPlay();
}

void EffectsPlayer::RunDue() {
    while (playing_ && next_ < steps.size() && elapsed_ >= nextAt_) {
        // Advancing before the start lets a Stop called from onPlay include this step.
        Step& step = steps[next_++];
        StartStep(step);
        // Adding to the due time, not to elapsed_, keeps late frames from shifting later steps.
        if (next_ < steps.size()) nextAt_ += steps[next_].delay;
    }
}

}  // namespace Platform::Graphics
