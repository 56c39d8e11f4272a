#pragma once

namespace Platform {
class Animator;
class GameObject;
}  // namespace Platform

namespace Corvalis::Ads {

// The rewards window's template with the earned-cards animation
// (RewardCardEarnedAnimationController) and the animator graph its code
// expects, on the node "Animation":
//   "Rewards_Waiting" -"Open"-> "Rewards_Open" -0.5 s-> "Rewards_CardReveal"
//   (reveal hook; event OnShowCoinsRefund at 0.2 s) -0.5 s or "SkipReveal"->
//   "Rewards_CardIdle" (idle hook) -"RevealCard"-> reveal / -"Lineup"->
//   "Rewards_Lineup" (event ShowAllCards at 0) -0.5 s-> "Rewards_LineupIdle";
//   from the idle states -"Exit"-> "Rewards_Exit" (exit hook) -0.5 s->
//   "Rewards_Closed".
// Beside it: the window, its full-screen button ("Button") and the cards'
// holder ("Cards").
class RewardsWindowTemplate {
public:
    static constexpr const char* WaitingState = "Rewards_Waiting";
    static constexpr const char* OpenState = "Rewards_Open";
    static constexpr const char* CardRevealState = "Rewards_CardReveal";
    static constexpr const char* CardIdleState = "Rewards_CardIdle";
    static constexpr const char* LineupState = "Rewards_Lineup";
    static constexpr const char* LineupIdleState = "Rewards_LineupIdle";
    static constexpr const char* ExitState = "Rewards_Exit";
    static constexpr const char* ClosedState = "Rewards_Closed";
    // Seconds of the timed states above.
    static constexpr float OpenSeconds = 0.5f;
    static constexpr float CardRevealSeconds = 0.5f;
    static constexpr float RefundEventSeconds = 0.2f;
    static constexpr float LineupSeconds = 0.5f;
    static constexpr float ExitSeconds = 0.5f;

    RewardsWindowTemplate() = delete;
    // Makes the window class known by name and registers the template under
    // the rewards window entry's template id (again replaces it); no
    // template, with a warning, when the window registry has no such entry.
    // Main thread.
    static void Register();
    // Fills a rewards window's root node.
    static void Build(Platform::GameObject& root);
    static void BuildAnimator(Platform::Animator& animator);
};

}  // namespace Corvalis::Ads
