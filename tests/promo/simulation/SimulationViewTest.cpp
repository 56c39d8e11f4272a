/*
 * Drives the simulation's debug view through a recording GUI, which feeds it one event a pass and
 * keeps the elements drawn, so tests can find them by kind and text. Offer configs are written as
 * JSON, read by the campaign reader and given to the simulation; the view's first frame turns them
 * into nodes and the links between them. Button presses, slider moves and touches are set up
 * before the pass that handles them, and their effect on the drawing may show only in the next
 * one. The drop-downs share one static current popup, so opening and closing is a matter between
 * all of them. The final test covers a separate helper that walks arrays of any rank.
 */
#include <memory>
#include <string>
#include <vector>

#include "DeliveryFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/imgui/GuiBehaviour.h"
#include "platform/imgui/RecordingGui.h"
#include "promo/engine/CampaignContent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/simulation/ArrayExtensions.h"
#include "promo/engine/simulation/DebugNodeView.h"
#include "promo/engine/simulation/GUIPopup.h"
#include "promo/engine/simulation/SimulationSystem.h"

namespace SimulationTest {
namespace {

namespace PS = Orvex::PromoSystem;
namespace Gui = Platform::Gui;
using DeliveryTest::Start;
using Kind = Gui::GuiElementKind;

// `publishes` is JSON text, brackets included, inserted as it stands: "[]" makes a trigger that
// publishes nothing. The default date is one hour after Start.
std::string DateTrigger(const std::string& publishes, std::int64_t at = Start + 3600) {
    return R"({"kind": "TriggerOnDate", "name": "Clock", "ActivationDates": [)" + std::to_string(at) +
           R"(], "onActivateEvents": )" + publishes + "}";
}
std::string EventTrigger(const std::string& name, const std::string& awaits) {
    // As with the date trigger, `awaits` has to be a complete JSON array.
    return R"({"kind": "TriggerOnEvent", "name": ")" + name +
           R"(", "activationEventConfig": {"EventsNames": )" + awaits + "}}";
}

class SimulationViewTest : public DeliveryTest::DeliveryTest {
protected:
    SimulationViewTest() {
        // The GUI is made current in the constructor, so it is in place before a test creates a
        // view that draws to it.
        Gui::ImmediateGui::SetCurrent(&gui);
        PS::PromoDelegates hooks;
        hooks.EventsDelegate = events;
        hooks.LayoutDelegate = std::make_shared<PromoEngineTest::NamedLayout>();
        PS::PromoManager::Initialize(std::move(hooks));
    }
    void TearDown() override {
        // The current GUI is a static pointer to this fixture's member, so it is cleared before
        // the fixture goes away.
        Gui::ImmediateGui::SetCurrent(nullptr);
        DeliveryTest::TearDown();
    }

    static std::shared_ptr<PS::OfferConfig> Config(const std::string& name, const std::string& json) {
        auto config = PS::CampaignContent::ReadOfferConfig(json, name);
        // The JSON is printed on failure, since a null config alone wouldn't show which of the
        // pieced-together texts was refused.
        EXPECT_NE(config, nullptr) << json;
        return config;
    }
    // A view over the simulated configs, started by one frame.
    PS::DebugNodeView& View(std::vector<std::shared_ptr<PS::OfferConfig>> configs) {
        simulation->offers = std::move(configs);
        auto* view = Platform::GameObject::Create("Simulation")->AddComponent<PS::DebugNodeView>();
        // The simulation, with its offers, has to be assigned before the frame below, because that
        // frame starts the view and builds the nodes from it.
        view->simulation = simulation;
        Frames(1);
        return *view;
    }
    // One GUI pass with the event at `pointer`.
    void Pass(Gui::GuiEventType type = Gui::GuiEventType::Repaint, Platform::Vector2 pointer = {0, 0}) {
        // The event is set before the pass begins, so everything drawn in that pass sees the same
        // event type and pointer.
        gui.event = Gui::GuiEvent{type, pointer};
        gui.BeginPass();
        Gui::RunGuiPass();
        gui.EndPass();
    }

    Gui::RecordingGui gui;
    std::shared_ptr<PS::SimulationSystem> simulation = std::make_shared<PS::SimulationSystem>();
};

