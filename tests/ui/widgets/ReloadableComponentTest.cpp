/*
 * Checks that a component's setters can be called by name with a JSON value, and that enabling a
 * component can start its reload. CallSetter looks the name up in the table its virtual Setters
 * returns, then calls the setter only if the value fits the parameter type. The tables are static,
 * one for each class, and a subclass builds its own from a copy of its base's.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"
#include "ui/widgets/ReloadableComponent.h"

namespace {

using Orvex::Core::Json::Value;
using Orvex::UI::ReloadableComponent;
using Orvex::UI::ReloadableSetters;
using Orvex::UI::SetterCallResult;

// A piece kind with one setter of each argument kind.
class Label : public ReloadableComponent {
public:
    // Awaits nothing, so a reload is finished as soon as it has run; the enable test relies on
    // this when it checks IsCompleted without a frame.
    Platform::Task<bool> ReloadComponentAsync() override {
        ++reloads;
        SetIsReady(true);
        co_return true;
    }
    [[nodiscard]] const ReloadableSetters& Setters() const override {
        // Built on the first call and shared by the instances. The entries are member pointers, so
        // the object is supplied with each call.
        static const ReloadableSetters table = ReloadableSetters()
                                                   .Add("SetText", &Label::SetText)
                                                   .Add("SetShown", &Label::SetShown)
                                                   .Add("SetCount", &Label::SetCount)
                                                   .Add("SetAlpha", &Label::SetAlpha)
                                                   .Add("SetRaw", &Label::SetRaw);
        return table;
    }
    void SetText(const std::string& value) { text = value; }
    void SetShown(bool value) { shown = value; }
    void SetCount(std::int32_t value) { count = value; }
    void SetAlpha(float value) { alpha = value; }
    // Takes the JSON value itself, so no conversion applies and a list passes as it is.
    void SetRaw(Value value) { raw = std::move(value); }

    std::string text;
    bool shown = false;
    std::int32_t count = 0;
    float alpha = 0;
    Value raw;
    int reloads = 0;
};

// A kind that extends Label's table.
class TitledLabel final : public Label {
public:
    [[nodiscard]] const ReloadableSetters& Setters() const override {
        // Starts from a copy of Label's table, so adding SetTitle leaves the base table unchanged.
        static const ReloadableSetters table =
            ReloadableSetters(Label::Setters()).Add("SetTitle", &TitledLabel::SetTitle);
        return table;
    }
    void SetTitle(const std::string& value) { title = value; }
    std::string title;
};

class ReloadableComponentTest : public CorvaTest::EngineTest {};

TEST_F(ReloadableComponentTest, SettersAreCalledOnlyByTheirKindsNamesWithValuesOfTheirKind) {
    auto* label = Platform::GameObject::Create("Label")->AddComponent<TitledLabel>();
    struct Case {
        const char* name;
        Value value;
        SetterCallResult result;
    };
    // Numbers must fit without loss. An int64 of 42 suits an int32 setter but 1 << 40 is out of
    // its range, and 2.0 is refused although it is whole. The integer 1 is accepted for a float.
    // Names are case-sensitive, so "setText" is unknown.
    const Case cases[] = {
        {"SetText", Value("Hi"), SetterCallResult::Called},
        {"SetShown", Value(true), SetterCallResult::Called},
        {"SetCount", Value(std::int64_t{42}), SetterCallResult::Called},
        {"SetAlpha", Value(std::int32_t{1}), SetterCallResult::Called},
        {"SetRaw", Value(Value::List{Value(1), Value(2)}), SetterCallResult::Called},
        {"SetTitle", Value("Sale"), SetterCallResult::Called},
        {"SetText", Value(3.5), SetterCallResult::WrongValue},
        {"SetShown", Value("true"), SetterCallResult::WrongValue},
        {"SetCount", Value(std::int64_t{1} << 40), SetterCallResult::WrongValue},
        {"SetCount", Value(2.0), SetterCallResult::WrongValue},
        {"SetAlpha", Value("0.5"), SetterCallResult::WrongValue},
        {"Destroy", Value("x"), SetterCallResult::UnknownSetter},
        {"setText", Value("x"), SetterCallResult::UnknownSetter},
    };
    // The rows share one label, and the refused values come after the accepted ones, so a refusal
    // that still wrote something would show in the checks below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label->CallSetter(c.name, c.value), c.result);
    }
    EXPECT_EQ(label->text, "Hi") << "a refused value changes nothing";
    EXPECT_TRUE(label->shown);
    EXPECT_EQ(label->count, 42);
    EXPECT_EQ(label->alpha, 1.0f);
    EXPECT_EQ(label->raw, Value(Value::List{Value(1), Value(2)}));
    EXPECT_EQ(label->title, "Sale");

    auto* plain = Platform::GameObject::Create("Plain")->AddComponent<Label>();
    EXPECT_EQ(plain->CallSetter("SetTitle", Value("x")), SetterCallResult::UnknownSetter)
        << "a base kind does not see its subclass's setters";
}

TEST_F(ReloadableComponentTest, RunOnEnableStartsAReloadOnEveryEnable) {
    Platform::GameObject* node = Platform::GameObject::Create("Label");
    // Kept inactive so that runOnEnable is already set when the component is first enabled.
    node->SetActive(false);
    auto* label = node->AddComponent<Label>();
    label->runOnEnable = true;
    node->SetActive(true);
    EXPECT_EQ(label->reloads, 1);
    EXPECT_TRUE(label->IsReady());
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(label->LastEnableReload().has_value());
    EXPECT_TRUE(label->LastEnableReload()->IsCompleted());
    // Toggles the component while its node stays active: this counts as another enable and brings
    // the count from 1 to 2.
    label->SetEnabled(false);
    label->SetEnabled(true);
    EXPECT_EQ(label->reloads, 2);
}

}  // namespace
