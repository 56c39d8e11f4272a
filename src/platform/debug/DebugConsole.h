#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/util/EventSource.h"

namespace Platform::Debug {

// The pages of the in-game debug console. Every page is on until something
// switches it off.
enum class ConsolePage { SystemInformation, Console, Options, Profiler, ProblemReport };
inline constexpr std::size_t ConsolePageCount = 5;
// "System", "Console", "Options", "Profiler", "Problem Report".
[[nodiscard]] std::string_view PageName(ConsolePage page) noexcept;

// The kind of an options-page control.
enum class PropertyType { Bool, Int, Float, Text };
// A control's value, of the control's kind (the alternative's index is the
// PropertyType). Construct texts as std::string: a string literal would pick
// the bool alternative.
using PropertyValue = std::variant<bool, std::int32_t, float, std::string>;
[[nodiscard]] PropertyType TypeOf(const PropertyValue& value) noexcept;

// The limits of a number control, both inclusive.
struct NumberRange {
    double Min = 0;
    double Max = 0;
    friend bool operator==(const NumberRange&, const NumberRange&) = default;
};

// One typed property of the options page. Get reads the property's current
// value (of Type); Set writes a new one. Both are called on the main thread
// and must outlive the registration that holds them.
struct PropertyDefinition {
    std::string Name;
    // Controls are grouped under their category text.
    std::string Category;
    PropertyType Type = PropertyType::Bool;
    // Within a category, lower priorities come first; equal priorities keep
    // the order of registration.
    std::int32_t SortPriority = 0;
    // For Int and Float controls: an edit outside the range is clamped to it.
    std::optional<NumberRange> Range;
    std::function<PropertyValue()> Get;
    std::function<void(const PropertyValue&)> Set;
};

// A button of the options page.
struct ActionDefinition {
    std::string Name;
    std::string Category;
    std::int32_t SortPriority = 0;
    std::function<void()> Invoke;
};

// A command typed on the console page: the first word of a line names it,
// the further blank-separated words are its arguments.
struct CommandDefinition {
    std::string Name;
    // One line shown by "help".
    std::string Help;
    std::function<void(const std::vector<std::string>& arguments)> Run;
};

// One entry of the options page as it is laid out.
struct OptionsEntry {
    std::string Category;
    std::string Name;
    // Empty for a button.
    std::optional<PropertyType> Type;
    std::int32_t SortPriority = 0;
    std::optional<NumberRange> Range;
    // The value the control shows: what Get gave when the control was made,
    // edited or last refreshed. Empty for a button.
    std::optional<PropertyValue> Shown;
};

// Stand-in for the game's in-game debug console: a set of pages that can be
// switched off, an options page of typed properties and buttons, and a
// console page of commands and output lines. It draws nothing; tests and
// tools read its layout and drive its controls as a developer would.
//
// A control shows a value it read; it reads again only when it is made, when
// the developer edits it, and when its owner tells it the property changed
// (RefreshProperty, typically from the owner's property-changed event).
//
// One console for the process (Current()), emptied at every engine's
// teardown. Main thread only.
class DebugConsole {
public:
    DebugConsole() = default;
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    [[nodiscard]] static DebugConsole& Current();

    // ---- pages ------------------------------------------------------------
    void SetPageEnabled(ConsolePage page, bool enabled) noexcept;
    [[nodiscard]] bool IsPageEnabled(ConsolePage page) const noexcept;
    // The enabled pages in the order of ConsolePage.
    [[nodiscard]] std::vector<ConsolePage> EnabledPages() const;

    // ---- options page -----------------------------------------------------
    // Adds controls; the returned token removes them again. A name already on
    // the page, a property without Get or Set, or a range on a control that is
    // not a number throws Platform::ArgumentException and adds none of them.
    // Each control reads its value once while it is added.
    [[nodiscard]] Subscription AddProperties(std::vector<PropertyDefinition> properties);
    [[nodiscard]] Subscription AddAction(ActionDefinition action);
    // The control of that property reads its value again; nothing for a name
    // the page does not hold.
    void RefreshProperty(std::string_view name);
    // How many times RefreshProperty re-read that control; 0 for an unknown name.
    [[nodiscard]] std::size_t RefreshCount(std::string_view name) const noexcept;
    // Categories in the order their first control was added; within one, by
    // sort priority, then by order of adding.
    [[nodiscard]] std::vector<OptionsEntry> OptionsLayout() const;
    [[nodiscard]] bool HasProperty(std::string_view name) const noexcept;
    // The value the control shows; Platform::ArgumentException for an unknown name.
    [[nodiscard]] PropertyValue Shown(std::string_view name) const;
    // The developer edits a control: a value of another kind throws
    // Platform::ArgumentException (nothing is set); a number outside the
    // control's range is clamped to it. Then Set, then the control reads again.
    // Throws when the options page is switched off, or for an unknown name.
    void Edit(std::string_view name, const PropertyValue& value);
    // Presses a button of the options page; throws as Edit.
    void Press(std::string_view name);

    // ---- console page -----------------------------------------------------
    [[nodiscard]] Subscription AddCommand(CommandDefinition command);
    // Runs a typed line: "help" lists the commands, an empty line does
    // nothing, an unknown first word writes "Unknown command: <word>" and
    // returns false. A command that throws has its error written as a line
    // ("<name> failed: <what>") and returns false. Throws
    // Platform::InvalidOperationException when the console page is off.
    bool Execute(std::string_view line);
    // Adds an output line to the console page.
    void WriteLine(std::string line);
    [[nodiscard]] const std::vector<std::string>& Lines() const noexcept { return lines; }

private:
    struct Control {
        std::uint64_t group = 0;
        std::size_t order = 0;
        PropertyDefinition definition;
        PropertyValue shown;
        std::size_t refreshes = 0;
    };
    struct Button {
        std::uint64_t group = 0;
        std::size_t order = 0;
        ActionDefinition definition;
    };
    struct Command {
        std::uint64_t group = 0;
        CommandDefinition definition;
    };

    [[nodiscard]] Control* FindControl(std::string_view name) noexcept;
    [[nodiscard]] const Control* FindControl(std::string_view name) const noexcept;
    [[nodiscard]] bool NameTaken(std::string_view name) const noexcept;
    void RequireOptionsPage() const;
    void Remove(std::uint64_t group);
    [[nodiscard]] Subscription Token(std::uint64_t group);

    bool pages[ConsolePageCount] = {true, true, true, true, true};
    std::vector<Control> controls;
    std::vector<Button> buttons;
    std::vector<Command> commands;
    std::vector<std::string> categoryOrder;
    std::vector<std::string> lines;
    std::uint64_t nextGroup = 0;
    std::size_t nextOrder = 0;
    // Tokens hold a weak view of this flag, so a token that outlives the
    // console (emptied at teardown) removes nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Platform::Debug