TEST_F(SimulationViewTest, AFollowUpEventAwaitedByTheSameOfferLinksTheNodeToItself) {
    View({Config("Loop", R"({"startTriggerConfig": )" + DateTrigger(R"(["ON_SELF"])") +
                             R"(, "killTriggerConfig": )" + EventTrigger("Kill", R"(["ON_SELF"])") + "}")});
    ASSERT_EQ(simulation->nodes.size(), 1u);
    ASSERT_EQ(simulation->linkedTriggers.size(), 1u);
    const PS::SimulationLink& link = *simulation->linkedTriggers.front();
    EXPECT_EQ(link.StartNode, simulation->nodes.front().get());
    // A link runs from the trigger that publishes an event to the one that awaits it. Here both
    // sit on one offer, so it starts and ends at the same node and only the triggers differ.
    EXPECT_EQ(link.EndNode, link.StartNode);
    EXPECT_EQ(link.StartTrigger->name, "Clock");
    EXPECT_EQ(link.EndTrigger->name, "Kill");
}

TEST_F(SimulationViewTest, MatchesFollowTheSourcesOrderInOneLink) {
    View({Config("Source", R"({"startTriggerConfig": )" + DateTrigger(R"(["A", "B", "C"])") + "}"),
          Config("Target", R"({"startTriggerConfig": )" + EventTrigger("Waits", R"(["B", "A"])") + "}"),
          Config("Deaf", R"({"startTriggerConfig": )" + EventTrigger("Empty", "[]") + "}")});
    // Two events match between Source and Target, yet they share a single link. Deaf awaits
    // nothing and gets none.
    ASSERT_EQ(simulation->linkedTriggers.size(), 1u) << "an empty awaited list matches nothing";
    const PS::SimulationLink& link = *simulation->linkedTriggers.front();
    EXPECT_EQ(link.StartNode, simulation->nodes[0].get());
    EXPECT_EQ(link.EndNode, simulation->nodes[1].get());
    // Target awaits B before A, but the list keeps the order in which Source publishes them. C is
    // left out because nobody awaits it.
    EXPECT_EQ(link.MatchedEvents, (std::vector<PS::TriggerEventInfo>{{"A", false}, {"B", false}}));
    // Both nodes start at the same place, so the midpoint is (500, 500); taking off half of 100 ×
    // 50 gives (450, 475).
    EXPECT_EQ(link.rect, (Platform::Rect{450, 475, 100, 50}))
        << "centred between the two nodes at (500, 500)";
    // A and B are named by both offers but listed once each.
    EXPECT_EQ(simulation->KnownEvents, (std::vector<std::string>{"A", "B", "C"}));

    Pass();
    const auto fields = gui.ElementsOf(Kind::TextField);
    ASSERT_GE(fields.size(), 2u);
    EXPECT_EQ(fields[0].text, "A");
    EXPECT_EQ(fields[1].text, "B");
    // The field sits 3 in from both sides of the link's box, 450 + 3 and 100 − 6, and its top is
    // 10 below the box's.
    EXPECT_EQ(fields[0].position, (Platform::Rect{453, 485, 94, 20}));
}

TEST_F(SimulationViewTest, WithoutKnownEventsTheDropDownIsEmptyAndPostPublishesNothing) {
    View({Config("Plain", R"({"startDate": )" + std::to_string(Start - 10) + "}")});
    ASSERT_TRUE(simulation->KnownEvents.empty());
    PromoEngineTest::EventLog published({"ON_X_EVENT"});
    gui.PressButton("");  // the drop-down box, showing no item
    Pass();
    gui.PressButton("Post");
    Pass();
    // The drop-down still opens and draws its grid, only without items, so Post has no selection
    // to work with.
    EXPECT_TRUE(gui.ElementsOf(Kind::SelectionGrid).front().items.empty());
    EXPECT_TRUE(published.events.empty());
}

TEST_F(SimulationViewTest, PostPublishesTheChosenEventAtOnce) {
    View({Config("Waiter", R"({"startDate": )" + std::to_string(Start - 10) + R"(, "startTriggerConfig": )" +
                               EventTrigger("Go", R"(["ON_A_EVENT", "ON_B_EVENT"])") + "}")});
    PromoEngineTest::EventLog published({"ON_A_EVENT", "ON_B_EVENT"});
    // The closed box is a button that shows the chosen item, at first the first known event, so it
    // is pressed by that name.
    gui.PressButton("ON_A_EVENT");  // opens the drop-down
    Pass();
    ASSERT_TRUE(simulation->nodes.size() == 1 && PS::GUIPopup::current != nullptr);
    // Both numbers count from zero: the first grid drawn and its second item, ON_B_EVENT.
    gui.ChooseInGrid(0, 1);
    Pass();
    EXPECT_EQ(PS::GUIPopup::current, nullptr) << "a new selection closes the drop-down";
    gui.PressButton("Post");
    Pass();
    EXPECT_EQ(published.events, (std::vector<std::string>{"ON_B_EVENT"}))
        << "published at once although the start-up queue was never released";
}

