#pragma once

#include <utility>

#include "core/persistence/UserService.h"

namespace CorvaTest {

// A user service that only holds the record it was given: both names read and
// write the same record, and nothing is stored.
class FakeUserService final : public Orvex::User::IUserService {
public:
    [[nodiscard]] Orvex::User::UserRecord GetUserData() const override { return record; }
    void SetUserData(Orvex::User::UserRecord value) override { record = std::move(value); }
    [[nodiscard]] Orvex::User::UserRecord GetUser() const override { return record; }
    void SetUser(Orvex::User::UserRecord value) override { record = std::move(value); }

    Orvex::User::UserRecord record;
};

}  // namespace CorvaTest
