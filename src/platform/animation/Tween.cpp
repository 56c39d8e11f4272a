/*
 * Moves values over time through components that advance once per frame, either one by one or laid
 * out on a timeline. The factory functions wrap a typed setter in a function of one eased share
 * and hand it to Begin. From then on Update adds the frame time, Goto checks for the end, and
 * ApplyAt folds loops and easing into the share. A sequence takes over that stepping: inserted
 * tweens ignore their own Update, and StepTo calls their Goto with time relative to their track.
 * Finish and Kill are the two ways out, and both clear the playing flag first, so a later Kill
 * does nothing.
 */
#include "platform/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/VectorMath.h"

namespace Platform {

namespace {

// Frame times summed in single precision fall short of a whole duration by
// rounding; what is left below the tolerance counts as done.
constexpr float EndToleranceSeconds = 1e-4f;
constexpr float Pi = std::numbers::pi_v<float>;

}  // namespace

// The in-out curves join two mirrored halves at t = 0.5. InOutQuad, for example, gives 0.125 at
// 0.25 and 0.875 at 0.75. The clamp also keeps the square root of InCirc from getting a negative
// argument.
float Evaluate(Ease ease, float t) noexcept {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(Pi * t));
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::Linear:
            break;
    }
    return t;
}

// ---- Tween -----------------------------------------------------------------

Tween* Tween::Start(GameObject& host, float seconds, Setter apply) {
    Tween* tween = host.AddComponent<Tween>();
    // With a duration of 0 or less this already calls the setter, before the caller has the
    // pointer and can chain any settings.
    tween->Begin(seconds, std::move(apply));
    return tween;
}

Tween* Tween::To(GameObject& host, float from, float to, float seconds, std::function<void(float)> setter) {
    return Start(host, seconds, [=, setter = std::move(setter)](float s) { setter(Lerp(from, to, s)); });
}

Tween* Tween::To(GameObject& host, Vector2 from, Vector2 to, float seconds,
                 std::function<void(Vector2)> setter) {
    return Start(host, seconds, [=, setter = std::move(setter)](float s) { setter(Lerp(from, to, s)); });
}

Tween* Tween::To(GameObject& host, Vector3 from, Vector3 to, float seconds,
                 std::function<void(Vector3)> setter) {
    return Start(host, seconds, [=, setter = std::move(setter)](float s) { setter(Lerp(from, to, s)); });
}

Tween* Tween::To(GameObject& host, Graphics::Color from, Graphics::Color to, float seconds,
                 std::function<void(Graphics::Color)> setter) {
    return Start(host, seconds, [=, setter = std::move(setter)](float s) {
        setter({Lerp(from.r, to.r, s), Lerp(from.g, to.g, s), Lerp(from.b, to.b, s), Lerp(from.a, to.a, s)});
    });
}

// The start position is read here, not when the tween first steps. A Move built now and appended
// to a sequence therefore begins from where the node stood at this call, even if earlier tracks
// have moved it since.
Tween* Tween::Move(GameObject& node, Vector3 target, float seconds) {
    Handle<GameObject> handle(&node);
    return &To(node, node.WorldPosition(), target, seconds, [handle](Vector3 v) {
                if (GameObject* n = handle.Get()) n->SetWorldPosition(v);
            })->SetTarget(&node);
}

Tween* Tween::ScaleTo(GameObject& node, Vector3 target, float seconds) {
    Handle<GameObject> handle(&node);
    return &To(node, node.LocalScale(), target, seconds, [handle](Vector3 v) {
                if (GameObject* n = handle.Get()) n->SetLocalScale(v);
            })->SetTarget(&node);
}

