/*
 * Keeps one process-wide record of borrowed seam pointers, read through Current. Install and
 * Remove walk it pairwise through ForEachSeam, so an owner touches only the pointers it sets,
 * while Reset overwrites the whole record.
 */
#include "match/driver/MatchSeams.h"

namespace Corvalis::Match {

namespace {

MatchServices& Slot() noexcept {
    static MatchServices services;
    return services;
}

// Calls `visit(installed, given)` for every seam of the two records.
template <class Visit>
void ForEachSeam(MatchServices& installed, const MatchServices& given, Visit&& visit) noexcept {
    // A seam added to MatchServices needs a line here too, or Install and Remove pass over it.
    visit(installed.GameView, given.GameView);
    visit(installed.CameraZoom, given.CameraZoom);
    visit(installed.Flow, given.Flow);
    visit(installed.Windows, given.Windows);
    visit(installed.TierCards, given.TierCards);
    visit(installed.ProfileManager, given.ProfileManager);
    visit(installed.PendingPurchases, given.PendingPurchases);
    visit(installed.Relay, given.Relay);
    visit(installed.Avatars, given.Avatars);
}

}  // namespace

void MatchServices::Install(const MatchServices& services) noexcept {
    ForEachSeam(Slot(), services, [](auto*& installed, auto* given) {
        if (given != nullptr) installed = given;
    });
}

void MatchServices::Remove(const MatchServices& services) noexcept {
    ForEachSeam(Slot(), services, [](auto*& installed, auto* given) {
        // When view A has been replaced by B, A's late Remove compares B with A and leaves B in
        // place.
        if (given != nullptr && installed == given) installed = nullptr;
    });
}

void MatchServices::Reset() noexcept { Slot() = MatchServices{}; }

const MatchServices& MatchServices::Current() noexcept { return Slot(); }

}  // namespace Corvalis::Match
