#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/util/Json.h"

namespace Orvex::ABTest {

// One overlay entry: which cell of which row it changes ("column", "pk") and
// its value per key (a test group or a player segment). The key and the
// values stay as read; they are checked when the entry is applied.
class IUserSegmentation {
public:
    virtual ~IUserSegmentation() = default;
    [[nodiscard]] virtual const std::string& ColumnName() const = 0;
    // The row's primary key as read: an object of key-column name to value.
    [[nodiscard]] virtual const Core::Json::Value& PK() const = 0;
};

// A test entry: the value of the cell per group of one test. Two are equal
// when their test names are.
class TestData final : public IUserSegmentation {
public:
    TestData(std::string testName, std::string columnName, Core::Json::Value pk, Core::Json::Value values)
        : testName_(std::move(testName)),
          columnName_(std::move(columnName)),
          pk_(std::move(pk)),
          values_(std::move(values)) {}

    [[nodiscard]] const std::string& TestName() const noexcept { return testName_; }
    [[nodiscard]] const std::string& ColumnName() const override { return columnName_; }
    [[nodiscard]] const Core::Json::Value& PK() const override { return pk_; }
    // "group_values" as read: an object of group id to value.
    [[nodiscard]] const Core::Json::Value& Values() const noexcept { return values_; }

    friend bool operator==(const TestData& a, const TestData& b) noexcept {
        return a.testName_ == b.testName_;
    }

private:
    std::string testName_;
    std::string columnName_;
    Core::Json::Value pk_;
    Core::Json::Value values_;
};

// A segment entry: the value of the cell per player segment. A value may be
// a nested test, which then decides the cell for that segment.
class SegmentData final : public IUserSegmentation {
public:
    using SegmentValue = std::variant<Core::Json::Value, std::shared_ptr<const TestData>>;

    SegmentData(std::string columnName, Core::Json::Value pk,
                std::vector<std::pair<std::string, SegmentValue>> values)
        : columnName_(std::move(columnName)), pk_(std::move(pk)), values_(std::move(values)) {}

    [[nodiscard]] const std::string& ColumnName() const override { return columnName_; }
    [[nodiscard]] const Core::Json::Value& PK() const override { return pk_; }
    // Segment id to value, in file order; ids are distinct.
    [[nodiscard]] const std::vector<std::pair<std::string, SegmentValue>>& Values() const noexcept {
        return values_;
    }
    // The value of `segment`, or null when there is none.
    [[nodiscard]] const SegmentValue* Find(const std::string& segment) const {
        for (const auto& [id, value] : values_) {
            if (id == segment) return &value;
        }
        return nullptr;
    }
    // The nested tests among the values, in value order.
    [[nodiscard]] std::vector<std::shared_ptr<const TestData>> GetABTestData() const {
        std::vector<std::shared_ptr<const TestData>> tests;
        for (const auto& [id, value] : values_) {
            if (const auto* test = std::get_if<std::shared_ptr<const TestData>>(&value))
                tests.push_back(*test);
        }
        return tests;
    }

private:
    std::string columnName_;
    Core::Json::Value pk_;
    std::vector<std::pair<std::string, SegmentValue>> values_;
};

}  // namespace Orvex::ABTest

template <>
struct std::hash<Orvex::ABTest::TestData> {
    std::size_t operator()(const Orvex::ABTest::TestData& test) const noexcept {
        return std::hash<std::string>{}(test.TestName());
    }
};
