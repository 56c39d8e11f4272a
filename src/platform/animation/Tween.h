#pragma once

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"
#include "platform/graphics/Color.h"

namespace Platform {

class GameObject;
class TweenSequence;

// Easing curves of the tweens: the share of the way done at time share t (0 to 1).
enum class Ease {
    Linear,
    // 1 − sqrt(1 − t²): slow start, fast end.
    InCirc,
    InQuad,
    OutQuad,
    InOutQuad,
    InSine,
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
};

// t is clamped to [0, 1] first; every curve gives 0 at 0 and 1 at 1.
[[nodiscard]] float Evaluate(Ease ease, float t) noexcept;

// The tweening library's default easing: the ease of a tween that names
// none there, OutQuad (fast start, slow end). Tweens made here start Linear;
// code that moves a value "with the default ease" sets DefaultEase.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// How a looping tween starts its next loop.
enum class LoopType {
    Restart,  // from the start value again
    Yoyo,     // backwards, then forwards again
};

// A value moved from a start to an end over a duration on the engine clock
// (scaled game time unless SetUnscaled), stepping in Update. A tween is a
// component of a host node and goes with it; by default it destroys itself
// when it completes or is killed (SetAutoKill(false) keeps it for reuse), so
// hold it through a Handle<Tween> beyond the frame.
//
// Completion: after its last loop the end value is applied exactly, then the
// OnComplete callback runs once. Kill(false) stops where it is and drops the
// callback; Kill(true) applies the end value and runs the callback in the
// call. Loops: 1 by default, −1 endless (an endless tween never completes by
// itself). A duration of 0 or less applies the end value at once and
// completes on the next frame. Main thread only.
class Tween : public Component {
public:
    using Setter = std::function<void(float share)>;

    // Generic tweens: `apply` gets the eased share (0 to 1; an ease may
    // over- or under-shoot) and turns it into the value.
    static Tween* Start(GameObject& host, float seconds, Setter apply);
    static Tween* To(GameObject& host, float from, float to, float seconds,
                     std::function<void(float)> setter);
    static Tween* To(GameObject& host, Vector2 from, Vector2 to, float seconds,
                     std::function<void(Vector2)> setter);
    static Tween* To(GameObject& host, Vector3 from, Vector3 to, float seconds,
                     std::function<void(Vector3)> setter);
    static Tween* To(GameObject& host, Graphics::Color from, Graphics::Color to, float seconds,
                     std::function<void(Graphics::Color)> setter);
    // Node shortcuts: the node's world position and local scale from where they are now.
    static Tween* Move(GameObject& node, Vector3 target, float seconds);
    static Tween* ScaleTo(GameObject& node, Vector3 target, float seconds);
    // A punch: the value shakes about `start` and comes back to it. It
    // first moves by `punch`, then swings back and forth with a strength
    // that falls off to nothing, max(2, vibrato × seconds) swings in all
    // (each later one longer), the backward swings at `elasticity` (0 to 1)
    // of the forward ones; each swing eases with DefaultEase. It ends
    // exactly at `start`.
    static Tween* Punch(GameObject& host, Vector3 start, Vector3 punch, float seconds, int vibrato,
                        float elasticity, std::function<void(Vector3)> setter);
    // The node's local scale punched from where it is now.
    static Tween* PunchScale(GameObject& node, Vector3 punch, float seconds, int vibrato = 10,
                             float elasticity = 1);

    // Ends the tweens and tween sequences hosted on `host` whose target is
    // `target`, completing them (end values and callbacks, in the call) or
    // stopping them where they are. Returns how many it ended.
    static int KillTweensOf(GameObject& host, const void* target, bool complete);
    // The tweens of the node's own placement: those on the node targeting it
    // (Move, ScaleTo and the punches target their node).
    static int KillTweensOf(GameObject& node, bool complete) { return KillTweensOf(node, &node, complete); }

    Tween& SetEase(Ease ease) noexcept {
        ease_ = ease;
        return *this;
    }
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart) noexcept {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = loopType;
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    Tween& SetUnscaled(bool unscaled) noexcept {
        unscaled_ = unscaled;
        return *this;
    }
    Tween& SetAutoKill(bool autoKill) noexcept {
        autoKill_ = autoKill;
        return *this;
    }
    // What the tween moves, for KillTweensOf (not read otherwise; none by default).
    Tween& SetTarget(const void* target) noexcept {
        target_ = target;
        return *this;
    }
    [[nodiscard]] const void* Target() const noexcept { return target_; }

    // See the class note; nothing when the tween has already ended.
    void Kill(bool complete = false);

    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] bool IsComplete() const noexcept { return complete_; }
    [[nodiscard]] float Duration() const noexcept { return duration_; }
    [[nodiscard]] float Elapsed() const noexcept { return elapsed_; }
    [[nodiscard]] int Loops() const noexcept { return loops_; }
    // Seconds of all loops; negative for an endless tween.
    [[nodiscard]] float TotalDuration() const noexcept { return loops_ < 0 ? -1.0f : duration_ * loops_; }

protected:
    void Update() override;
    // Restarts this tween object from share 0 (derived tweens reuse themselves).
    void Begin(float seconds, Setter apply);

private:
    friend class TweenSequence;
    // Puts the tween at `seconds` of its whole run and completes it when
    // that is past its end; the owning sequence drives it this way.
    void Goto(float seconds);
    void ApplyAt(float seconds);
    void Finish();

    Setter apply_;
    std::function<void()> onComplete_;
    const void* target_ = nullptr;
    Ease ease_ = Ease::Linear;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;
    float duration_ = 0;
    float elapsed_ = 0;
    bool playing_ = false;
    bool complete_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool inSequence_ = false;
};

// Tweens and callbacks laid out on one timeline and played together:
// Insert puts a tween at a time, Append after everything so far,
// InsertCallback runs a callback when the play passes its time (in time
// order; callbacks at one time in insertion order). The sequence owns the
// stepping of its tweens; their own callbacks still run when they complete.
// Kill(false) stops all and drops every callback not yet run; Kill(true)
// runs the rest of the timeline within the call. Loops as for a tween (a
// callback runs once per loop). Main thread only.
class TweenSequence : public Component {
public:
    static TweenSequence* Create(GameObject& host);

    TweenSequence& Insert(float atSeconds, Tween& tween);
    TweenSequence& Append(Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& OnComplete(std::function<void()> callback) {
        onComplete_ = std::move(callback);
        return *this;
    }
    TweenSequence& SetLoops(int loops) noexcept {
        loops_ = loops == 0 ? 1 : loops;
        return *this;
    }
    TweenSequence& SetTarget(const void* target) noexcept {
        target_ = target;
        return *this;
    }
    [[nodiscard]] const void* Target() const noexcept { return target_; }

    void Kill(bool complete = false);

    [[nodiscard]] bool IsPlaying() const noexcept { return playing_; }
    [[nodiscard]] float Duration() const noexcept { return duration_; }

protected:
    void Update() override;

private:
    struct Track {
        float at = 0;
        Handle<Tween> tween;
        std::function<void()> callback;
        bool done = false;  // this loop
    };
    void StepTo(float loopSeconds);
    void Finish();

    std::vector<Track> tracks_;
    std::function<void()> onComplete_;
    const void* target_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    int loops_ = 1;
    int loop_ = 0;
    bool playing_ = true;
};

}  // namespace Platform
