/*
 * Drives the view container with updates, plain values and wallet messages, and reads back which
 * handlers it opened. Recording handlers write one line per open to a shared log, so the log gives
 * both the choice of views and their order. A handler can be told to hold its open or to fail,
 * which shows that the container waits for one view before the next and stops at the first
 * failure. The message tests add a receiver over a scripted backend, so bytes end up on the same
 * route as a ready update.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ViewsFixture.h"
#include "app/views/QbxMessageReceiver.h"
#include "app/views/QbxViewContainer.h"
#include "platform/di/DiContainer.h"
#include "support/RecordingRemoteWallet.h"
#include "vorlink_user.pb.h"

namespace ViewsTest {
namespace {

using Corvalis::Views::IQbxChangesViewHandler;
using Corvalis::Views::IQbxUpdateViewHandler;
using Corvalis::Views::IQbxViewHandler;
using Corvalis::Views::QbxViewContainer;

// What the handlers were asked to show, in order: "<type> update <products>"
// or "<type> changes <products>".
using OpenLog = std::vector<std::string>;

// Joins product names with commas in collection order, so coin and gem give "coin,gem"; an empty
// collection gives an empty string.
template <class TValue>
std::string Products(const ValueCollection<TValue>& values) {
    std::string names;
    for (const auto& value : values) names += (names.empty() ? "" : ",") + value->Product()->Name();
    return names;
}

// A handler of one type that records each open. With `hold`, each open
// waits until Release; with `fail`, it throws.
class RecordingHandler : public virtual IQbxViewHandler {
public:
    RecordingHandler(std::string type, OpenLog& log) : type_(std::move(type)), log_(log) {}
    std::string Type() const override { return type_; }

    bool hold = false;
    bool fail = false;
    // Completes the oldest held open, and needs at least one to be held. The entry leaves the list
    // before it completes, so a continuation that runs at once and opens this handler again finds
    // the list already up to date.
    void Release() {
        auto first = held_.front();
        held_.erase(held_.begin());
        first.TrySetResult();
    }

protected:
    // Logs before it fails or waits, so a failing open still shows in the log. With both flags
    // set, failure wins.
    Platform::Task<void> Record(const std::string& entry) {
        log_.push_back(type_ + " " + entry);
        // Thrown straight from the call rather than stored in a returned task, so the container
        // has to turn it into a faulted task itself.
        if (fail) throw std::runtime_error(type_ + " view failed");
        if (!hold) return Platform::Task<void>::CompletedTask();
        held_.emplace_back();
        return held_.back().GetTask();
    }

private:
    std::string type_;
    OpenLog& log_;
    std::vector<Platform::TaskCompletionSource<void>> held_;
};

class UpdateHandler : public RecordingHandler, public IQbxUpdateViewHandler {
public:
    using RecordingHandler::RecordingHandler;
    Platform::Task<void> Open(QbxUpdate update) override {
        return Record("update " + Products(update.Changes->GetValues(nullptr, nullptr)));
    }
};

// Takes updates and plain values alike. Declaring another Open here would hide the inherited
// overload, so the using-declaration brings it back into view.
class UpdateAndChangesHandler : public UpdateHandler, public IQbxChangesViewHandler {
public:
    using UpdateHandler::Open;
    using UpdateHandler::UpdateHandler;
    Platform::Task<void> Open(ValueCollection<IProductPropertyValue> changes) override {
        return Record("changes " + Products(changes));
    }
};

// The game's five handler kinds in the game's order, recording.
class QbxViewContainerTest : public ViewsTest {
protected:
    // The list order given here is the order in which views open. Equipment and character handlers
    // take updates but not plain values, which the value tests rely on.
    QbxViewContainerTest() {
        currency = std::make_shared<UpdateAndChangesHandler>("currency", opened);
        equipment = std::make_shared<UpdateHandler>("equipment", opened);
        character = std::make_shared<UpdateHandler>("character", opened);
        gacha = std::make_shared<UpdateAndChangesHandler>("gacha", opened);
        gachaCard = std::make_shared<UpdateAndChangesHandler>("gacha_card", opened);
        views = std::make_unique<QbxViewContainer>(
            QbxViewContainer::HandlerList{currency, equipment, character, gacha, gachaCard});
    }

    // Declared before the handlers because they keep a reference to it, so it is destroyed after
    // them.
    OpenLog opened;
    std::shared_ptr<UpdateAndChangesHandler> currency;
    std::shared_ptr<UpdateHandler> equipment;
    std::shared_ptr<UpdateHandler> character;
    std::shared_ptr<UpdateAndChangesHandler> gacha;
    std::shared_ptr<UpdateAndChangesHandler> gachaCard;
    std::unique_ptr<QbxViewContainer> views;
};

TEST_F(QbxViewContainerTest, AnUpdateOpensTheViewsOfItsTypesInListOrderOneAtATime) {
    currency->hold = true;
    // The character change comes first in the update; the currency view still opens first.
    Platform::Task<void> task =
        views->Open(Update({Change("character_ace", 0, 1), Change("coin", 10, 60), Change("gem", 0, 5)}));

    // Coin and gem both belong to the currency view, yet it opens once, and it is given the whole
    // update, character change included.
    EXPECT_EQ(opened, (OpenLog{"currency update character_ace,coin,gem"}));
    EXPECT_FALSE(task.IsCompleted());
    // The character view has not been opened at this point; releasing the currency view lets the
    // container go on to it.
    currency->Release();
    Await(task);
    EXPECT_EQ(opened,
              (OpenLog{"currency update character_ace,coin,gem", "character update character_ace,coin,gem"}));
}

TEST_F(QbxViewContainerTest, ValuesOpenOnlyTheViewsThatShowValues) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int64_t>> values;
        OpenLog opened;
    };
    const std::vector<Case> cases = {
        {"packs and pack cards",
         {{"card_of_pack", 1}, {"pack_tier1_gold", 2}},
         {"gacha changes card_of_pack,pack_tier1_gold", "gacha_card changes card_of_pack,pack_tier1_gold"}},
        // The card views show updates only.
        {"a character", {{"character_luna", 1}}, {}},
        {"coins and equipment", {{"jersey_001", 1}, {"coin", 5}}, {"currency changes jersey_001,coin"}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        opened.clear();
        Await(views->Open(Values(c.values)));
        EXPECT_EQ(opened, c.opened) << c.name;
    }
}

TEST_F(QbxViewContainerTest, TokensAndAnEmptyUpdateOpenNothing) {
    Await(views->Open(Update({Change("event_token", 0, 3)})));
    // An update whose change container is null; a handler opened with it would dereference that
    // null.
    Await(views->Open(QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt)));
    Await(views->Open(Values({{"event_token", 3}})));
    EXPECT_TRUE(opened.empty());
}

TEST_F(QbxViewContainerTest, AFailingViewFaultsTheTaskAndStopsTheLaterViews) {
    // At the call, and after the view was awaited.
    currency->fail = true;
    // The throwing view makes the task finish within the call, so no frame is pumped. The shoes
    // would open the equipment view next, but it stays out of the log.
    Platform::Task<void> failedAtOnce =
        views->Open(Update({Change("coin", 0, 5), Change("shoes_001", 0, 1)}));
    ASSERT_TRUE(failedAtOnce.IsCompleted());
    EXPECT_THROW(failedAtOnce.GetResult(), std::runtime_error);
    EXPECT_EQ(opened, (OpenLog{"currency update coin,shoes_001"}));

    currency->fail = false;
    opened.clear();
    gacha->hold = true;
    Platform::Task<void> failedLater = views->Open(Values({{"pack_tier1_gold", 1}, {"card_of_pack", 1}}));
    // Set while the gacha view is still held: the flag is read when the card view opens, so the
    // second view fails after a real wait.
    gachaCard->fail = true;
    EXPECT_FALSE(failedLater.IsCompleted());
    gacha->Release();
    EXPECT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return failedLater.IsCompleted(); }));
    EXPECT_THROW(failedLater.GetResult(), std::runtime_error);

    // A failure after the first view keeps the views after it shut.
    opened.clear();
    gachaCard->fail = false;
    gacha->hold = false;
    gacha->fail = true;
    Platform::Task<void> packsFailed = views->Open(Values({{"card_of_pack", 1}, {"pack_tier1_gold", 1}}));
    EXPECT_THROW(packsFailed.GetResult(), std::runtime_error);
    EXPECT_EQ(opened, (OpenLog{"gacha changes card_of_pack,pack_tier1_gold"}));
}

// ---- wallet messages ---------------------------------------------------------

TEST_F(QbxViewContainerTest, AWalletMessageIsRoutedAsTheUpdateItsBytesYield) {
    CorvaTest::RecordingRemoteWallet remote;
    remote.answer = [&] { return std::optional<QbxUpdate>(Update({Change("gem", 1, 4)})); };
    Platform::DiContainer container;
    container.Bind<Orvex::Qbx::IQbxServiceBackend>().FromInstance(&remote);
    container.Bind<Corvalis::Views::QbxMessageReceiver>().AsSingle();
    // Supplies the receiver; without this call, opening a message faults, as the next test checks.
    views->Inject(container);

    const vorlink::user_proto::CreateSessionResponse carrier;
    Await(views->Open(std::string("\x0a\x01", 2), carrier));
    ASSERT_EQ(remote.received.size(), 1u);
    EXPECT_EQ(remote.received[0].MessageId, 0u);
    EXPECT_EQ(remote.received[0].Bytes, std::string("\x0a\x01", 2));
    EXPECT_EQ(opened, (OpenLog{"currency update gem"}));

    // No bytes, or bytes that yield no update: nothing is shown.
    opened.clear();
    Await(views->Open(std::string(), carrier));
    // Still one: empty bytes stop before the backend.
    EXPECT_EQ(remote.received.size(), 1u);
    remote.answer = nullptr;
    Await(views->Open(std::string("\x0a\x01", 2), carrier));
    EXPECT_EQ(remote.received.size(), 2u);
    EXPECT_TRUE(opened.empty());

    // Bytes the backend cannot decode fault the task.
    remote.answer = []() -> std::optional<QbxUpdate> { throw std::runtime_error("not a wallet message"); };
    Platform::Task<void> undecodable = views->Open(std::string("junk"), carrier);
    ASSERT_TRUE(undecodable.IsCompleted());
    EXPECT_THROW(undecodable.GetResult(), std::runtime_error);
    EXPECT_TRUE(opened.empty());
}

TEST_F(QbxViewContainerTest, AWalletMessageWithoutAReceiverFaultsTheTask) {
    const vorlink::user_proto::CreateSessionResponse carrier;
    Platform::Task<void> task = views->Open(std::string("\x0a\x01", 2), carrier);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), Platform::InvalidOperationException);
}

// A null handler is refused when the container is built, not at the first open. As a plain TEST,
// it needs a suite name other than the fixture's, since googletest rejects mixing the two kinds in
// one suite.
TEST(QbxViewContainer, RefusesAMissingHandler) {
    EXPECT_THROW(QbxViewContainer(QbxViewContainer::HandlerList{nullptr}), Platform::ArgumentNullException);
}

}  // namespace
}  // namespace ViewsTest