Tween* Tween::Punch(GameObject& host, Vector3 start, Vector3 punch, float seconds, int vibrato,
                    float elasticity, std::function<void(Vector3)> setter) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // The product is truncated: vibrato 10 over 0.5 seconds gives 5 swings. At least two are
    // needed, one out and one back to the start.
    const int swings = std::max(2, static_cast<int>(static_cast<float>(vibrato) * seconds));
    const float magnitude = std::sqrt(punch.x * punch.x + punch.y * punch.y + punch.z * punch.z);
    // The punch direction shortened to at most `length`.
    auto clamped = [&](float length) {
        // The magnitude test also keeps a zero punch from being divided by its own length.
        return magnitude <= length || magnitude <= 0 ? punch : Scale(punch, length / magnitude);
    };
    std::vector<Vector3> offsets(static_cast<std::size_t>(swings));
    std::vector<float> ends(static_cast<std::size_t>(swings));  // shares of the whole run
    float strength = magnitude;
    const float decay = magnitude / static_cast<float>(swings);
    float weightSum = 0;
    // Swing i gets the weight i + 1, so five swings sum to 15 and end at shares 1/15, 3/15, 6/15,
    // 10/15 and 1.
    for (int i = 0; i < swings; ++i) weightSum += static_cast<float>(i + 1);
    float end = 0;
    // Each entry is the offset at which a swing ends. For a punch of length 1, five swings and
    // elasticity 1 they are 1, -0.8, 0.6, -0.4 and 0 along the punch direction. The final zero is
    // what brings the value back to the start.
    for (int i = 0; i < swings; ++i) {
        const auto index = static_cast<std::size_t>(i);
        if (i == swings - 1) {
            offsets[index] = {};
        } else if (i == 0) {
            offsets[index] = punch;
        } else if (i % 2 != 0) {
            offsets[index] = Scale(clamped(strength * elasticity), -1.0f);
        } else {
            offsets[index] = clamped(strength);
        }
        strength -= decay;
        end += static_cast<float>(i + 1) / weightSum;
        ends[index] = end;
    }
    // The summed fractions may miss 1 by rounding; pinning the last one makes share 1 land on the
    // final offset exactly.
    ends.back() = 1.0f;
    // Finds the swing that contains the share, then eases inside it from the previous swing's
    // offset to its own. The tween's own ease has already shaped the share, so changing it shifts
    // the timing of the whole row of swings.
    return Start(host, seconds, [=, setter = std::move(setter)](float share) {
        std::size_t k = 0;
        while (k + 1 < ends.size() && share > ends[k]) ++k;
        const float begin = k == 0 ? 0.0f : ends[k - 1];
        const float local = ends[k] > begin ? (share - begin) / (ends[k] - begin) : 1.0f;
        const Vector3 from = k == 0 ? Vector3{} : offsets[k - 1];
        setter(Add(start, Lerp(from, offsets[k], Evaluate(DefaultEase, local))));
    });
}

Tween* Tween::PunchScale(GameObject& node, Vector3 punch, float seconds, int vibrato, float elasticity) {
    Handle<GameObject> handle(&node);
    return &Punch(node, node.LocalScale(), punch, seconds, vibrato, elasticity, [handle](Vector3 v) {
                if (GameObject* n = handle.Get()) n->SetLocalScale(v);
            })->SetTarget(&node);
}

// A null target matches the tweens and sequences that were given none. A sequence counts as one,
// however many tweens it holds.
int Tween::KillTweensOf(GameObject& host, const void* target, bool complete) {
    int ended = 0;
    // Sequences first: they own the stepping of the tweens inside them.
    for (TweenSequence* sequence : host.GetComponents<TweenSequence>()) {
        if (!sequence->IsPlaying() || sequence->Target() != target) continue;
        sequence->Kill(complete);
        ++ended;
    }
    for (Tween* tween : host.GetComponents<Tween>()) {
        // A tween inside a sequence is passed over even when its own target matches; only the
        // sequence's target decides.
        if (!tween->IsPlaying() || tween->inSequence_ || tween->target_ != target) continue;
        tween->Kill(complete);
        ++ended;
    }
    return ended;
}

void Tween::Begin(float seconds, Setter apply) {
    apply_ = std::move(apply);
    duration_ = seconds > 0 ? seconds : 0;
    elapsed_ = 0;
    playing_ = true;
    complete_ = false;
    if (duration_ <= 0 && apply_) apply_(1.0f);
}

void Tween::Update() {
    if (!playing_ || inSequence_) return;
    Goto(elapsed_ + (unscaled_ ? Time::UnscaledDeltaTime() : Time::DeltaTime()));
}

void Tween::ApplyAt(float seconds) {
    if (!apply_) return;
    if (duration_ <= 0) {
        apply_(1.0f);
        return;
    }
    // Splits the run into a loop number and a share of that loop. With a duration of 2, second 2.5
    // is loop 1 at share 0.25; under Yoyo odd loops run backwards, so the curve is read at 0.75.
    float loopIndex = std::floor(seconds / duration_);
    float t = (seconds - loopIndex * duration_) / duration_;
    const bool backwards = loopType_ == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1;
    apply_(Evaluate(ease_, backwards ? 1.0f - t : t));
}

void Tween::Goto(float seconds) {
    if (!playing_) return;
    elapsed_ = std::max(0.0f, seconds);
    const float total = TotalDuration();
    // A negative total marks an endless tween and must not reach the comparison, which it would
    // pass at once. Otherwise a one-second tween at 0.99995 seconds is finished here.
    if (total >= 0 && total - elapsed_ <= EndToleranceSeconds) {
        Finish();
        return;
    }
    ApplyAt(elapsed_);
}

void Tween::Finish() {
    playing_ = false;
    complete_ = true;
    if (apply_) {
        // The last loop's end: the start again after an even number of yoyo loops.
        const bool atStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
        apply_(Evaluate(ease_, atStart ? 0.0f : 1.0f));
    }
    // The callback is moved to a local and run last, so it runs once and finds the tween already
    // marked complete.
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (autoKill_) Object::Destroy(this);
    if (callback) callback();
}

