/*
 * Takes the place of the real sender of user settings, so that tests can check which settings were
 * sent, in which order and in how many requests.
 */
#pragma once

#include <vector>

#include "services/UserSettingsData.h"

namespace RecordsTest {

// Keeps every update-user-settings request as (key, value) pairs.
class FakeSettingsRequests final : public Corvalis::Services::IUserSettingsRequests {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    void SendUpdateUserSettingsRequest(vorlink::user_proto::UpdateUserSettingsRequest request) override {
        Pairs pairs;
        for (const auto& kv : request.settings_updates()) {
            // The stored pairs drop the namespace, so it is checked here.
            EXPECT_EQ(kv.ns(), "settings");
            pairs.emplace_back(kv.key(), kv.string());
        }
        sent.push_back(std::move(pairs));
    }
    std::vector<Pairs> sent;
};

}  // namespace RecordsTest
