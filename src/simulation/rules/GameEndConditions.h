#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "simulation/state/Fwd.h"

// The composable tests on a match state that end a set or the match.
// Conditions are immutable once built and may be shared; main thread.

class IGameEndCondition {
public:
    using ConditionTest = bool (*)(const IGameEndCondition&);

    virtual ~IGameEndCondition() = default;

    [[nodiscard]] virtual bool IsSatisfied(const GameState& gameState) const = 0;
    // Whether this condition, or a condition inside it, is a T (or a kind of T).
    template <class T>
    [[nodiscard]] bool ContainsConditionOfType() const {
        return ContainsCondition(&IsOfType<T>);
    }
    // Whether `test` holds for this condition or a condition inside it (the
    // composites ask only their members).
    [[nodiscard]] virtual bool ContainsCondition(ConditionTest test) const = 0;

private:
    template <class T>
    static bool IsOfType(const IGameEndCondition& condition) {
        return dynamic_cast<const T*>(&condition) != nullptr;
    }
};

using GameEndConditionPointer = std::shared_ptr<const IGameEndCondition>;

// Never satisfied unless overridden; contains itself.
class BaseGameEndCondition : public IGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState&) const override { return false; }
    [[nodiscard]] bool ContainsCondition(ConditionTest test) const override { return test(*this); }
};

// Every member, in order, stopping at the first that fails; true when empty.
class AllCondition final : public BaseGameEndCondition {
public:
    explicit AllCondition(std::vector<GameEndConditionPointer> conditions)
        : conditions(std::move(conditions)) {}
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
    [[nodiscard]] bool ContainsCondition(ConditionTest test) const override;

private:
    std::vector<GameEndConditionPointer> conditions;
};

// Some member, in order, stopping at the first that holds; false when empty.
class AnyCondition final : public BaseGameEndCondition {
public:
    explicit AnyCondition(std::vector<GameEndConditionPointer> conditions)
        : conditions(std::move(conditions)) {}
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
    [[nodiscard]] bool ContainsCondition(ConditionTest test) const override;

private:
    std::vector<GameEndConditionPointer> conditions;
};

// Never.
class EndlessCondition final : public BaseGameEndCondition {};

// Always.
class NoCondition final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState&) const override { return true; }
};

// A player's Score >= GameSettings' points per set (player 0 tested first).
class ScoreReachedMax final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};

// The two Scores differ.
class ScoreIsDifferent final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};

// |Score difference| >= amount.
class ScoreDifferenceHigherOrEqual final : public BaseGameEndCondition {
public:
    explicit ScoreDifferenceHigherOrEqual(std::int32_t amount) noexcept : amount(amount) {}
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;

private:
    std::int32_t amount;
};

// The two SetScores differ.
class SetScoreIsDifferent final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};

// |SetScore difference| >= amount.
class SetScoreDifferenceHigherOrEqual final : public BaseGameEndCondition {
public:
    explicit SetScoreDifferenceHigherOrEqual(std::int32_t amount) noexcept : amount(amount) {}
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;

private:
    std::int32_t amount;
};

// The higher SetScore >= the tuning value SetScoreToWinGame, read at each test.
class HasReachedDesiredSetAmount final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};

// The state's MatchDuration >= GameSettings' match duration (whole seconds).
class DurationIsOver final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};

// The phase in force is Repositioning or Serving.
class GameIsInIdle final : public BaseGameEndCondition {
public:
    [[nodiscard]] bool IsSatisfied(const GameState& gameState) const override;
};