void Tween::Kill(bool complete) {
    if (!playing_) return;
    if (complete) {
        // Completing skips all remaining loops. An endless tween ends at share 1, a yoyo tween
        // with two loops back at share 0.
        Finish();
        return;
    }
    playing_ = false;
    onComplete_ = nullptr;
    if (autoKill_) Object::Destroy(this);
}

// ---- TweenSequence ---------------------------------------------------------

TweenSequence* TweenSequence::Create(GameObject& host) { return host.AddComponent<TweenSequence>(); }

// The tween's total length is read now, so its loops must be set before it is inserted. From here
// on it follows the sequence's scaled clock, whatever its own unscaled setting says.
TweenSequence& TweenSequence::Insert(float atSeconds, Tween& tween) {
    tween.inSequence_ = true;
    tween.autoKill_ = false;  // the sequence restarts it every loop and destroys it at its end
    tracks_.push_back(Track{atSeconds, Handle<Tween>(&tween), nullptr});
    const float total = tween.TotalDuration();
    // An endless tween counts as length 0, so a following Append starts at the same time as it.
    duration_ = std::max(duration_, atSeconds + std::max(0.0f, total));
    return *this;
}

TweenSequence& TweenSequence::Append(Tween& tween) { return Insert(duration_, tween); }

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    tracks_.push_back(Track{atSeconds, Handle<Tween>(), std::move(callback)});
    duration_ = std::max(duration_, atSeconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    return InsertCallback(duration_, std::move(callback));
}

// Brings every unfinished track whose time has come up to `loopSeconds` of the current loop. The
// order is a snapshot of indices, so tracks added by a callback wait for the next step.
void TweenSequence::StepTo(float loopSeconds) {
    // Tracks in time order, stable: one time keeps insertion order.
    std::vector<std::size_t> order(tracks_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return tracks_[a].at != tracks_[b].at ? tracks_[a].at < tracks_[b].at : a < b;
    });
    for (std::size_t index : order) {
        Track* track = &tracks_[index];
        if (!playing_) return;  // a callback killed the sequence
        if (track->done || loopSeconds < track->at) continue;
        if (track->callback) {
            // Marked before the call, and the function copied, because the callback may add tracks
            // and so reallocate the vector that holds this one.
            track->done = true;
            auto callback = track->callback;
            callback();
        } else if (Tween* tween = track->tween.Get()) {
            tween->Goto(loopSeconds - track->at);
            if (!tween->IsPlaying()) track->done = true;
        } else {
            track->done = true;
        }
    }
}

void TweenSequence::Update() {
    if (!playing_) return;
    elapsed_ += Time::DeltaTime();
    // A long frame can cross several loops, and each pass plays one. With a duration of 1 and 1.25
    // seconds elapsed, the first loop is played out and the next is stepped to 0.25 in the same
    // frame.
    while (playing_) {
        const bool loopEnds = duration_ - elapsed_ <= EndToleranceSeconds;
        // Stepping slightly past the end lets a track placed exactly at the end run although the
        // summed time falls just short of it.
        StepTo(loopEnds ? duration_ + EndToleranceSeconds : elapsed_);
        if (!playing_ || !loopEnds) return;
        ++loop_;
        if (loops_ > 0 && loop_ >= loops_) {
            Finish();
            return;
        }
        // The next loop: tweens restart from their start.
        elapsed_ -= duration_;
        // Goto ignores a tween that is not playing, so the flag must be set again or finished
        // tweens would stand still in the next loop.
        for (Track& track : tracks_) {
            track.done = false;
            if (Tween* tween = track.tween.Get()) {
                tween->playing_ = true;
                tween->complete_ = false;
            }
        }
        // A sequence without length would never use up its elapsed time, and an endless one would
        // spin here forever; it gets one loop per frame instead.
        if (duration_ <= 0) return;
    }
}

void TweenSequence::Finish() {
    playing_ = false;
    for (Track& track : tracks_) {
        // Insert turned off the tweens' self-destruction so that loops can reuse them, which
        // leaves their removal to the sequence.
        if (Tween* tween = track.tween.Get()) Object::Destroy(tween);
    }
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    Object::Destroy(this);
    if (callback) callback();
}

void TweenSequence::Kill(bool complete) {
    if (!playing_) return;
    if (complete) {
        // Plays out the current loop only; further loops are dropped. A callback run in this step
        // may itself end the sequence, hence the check before Finish.
        StepTo(duration_ + EndToleranceSeconds);
        if (playing_) Finish();
        return;
    }
    playing_ = false;
    onComplete_ = nullptr;
    for (Track& track : tracks_) {
        if (Tween* tween = track.tween.Get()) {
            // Stops the tween and drops its completion callback. Kill does nothing for one that
            // has already finished, so the destruction below is separate.
            tween->Kill(false);
            Object::Destroy(tween);
        }
    }
    Object::Destroy(this);
}

}  // namespace Platform
