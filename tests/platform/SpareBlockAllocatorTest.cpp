#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/SpareBlockAllocator.h"

namespace Platform {
namespace {

struct Record {
    explicit Record(std::string text) : text(std::move(text)) {}
    std::string text;
};

std::shared_ptr<const Record> Make(std::string text) {
    return std::allocate_shared<const Record>(SpareBlockAllocator<const Record>(), std::move(text));
}

TEST(SpareBlockAllocator, TheNextRecordReusesTheBlockOfTheLastOneDropped) {
    auto first = Make("first");
    const void* block = first.get();
    first.reset();

    const auto second = Make("second");

    EXPECT_EQ(second.get(), block);
    EXPECT_EQ(second->text, "second");
}

// More records alive at once than the allocator keeps spares for: each is its
// own object; once all are dropped, the spares hold blocks of the first ones
// dropped, and the next records take those first and hold their own values.
TEST(SpareBlockAllocator, RecordsBeyondTheSparesComeFromTheHeapAndGoBackToIt) {
    constexpr std::size_t Count = 10;
    constexpr std::size_t Spares = 4;
    std::vector<std::shared_ptr<const Record>> records;
    std::set<const void*> blocks;
    for (std::size_t i = 0; i < Count; ++i) {
        records.push_back(Make(std::to_string(i)));
        blocks.insert(records.back().get());
    }
    EXPECT_EQ(blocks.size(), Count);
    std::set<const void*> firstDropped;
    while (!records.empty()) {
        if (firstDropped.size() < Spares) firstDropped.insert(records.back().get());
        records.pop_back();
    }

    std::vector<std::shared_ptr<const Record>> again;
    for (std::size_t i = 0; i < Count; ++i) again.push_back(Make("again " + std::to_string(i)));

    for (std::size_t i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again[i]->text, "again " + std::to_string(i));
        if (i < Spares) EXPECT_TRUE(firstDropped.contains(again[i].get()));
    }
}

// A record dropped on a thread that then ends: the thread's spares go back to
// the heap (a sanitizer build reports a leak otherwise), and the records the
// thread made meanwhile hold their own values.
TEST(SpareBlockAllocator, AThreadsSparesGoBackToTheHeapWhenItEnds) {
    auto made = Make("made here");
    std::thread worker([moved = std::move(made)]() mutable {
        moved.reset();
        const auto there = Make("made there");
        EXPECT_EQ(there->text, "made there");
        const auto another = Make("another");
        EXPECT_EQ(another->text, "another");
    });
    worker.join();
    EXPECT_EQ(Make("after")->text, "after");
}

}  // namespace
}  // namespace Platform