TEST_F(SimulationViewTest, NodeStyleFollowsTheOfferAndAMissingOfferListsNoTriggers) {
    PS::DebugNodeView& view = View({
        Config("Live", R"({"startDate": )" + std::to_string(Start - 10) + R"(, "endDate": )" +
                           std::to_string(Start + 100000) + R"(, "killTriggerConfig": )" +
                           EventTrigger("Kill", R"(["K"])") + "}"),
        Config("Ghost", R"({"shouldInstanceOffer": false, "killTriggerConfig": )" +
                            EventTrigger("Kill", R"(["K"])") + "}"),
    });
    // Nodes are all placed at the same spot at first; this one moves down 300 so that the two
    // don't overlap.
    simulation->nodes[1]->AddOffset({0, 300});
    Pass();
    Pass();  // the first pass drew the offers before it fed them the clock
    const auto boxes = gui.ElementsOf(Kind::Box);
    auto boxOf = [&](const std::string& title) { return *gui.Find(Kind::Box, title); };
    EXPECT_EQ(boxOf("Live").style, "flow node 2");
    EXPECT_EQ(boxOf("Live").position, (Platform::Rect{500, 500, 200, 65})) << "30 per trigger config and 35";
    EXPECT_EQ(boxOf("Ghost").style, "flow node 1") << "an offer that is not instanced";
    const auto rows = gui.ElementsOf(Kind::Label);
    // Ghost's config has a kill trigger too, but rows come from the offer's triggers, and a config
    // that is not instanced has no offer.
    ASSERT_EQ(rows.size(), 1u) << "only the live offer lists its trigger";
    EXPECT_EQ(rows[0].text, "Kill (evtCount: 0 | activations: 0 )");
    EXPECT_EQ(rows[0].style, "NodeRow");
    // The row is 5 in from both sides of the node, 500 + 5 and 200 − 10, and starts 30 below its
    // top.
    EXPECT_EQ(rows[0].position, (Platform::Rect{505, 530, 190, 30}));

    view.Refresh();
    EXPECT_TRUE(simulation->nodes[1]->Triggers.empty());
    for (const auto& [text, style] :
         std::vector<std::pair<std::string, std::string>>{{"NotStarted", "flow node 0"},
                                                          {"WaitStartTrigger", "flow node 4"},
                                                          {"Active", "flow node 2"},
                                                          {"WaitWakeUpTrigger", "flow node 5"},
                                                          {"Killed", "flow node 6"},
                                                          {"Interrupted", "flow node 1"}}) {
        // The legend has to use the styles the nodes are drawn with: Active has style 2 like Live
        // above, and Interrupted shares style 1 with the node that has no offer.
        const auto legend = gui.Find(Kind::Box, text);
        ASSERT_TRUE(legend.has_value()) << text;
        EXPECT_EQ(legend->style, style);
    }
    EXPECT_EQ(gui.Find(Kind::Box, "Killed")->position, (Platform::Rect{20, 216, 110, 22}));
}

