#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/util/EventSource.h"

namespace Corvalis::Configuration {
class BotsSetting;
class BotsSettings;
}  // namespace Corvalis::Configuration

namespace Corvalis::Simulation {

// The profile shown for a bot; handed on unchanged.
class BotProfileData;

// Who the bot is: the difficulty of the selected tier and its shown profile.
struct BotData {
    std::string Difficulty;
    std::shared_ptr<const BotProfileData> Profile;
};

// The bot opponent in use: its data and the bots-settings row chosen for its
// difficulty. Creating one copies the row into the bot tuning parameters and
// then follows those parameters: a change of one of them (the developer menu)
// writes the new value into the row, a change of CurrentBotId switches to the
// row of that id.
//
// The parameter handlers belong to this object: they go when it goes (a bot
// state replaced by a new one) or when StopFollowingTuning is called (the
// match has ended), so a stale bot state never reacts to a later change.
// Main thread only.
class BotState {
public:
    using RowPointer = std::shared_ptr<Configuration::BotsSetting>;

    // Chooses, each equally likely (the engine's random numbers), one of the
    // rows of the configuration service's BotsSettings table whose difficulty
    // is exactly data.Difficulty. Throws Platform::InvalidOperationException
    // "No bots-settings row has the difficulty '<difficulty>'." when none has,
    // or when the table cannot be read now.
    explicit BotState(BotData data);
    // The same over a given table.
    BotState(BotData data, std::shared_ptr<const Configuration::BotsSettings> table);
    ~BotState();
    BotState(const BotState&) = delete;
    BotState& operator=(const BotState&) = delete;

    [[nodiscard]] const BotData& Data() const noexcept { return data; }
    [[nodiscard]] const std::shared_ptr<const BotProfileData>& Profile() const noexcept {
        return data.Profile;
    }
    // The row in use; the bot reads it at every decision.
    [[nodiscard]] Configuration::BotsSetting& Settings() const noexcept { return *settings; }
    [[nodiscard]] const RowPointer& SettingsRow() const noexcept { return settings; }
    // Replaces the row (a null row is refused with Platform::ArgumentNullException).
    void SetSettings(RowPointer row);

    // Removes the parameter handlers; the row stays as it is.
    void StopFollowingTuning() noexcept;
    // Adds the handlers again (a bot state kept for a rematch), without copying.
    void FollowTuning();
    [[nodiscard]] bool IsFollowingTuning() const noexcept { return !subscriptions.empty(); }

private:
    void CopyRowToTuning() const;

    BotData data;
    std::shared_ptr<const Configuration::BotsSettings> table;
    RowPointer settings;
    std::vector<Platform::Subscription> subscriptions;
};

}  // namespace Corvalis::Simulation
