#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Pointer.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Toggle.h"
#include "support/EngineFixture.h"

namespace {

using namespace Platform;
using Graphics::Color;

class InterfaceControls : public CorvaTest::EngineTest {
public:
    static GameObject* Child(GameObject& parent, const char* name) {
        auto* node = GameObject::Create(name);
        node->SetParent(&parent);
        return node;
    }
    ScriptedPointer finger;
};

// Writes every state it is told to show.
class StateButton final : public Button {
public:
    std::vector<std::string> shown;

protected:
    void DoStateTransition(SelectionState state, bool instant) override {
        static const char* const names[] = {"normal", "highlighted", "pressed", "selected", "disabled"};
        shown.push_back(std::string(names[static_cast<int>(state)]) + (instant ? " at once" : ""));
    }
    void InstantClearState() override {
        Button::InstantClearState();
        shown.push_back("cleared");
    }
};

TEST_F(InterfaceControls, TheCurrentEventSystemKeepsTheElementPressedOrTappedLast) {
    auto* root = GameObject::Create("Canvas");
    auto* play = Child(*root, "Play")->AddComponent<Button>();
    auto* shop = Child(*root, "Shop")->AddComponent<Button>();
    // Without an event system nothing is selected anywhere.
    play->Click();
    EXPECT_EQ(EventSystem::Current(), nullptr);

    auto* events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    ASSERT_EQ(EventSystem::Current(), events);
    finger.PressOn(shop->GetGameObject());
    EXPECT_EQ(events->CurrentSelectedGameObject(), shop->GetGameObject());
    finger.Release();
    play->Click();
    EXPECT_EQ(events->CurrentSelectedGameObject(), play->GetGameObject());
    // A tap the button does not take selects nothing.
    shop->SetInteractable(false);
    shop->Click();
    finger.PressOn(shop->GetGameObject());
    EXPECT_EQ(events->CurrentSelectedGameObject(), play->GetGameObject());
    finger.Release();

    // A destroyed selection reads as none; a disabled event system is not current.
    Object::Destroy(play->GetGameObject());
    GetEngine().RunFrame(0.02);
    EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(InterfaceControls, CornerOffsetsMoveOneCornerAndStretchFillsTheParent) {
    auto* parent = Platform::GameObject::Create("Parent")->AddComponent<Platform::RectTransform>();
    parent->sizeDelta = {400, 300};
    Platform::GameObject* node = Platform::GameObject::Create("Child");
    node->SetParent(parent->GetGameObject());
    auto* rect = node->AddComponent<Platform::RectTransform>();
    rect->sizeDelta = {100, 50};
    rect->pivot = {0, 1};
    rect->anchoredPosition = {10, 20};
    EXPECT_EQ(rect->OffsetMin(), (Platform::Vector2{10, -30}));
    EXPECT_EQ(rect->OffsetMax(), (Platform::Vector2{110, 20}));
    rect->SetOffsetMin({0, -40});
    EXPECT_EQ(rect->OffsetMax(), (Platform::Vector2{110, 20})) << "the other corner stays";
    EXPECT_EQ(rect->sizeDelta, (Platform::Vector2{110, 60}));
    rect->SetOffsetMax({120, 30});
    EXPECT_EQ(rect->OffsetMin(), (Platform::Vector2{0, -40}));
    EXPECT_EQ(rect->sizeDelta, (Platform::Vector2{120, 70}));

    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 0.5f};
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    EXPECT_EQ(rect->Size(), (Platform::Vector2{400, 300}));
    EXPECT_EQ(rect->anchoredPosition, (Platform::Vector2{0, 0}));

    rect->SetLocalPosition({1, 2, 3});
    rect->SetLocalScale({1, 1, 0});
    EXPECT_EQ(node->LocalPosition().y, 2);
    EXPECT_EQ(node->LocalScale().z, 0);
}

TEST_F(InterfaceControls, ASelectableShowsTheStateThePointerAndItsFlagLeaveItIn) {
    auto* node = GameObject::Create("Button");
    auto* button = node->AddComponent<StateButton>();
    EXPECT_EQ(button->shown, std::vector<std::string>{"normal at once"}) << "shown when enabled";
    button->shown.clear();
    finger.PressOn(node);
    finger.MoveTo(nullptr);
    finger.Release();
    EXPECT_EQ(button->shown, (std::vector<std::string>{"highlighted", "pressed", "pressed", "normal"}))
        << "a finger that slides off while down stays pressed until it lifts";
    button->shown.clear();
    button->SetInteractable(false);
    finger.Tap(*node);
    EXPECT_EQ(button->shown, std::vector<std::string>{"disabled"}) << "a disabled element takes no pointer";
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    button->shown.clear();
    button->SetEnabled(false);
    EXPECT_EQ(button->shown, std::vector<std::string>{"cleared"});
}

TEST_F(InterfaceControls, ToggleFlipsOnTapAndAGroupKeepsAtMostOneOn) {
    auto* groupNode = GameObject::Create("Tabs");
    auto* group = groupNode->AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> tabs;
    std::vector<Subscription> listeners;
    for (const char* name : {"Coins", "Gems", "Packs"}) {
        auto* tab = Child(*groupNode, name)->AddComponent<Toggle>();
        tab->SetGroup(group);
        listeners.push_back(tab->OnValueChanged.Subscribe(
            [&events, name](bool on) { events.push_back(std::string(name) + (on ? " on" : " off")); }));
        tabs.push_back(tab);
    }
    finger.Tap(*tabs[0]->GetGameObject());
    finger.Tap(*tabs[1]->GetGameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"Coins on", "Coins off", "Gems on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[1]});

    events.clear();
    finger.Tap(*tabs[1]->GetGameObject());
    EXPECT_TRUE(tabs[1]->IsOn()) << "the group's last toggle on stays on";
    group->allowSwitchOff = true;
    finger.Tap(*tabs[1]->GetGameObject());
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(events, std::vector<std::string>{"Gems off"});

    events.clear();
    tabs[2]->SetIsOnWithoutNotify(true);
    tabs[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[0]}) << "the group holds even without events";
    tabs[0]->SetInteractable(false);
    finger.Tap(*tabs[0]->GetGameObject());
    EXPECT_TRUE(tabs[0]->IsOn());

    Object::Destroy(tabs[2]->GetGameObject());
    Frames(1);
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{tabs[0]});
}