TEST_F(SimulationViewTest, TouchesSelectAndDragNodesOrPanTheCanvasBelowThePanel) {
    PS::DebugNodeView& view = View({Config("Dragged", "{}")});
    PS::SimulationNode& node = *simulation->nodes.front();
    auto touch = [&](Gui::TouchPhase phase, Platform::Vector2 at, Platform::Vector2 delta = {}) {
        // The second touch moves by (500, 500) in every call. If it were counted, the node or the
        // canvas would jump far beyond the values checked below.
        gui.touches = {Gui::Touch{0, at, delta, phase},
                       Gui::Touch{1, {0, 0}, {500, 500}, Gui::TouchPhase::Moved}};
        Pass(Gui::GuiEventType::MouseDrag, at);
    };

    // The touch falls inside the node at (500, 500), so it selects the node and starts a drag.
    touch(Gui::TouchPhase::Began, {510, 510});
    EXPECT_TRUE(node.IsSelected);
    EXPECT_EQ(gui.KeyboardFocusClears(), 1);
    Pass();
    EXPECT_EQ(gui.Find(Kind::Box, "Dragged")->style, "flow node 2 on") << "a selected node";

    touch(Gui::TouchPhase::Moved, {530, 540}, {20, 30});
    // The drag adds the touch's delta, (20, 30), to the node's position. Where the touch is
    // doesn't matter for the distance.
    EXPECT_EQ(node.rect, (Platform::Rect{520, 530, 200, 100})) << "only the first touch counts";
    EXPECT_EQ(gui.event.type, Gui::GuiEventType::Used);
    EXPECT_EQ(view.offset, (Platform::Vector2{0, 0})) << "a consumed drag does not pan the canvas";
    // Both phases carry a delta, yet only a Moved touch may shift the node.
    touch(Gui::TouchPhase::Stationary, {530, 540}, {20, 30});
    touch(Gui::TouchPhase::Canceled, {530, 540}, {20, 30});
    EXPECT_EQ(node.rect.x, 520);
    touch(Gui::TouchPhase::Ended, {530, 540});

    // The node is still selected here, but the ended touch let go of it, so this movement belongs
    // to the canvas.
    touch(Gui::TouchPhase::Moved, {900, 900}, {5, 7});
    EXPECT_EQ(node.rect.x, 520) << "nothing is dragged after the touch ended";
    EXPECT_EQ(view.offset, (Platform::Vector2{5, 7})) << "the canvas pans";
    touch(Gui::TouchPhase::Began, {100, 50});
    EXPECT_TRUE(node.IsSelected) << "touches over the panel are the panel's";

    touch(Gui::TouchPhase::Began, {900, 900});
    EXPECT_FALSE(node.IsSelected) << "a touch on empty canvas deselects";
    EXPECT_EQ(simulation->selectedNode, nullptr);
    // The canvas was panned by (5, 7), so the touch counts as (525, 513), above the node's top
    // edge at 530.
    touch(Gui::TouchPhase::Began, {530, 520});
    EXPECT_FALSE(node.IsSelected) << "hit-tested less the canvas offset";
    Pass();
    // The offset is added when drawing: 520 + 5 and 530 + 7. The node has no trigger configs, so
    // the box is just the basic 35 high although the node's rect says 100.
    EXPECT_EQ(gui.Find(Kind::Box, "Dragged")->position, (Platform::Rect{525, 537, 200, 35}));
}