TEST_F(InterfaceControls, DropdownChoosesFromItsOpenListAndShowsTheChoice) {
    auto* node = GameObject::Create("Language");
    auto* dropdown = node->AddComponent<Dropdown>();
    auto* caption = Child(*node, "Label")->AddComponent<UiText>();
    dropdown->captionText = Handle<TextComponentBase>(caption);
    dropdown->AddOptions(std::vector<std::string>{"English", "Deutsch", "Español"});
    EXPECT_EQ(caption->GetText(), "English");
    std::vector<int> chosen;
    auto listener = dropdown->OnValueChanged.Subscribe([&](int value) { chosen.push_back(value); });

    dropdown->Select(2);
    EXPECT_EQ(dropdown->Value(), 0) << "a closed list chooses nothing";
    finger.Tap(*node);
    EXPECT_TRUE(dropdown->IsExpanded());
    dropdown->Select(2);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(caption->GetText(), "Español");
    dropdown->Show();
    dropdown->Select(2);
    dropdown->SetValue(99);
    EXPECT_EQ(chosen, (std::vector<int>{2})) << "the same value again, clamped to the last, raises nothing";
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->GetText(), "Deutsch");
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
    EXPECT_EQ(chosen.size(), 1u);
}

TEST_F(InterfaceControls, InputFieldFiltersLimitsAndNeverShowsAPasswordInClear) {
    auto* node = GameObject::Create("Password");
    auto* field = node->AddComponent<InputField>();
    auto* shown = Child(*node, "Text")->AddComponent<UiText>();
    field->textComponent = Handle<TextComponentBase>(shown);
    field->contentType = InputContentType::Password;
    field->characterLimit = 6;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    auto changed = field->OnValueChanged.Subscribe([&](const std::string& text) { changes.push_back(text); });
    auto ended = field->OnEndEdit.Subscribe([&](const std::string& text) { ends.push_back(text); });

    field->TypeText("secret");
    EXPECT_EQ(field->Text(), "") << "typing reaches only a focused field";
    finger.Tap(*node);
    field->TypeText("s3cret!!");
    EXPECT_EQ(field->Text(), "s3cret");
    EXPECT_EQ(shown->GetText(), "******");
    EXPECT_EQ(field->DisplayedText(), "******");
    node->SetActive(false);
    EXPECT_EQ(ends, std::vector<std::string>{"s3cret"}) << "hiding the field ends the edit";
    EXPECT_EQ(changes, std::vector<std::string>{"s3cret"});

    struct Case {
        InputContentType type;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {InputContentType::IntegerNumber, "-12a-3", "-123"},
        {InputContentType::DecimalNumber, "1.5.2x", "1.52"},
        {InputContentType::Pin, "-4a2", "42"},
        {InputContentType::Alphanumeric, "ab_1 c", "ab1c"},
        {InputContentType::Standard, "two\nlines", "twolines"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->characterLimit = 0;
        field->SetText(c.typed);
        EXPECT_EQ(field->Text(), c.kept) << c.typed;
    }
    field->contentType = InputContentType::Pin;
    field->SetText("1234");
    EXPECT_EQ(shown->GetText(), "****");
}

TEST_F(InterfaceControls, LayoutGroupsLineUpActiveChildrenAfterThePadding) {
    auto* list = GameObject::Create("List");
    list->AddComponent<RectTransform>()->sizeDelta = {300, 500};
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->padding = {10, 20, 5, 0};
    column->spacing = 4;
    column->childControlWidth = true;
    std::vector<RectTransform*> rows;
    for (float height : {40.0f, 60.0f, 30.0f}) {
        auto* rect = Child(*list, "Row")->AddComponent<RectTransform>();
        rect->sizeDelta = {50, height};
        rows.push_back(rect);
    }
    rows[1]->GetGameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(rows[0]->sizeDelta.x, 270.0f) << "the inner width";
    EXPECT_EQ(rows[0]->anchoredPosition, (Vector2{10 + 135, -(5 + 20)}));
    EXPECT_EQ(rows[2]->anchoredPosition, (Vector2{10 + 135, -(5 + 40 + 4 + 15)}))
        << "the inactive row takes no place";
    EXPECT_EQ(column->PreferredSize(), (Vector2{270 + 30, 40 + 4 + 30 + 5}));

    auto* bar = GameObject::Create("Bar");
    bar->AddComponent<RectTransform>()->sizeDelta = {500, 80};
    auto* row = bar->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    auto* a = Child(*bar, "A")->AddComponent<RectTransform>();
    auto* b = Child(*bar, "B")->AddComponent<RectTransform>();
    a->sizeDelta = {100, 80};
    b->sizeDelta = {60, 80};
    row->SetLayout();
    EXPECT_EQ(a->anchoredPosition.x, 50.0f);
    EXPECT_EQ(b->anchoredPosition.x, 100 + 10 + 30.0f);
}

TEST_F(InterfaceControls, CrossFadeMovesTheRenderersColourAndANewFadeStopsTheOld) {
    auto* image = GameObject::Create("Icon")->AddComponent<Image>();
    image->CrossFadeColor({0, 0, 0, 0}, 0.1f, false, false);
    Frames(2);
    const Color half = image->GetCanvasRenderer().GetColor();
    EXPECT_GT(half.r, 0.0f);
    EXPECT_LT(half.r, 1.0f);
    EXPECT_EQ(half.a, 1.0f) << "without alpha the renderer keeps its alpha";
    image->CrossFadeColor({1, 0, 0, 0.5f}, 0, false, true);
    Frames(5);
    EXPECT_EQ(image->GetCanvasRenderer().GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 1})) << "the graphic's own colour is not the fade's";

    Time::SetTimeScale(0);
    image->CrossFadeColor({0, 0, 0, 1}, 0.1f, false, true);
    Frames(10);
    EXPECT_EQ(image->GetCanvasRenderer().GetColor(), (Color{1, 0, 0, 0.5f})) << "scaled time stood still";
    image->CrossFadeColor({0, 0, 0, 1}, 0.1f, true, true);
    Frames(10);
    EXPECT_EQ(image->GetCanvasRenderer().GetColor(), (Color{0, 0, 0, 1}));
    Time::SetTimeScale(1);
}

}  // namespace