TEST_F(SimulationViewTest, PanelDrivesTheClockAndResetGoesBackToTheStart) {
    clock.SetLocalUtcOffset(std::chrono::hours(2));
    // The offer starts 500 s after the device's present time, between the two slider positions
    // used below.
    PS::DebugNodeView& view =
        View({Config("Timed", R"({"startDate": )" + std::to_string(Start + 7200 + 500) + "}")});
    const std::int64_t deviceNow = Start + 7200;  // local wall-clock time read as UTC
    EXPECT_EQ(view.startTimestamp, deviceNow);
    EXPECT_EQ(view.currentTimestamp, deviceNow);
    // January has 31 days and February 2024 has 29, so the range is 60 days rather than two months
    // of a fixed length.
    EXPECT_EQ(view.endTimestamp, deviceNow + (31 + 29) * 86400) << "two calendar months later";

    Pass();
    const auto fields = gui.ElementsOf(Kind::TextField);
    ASSERT_EQ(fields.size(), 3u);
    // The start is 02:00 when read as UTC, and the zone adds its two hours once more for display.
    EXPECT_EQ(fields[0].text, "01/01/2024 04:00:00") << "shown moved to the device's time zone";
    EXPECT_EQ(fields[0].position, (Platform::Rect{15, 15, 145, 20}));
    EXPECT_EQ(gui.ElementsOf(Kind::HorizontalSlider).front().position, (Platform::Rect{165, 15, 1585, 20}));
    const auto reset = gui.Find(Kind::Button, "Reset");
    ASSERT_TRUE(reset.has_value());
    EXPECT_EQ(reset->color, (Gui::GuiColor{1.0f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(gui.Find(Kind::Button, "Post")->color, Gui::GuiColor{}) << "the tint is for Reset alone";
    // Timestamps of this size lie between 2^30 and 2^31, where a float with 24 significant bits
    // has steps of 2^7 = 128. Drawing the slider once is enough to round the current time.
    EXPECT_EQ(view.currentTimestamp % 128, 0) << "the single-precision slider keeps 128 s steps";

    gui.MoveSlider(0, static_cast<float>(deviceNow + 1000));
    Pass();
    // Rounding moves the value by at most 64 s, so a target of start + 1000 is still well past the
    // offer's start at + 500, which makes it Active.
    EXPECT_EQ(view.currentTimestamp, static_cast<std::int64_t>(static_cast<float>(deviceNow + 1000)));
    EXPECT_EQ(PS::PromoSystem::Instance().CurrentTimestamp(), view.currentTimestamp);
    EXPECT_EQ(PS::PromoSystem::Instance().GetOffer("Timed")->OfferState, PS::OfferState::Active);

    gui.MoveSlider(0, static_cast<float>(deviceNow));
    Pass();
    // The view follows the slider back while the promo system keeps its later time, so the offer
    // can't return to an earlier state this way. Only Reset can do that.
    EXPECT_GT(PS::PromoSystem::Instance().CurrentTimestamp(), view.currentTimestamp)
        << "the clock never runs back";

    gui.PressButton("Reset");
    Pass();
    // Reset takes the exact start again, not the value the slider had rounded.
    EXPECT_EQ(view.currentTimestamp, deviceNow);
    EXPECT_EQ(PS::PromoSystem::Instance().CurrentTimestamp(), deviceNow) << "reset, then fed the start";
    EXPECT_EQ(PS::PromoSystem::Instance().GetOffer("Timed")->OfferState, PS::OfferState::NotStarted);
    EXPECT_EQ(simulation->nodes.size(), 1u) << "nodes are kept";

    gui.EditTextField(2, "01/02/2024 06:30:00");
    Pass();
    // The text is read month first: 2 January, 06:30 local, which is 04:30 UTC at two hours ahead.
    EXPECT_EQ(view.currentTimestamp, Start + 86400 + 4 * 3600 + 1800) << "read back as local time";
    gui.EditTextField(0, "yesterday");
    Pass();
    // Text that can't be read as a date doesn't keep the old start; it falls back to the earliest
    // timestamp allowed.
    EXPECT_EQ(view.startTimestamp, PS::DebugNodeView::EarliestTimestamp);
}
TEST_F(SimulationViewTest, OnlyTheCurrentPopupIsOpenAndAMouseUpElsewhereClosesIt) {
    PS::GUIPopup first, second;
    const std::vector<std::string> items{"A", "B"};
    const Platform::Rect firstBox{0, 0, 100, 20}, secondBox{200, 0, 100, 20};
    // Draws the two popups directly, without a view. Both are drawn in every pass, always in the
    // same order, so a press on a shared text goes to the first.
    auto draw = [&](Gui::GuiEventType type = Gui::GuiEventType::Repaint, Platform::Vector2 at = {}) {
        gui.event = Gui::GuiEvent{type, at};
        gui.BeginPass();
        first.Draw(firstBox, items, "d", "bg", "item");
        second.Draw(secondBox, items, "d2", "bg", "item");
        gui.EndPass();
    };
    gui.PressButton("A");
    // The mouse-up that presses the box also ends the click. It must not count as one elsewhere,
    // or the popup would close in the pass that opened it.
    draw(Gui::GuiEventType::MouseUp, {10, 10});
    EXPECT_TRUE(first.IsOpen());
    draw();
    ASSERT_EQ(gui.ElementsOf(Kind::SelectionGrid).size(), 1u);
    EXPECT_EQ(gui.ElementsOf(Kind::SelectionGrid).front().position, (Platform::Rect{0, 20, 100, 40}))
        << "below the box, one box high per item";

    gui.PressButton("A");  // the first button drawn with that text: the first popup's
    // Here the press and the mouse-up fall together on an open popup. It has to end closed, not be
    // closed by one and opened again by the other.
    draw(Gui::GuiEventType::MouseUp, {10, 10});
    EXPECT_FALSE(first.IsOpen()) << "pressed again while open";
    draw();
    EXPECT_TRUE(gui.ElementsOf(Kind::SelectionGrid).empty());

    gui.PressButton("A");
    draw(Gui::GuiEventType::MouseUp, {10, 10});
    ASSERT_TRUE(first.IsOpen());
    // Being visible isn't enough to be drawn open: a popup must also be the current one, and that
    // is still the first.
    second.isVisible = true;  // not current: stays hidden
    draw();
    EXPECT_EQ(gui.ElementsOf(Kind::SelectionGrid).size(), 1u);
    // The point lies outside both the box and the grid below it, which together cover 0 to 100
    // across and 0 to 60 down.
    draw(Gui::GuiEventType::MouseUp, {500, 500});
    EXPECT_FALSE(first.IsOpen()) << "a mouse-up elsewhere closes it";
    EXPECT_EQ(PS::GUIPopup::current, nullptr);
}

TEST_F(SimulationViewTest, ATriggerNotOnTheNodeIsLoggedAndGivesTheOrigin) {
    View({Config("Anchored", R"({"startTriggerConfig": )" + DateTrigger("[]") + "}")});
    const PS::SimulationNode& node = *simulation->nodes.front();
    // The flag picks the side of the node: true gives 10 in from the right, 500 + 200 − 10, false
    // 10 in from the left. The height is the middle of the first trigger row, 530 + 15.
    EXPECT_EQ(node.TriggerPosition(node.TriggerConfigs.front().get(), true), (Platform::Vector2{690, 545}));
    EXPECT_EQ(node.TriggerPosition(node.TriggerConfigs.front().get(), false), (Platform::Vector2{510, 545}));
    // An unknown trigger must not throw while links are being drawn; it gives (0, 0) and an error
    // in the log.
    EXPECT_EQ(node.TriggerPosition(nullptr, true), (Platform::Vector2{0, 0}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "Trigger not found"));
}

// A rank-n array of the walker's tests: only its lengths matter.
struct Lengths {
    std::vector<std::size_t> lengths;
    [[nodiscard]] std::size_t Rank() const { return lengths.size(); }
    [[nodiscard]] std::size_t GetLength(std::size_t dimension) const { return lengths[dimension]; }
};

TEST(ArrayExtensions, VisitsEveryElementOnceFirstDimensionFastest) {
    Lengths grid{{2, 3}};
    std::vector<std::vector<std::int64_t>> visited;
    const std::vector<std::int64_t>* shared = nullptr;
    bool sameVector = true;
    PS::ArrayExtensions::ForEach(grid, [&](Lengths& array, const std::vector<std::int64_t>& indices) {
        EXPECT_EQ(&array, &grid);
        // The index vector is reused and changed between calls, so a callback that wants to keep
        // the indices has to copy them, as push_back does here.
        if (shared != nullptr && shared != &indices) sameVector = false;
        shared = &indices;
        visited.push_back(indices);
    });
    EXPECT_EQ(visited,
              (std::vector<std::vector<std::int64_t>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));
    EXPECT_TRUE(sameVector) << "one index vector for every call";

    // One zero length anywhere leaves no elements, whatever the other lengths are. An array
    // without dimensions isn't visited either, although an empty product would be 1.
    for (const Lengths& empty : {Lengths{{0}}, Lengths{{3, 0, 2}}, Lengths{{}}}) {
        int calls = 0;
        // A copy that can be changed, because ForEach passes the array on to the callback as a
        // non-const reference.
        Lengths array = empty;
        PS::ArrayExtensions::ForEach(array, [&](Lengths&, const std::vector<std::int64_t>&) { ++calls; });
        EXPECT_EQ(calls, 0);
    }
    Lengths single{{1, 1, 1}};
    int calls = 0;
    PS::ArrayExtensions::ForEach(single, [&](Lengths&, const std::vector<std::int64_t>&) { ++calls; });
    EXPECT_EQ(calls, 1);

    PS::ArrayTraverse walker({3});
    // Holds the last valid index of each dimension, 3 − 1 = 2, not the length.
    EXPECT_EQ(walker.maxLengths, (std::vector<std::int64_t>{2}));
    // The walker already stands on index 0, so that element belongs before the first Step. Three
    // elements allow two successful steps, 0 to 1 and 1 to 2, and the third reports the end.
    EXPECT_TRUE(walker.Step());
    EXPECT_TRUE(walker.Step());
    EXPECT_FALSE(walker.Step());
    EXPECT_EQ(walker.Position, (std::vector<std::int64_t>{2})) << "the last step changes nothing";
}

}  // namespace
}  // namespace SimulationTest
