/*
 * Runs an in-memory console whose controls, buttons and commands are found by name in plain
 * vectors. Each registration draws a group number and gives back a Subscription that removes that
 * group's entries, so one token covers a whole batch of properties. An edit passes a kind check
 * and an optional clamp on its way to the owner's setter, and the shown value is then read back
 * through the getter. Setters, button actions and commands are copied out before they run, because
 * they may change those vectors. The process-wide instance is made on first use and dropped by an
 * engine teardown hook.
 */
#include "platform/debug/DebugConsole.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Platform::Debug {

namespace {

std::unique_ptr<DebugConsole>& Instance() {
    static std::unique_ptr<DebugConsole> instance;
    return instance;
}

// The initializer runs for its side effect, the hook. After a teardown the next Current() builds a
// new console, with every page on again and nothing registered.
const bool debugConsoleResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Instance().reset(); });
    return true;
}();

bool IsNumber(PropertyType type) noexcept { return type == PropertyType::Int || type == PropertyType::Float; }

std::string_view TypeName(PropertyType type) noexcept {
    switch (type) {
        case PropertyType::Bool:
            return "bool";
        case PropertyType::Int:
            return "int";
        case PropertyType::Float:
            return "float";
        case PropertyType::Text:
            return "text";
    }
    return "?";
}

// Compares in double, which holds every int32 and float exactly, so a number already within the
// range comes back unchanged. With a range of 0 to 10, 12 becomes 10 and -3 becomes 0. Min must
// not exceed Max, as std::clamp requires.
PropertyValue Clamp(const PropertyValue& value, const NumberRange& range) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        const double clamped = std::clamp(static_cast<double>(*i), range.Min, range.Max);
        return static_cast<std::int32_t>(std::trunc(clamped));
    }
    if (const auto* f = std::get_if<float>(&value)) {
        return static_cast<float>(std::clamp(static_cast<double>(*f), range.Min, range.Max));
    }
    return value;
}

// Splits at runs of blanks and tabs, so leading, trailing and repeated ones give no empty words.
// There is no quoting: an argument cannot contain a blank.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // After trailing blanks, start and i both stand at the end of the line, and no word is
        // added.
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string_view PageName(ConsolePage page) noexcept {
    switch (page) {
        case ConsolePage::SystemInformation:
            return "System";
        case ConsolePage::Console:
            return "Console";
        case ConsolePage::Options:
            return "Options";
        case ConsolePage::Profiler:
            return "Profiler";
        case ConsolePage::ProblemReport:
            return "Problem Report";
    }
    return "?";
}

// Rests on PropertyType listing its kinds in the order of the variant's alternatives: a float has
// index 2, which is PropertyType::Float. A new kind must go to the same place in both.
PropertyType TypeOf(const PropertyValue& value) noexcept { return static_cast<PropertyType>(value.index()); }

// The reference is good until the next engine teardown, which destroys the instance; ask again
// rather than keep it.
DebugConsole& DebugConsole::Current() {
    std::unique_ptr<DebugConsole>& instance = Instance();
    if (instance == nullptr) instance = std::make_unique<DebugConsole>();
    return *instance;
}

void DebugConsole::SetPageEnabled(ConsolePage page, bool enabled) noexcept {
    // The enumerator's value is the index, so ConsolePageCount and the initial values of pages
    // must grow together with ConsolePage.
    pages[static_cast<std::size_t>(page)] = enabled;
}

bool DebugConsole::IsPageEnabled(ConsolePage page) const noexcept {
    return pages[static_cast<std::size_t>(page)];
}

std::vector<ConsolePage> DebugConsole::EnabledPages() const {
    std::vector<ConsolePage> result;
    for (std::size_t i = 0; i < ConsolePageCount; ++i) {
        if (pages[i]) result.push_back(static_cast<ConsolePage>(i));
    }
    return result;
}

// Works in three passes: check all definitions, read all first values into `made`, then publish. A
// throw in the first two, even one from a getter, leaves the page as it was.
Subscription DebugConsole::AddProperties(std::vector<PropertyDefinition> properties) {
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const PropertyDefinition& property = properties[i];
        // NameTaken sees only what is already registered, so a name repeated within the batch is
        // looked for among the earlier definitions: in A, B, A the third finds the first.
        const bool repeated =
            std::any_of(properties.begin(), properties.begin() + static_cast<std::ptrdiff_t>(i),
                        [&](const PropertyDefinition& p) { return p.Name == property.Name; });
        if (repeated || NameTaken(property.Name)) {
            throw ArgumentException("The debug console already has an option named " + property.Name + ".");
        }
        if (!property.Get || !property.Set) {
            throw ArgumentException("The debug console option " + property.Name +
                                    " needs both a getter and a setter.");
        }
        if (property.Range.has_value() && !IsNumber(property.Type)) {
            throw ArgumentException("The debug console option " + property.Name +
                                    " has a number range but is not a number.");
        }
    }
    const std::uint64_t group = ++nextGroup;
    std::vector<Control> made;
    made.reserve(properties.size());
    for (PropertyDefinition& property : properties) {
        // Read before the definition is moved into its control, and checked against the declared
        // kind, which Edit later relies on to judge new values.
        PropertyValue shown = property.Get();
        if (TypeOf(shown) != property.Type) {
            throw ArgumentException("The debug console option " + property.Name + " reads a " +
                                    std::string(TypeName(TypeOf(shown))) + ", not a " +
                                    std::string(TypeName(property.Type)) + ".");
        }
        // The order 0 is a placeholder; the real number is drawn when the control is published.
        made.push_back({group, 0, std::move(property), std::move(shown), 0});
    }
    for (Control& control : made) {
        // Properties and buttons draw from the same counter, so their entries can be put in one
        // common order of registration.
        control.order = nextOrder++;
        // The first entry of a category fixes the category's place on the page; later ones find it
        // there and leave the order alone.
        if (std::find(categoryOrder.begin(), categoryOrder.end(), control.definition.Category) ==
            categoryOrder.end()) {
            categoryOrder.push_back(control.definition.Category);
        }
        controls.push_back(std::move(control));
    }
    return Token(group);
}

Subscription DebugConsole::AddAction(ActionDefinition action) {
    if (NameTaken(action.Name)) {
        throw ArgumentException("The debug console already has an option named " + action.Name + ".");
    }
    if (!action.Invoke) throw ArgumentException("The debug console button " + action.Name + " does nothing.");
    const std::uint64_t group = ++nextGroup;
    if (std::find(categoryOrder.begin(), categoryOrder.end(), action.Category) == categoryOrder.end()) {
        categoryOrder.push_back(action.Category);
    }
    // The checks above come first, so a refused button leaves neither a category nor an entry
    // behind.
    buttons.push_back({group, nextOrder++, std::move(action)});
    return Token(group);
}

void DebugConsole::RefreshProperty(std::string_view name) {
    Control* control = FindControl(name);
    if (control == nullptr) return;
    control->shown = control->definition.Get();
    // Reached only when the getter returned: one that throws leaves both the shown value and the
    // count as they were.
    ++control->refreshes;
}

std::size_t DebugConsole::RefreshCount(std::string_view name) const noexcept {
    const Control* control = FindControl(name);
    return control == nullptr ? 0 : control->refreshes;
}

// Gathers controls and buttons into one list with their sort keys. Within one category, priorities
// 5, 0, 5 registered in that order come out as the second, the first, then the third.
std::vector<OptionsEntry> DebugConsole::OptionsLayout() const {
    struct Item {
        std::size_t category;
        std::int32_t priority;
        std::size_t order;
        OptionsEntry entry;
    };
    std::vector<Item> items;
    // The search succeeds for every registered entry: adding one puts its category in the list,
    // and Remove keeps a category while a control or button still uses it.
    const auto categoryIndex = [&](const std::string& category) {
        return static_cast<std::size_t>(std::find(categoryOrder.begin(), categoryOrder.end(), category) -
                                        categoryOrder.begin());
    };
    for (const Control& control : controls) {
        const PropertyDefinition& d = control.definition;
        items.push_back({categoryIndex(d.Category),
                         d.SortPriority,
                         control.order,
                         {d.Category, d.Name, d.Type, d.SortPriority, d.Range, control.shown}});
    }
    for (const Button& button : buttons) {
        const ActionDefinition& d = button.definition;
        items.push_back({categoryIndex(d.Category),
                         d.SortPriority,
                         button.order,
                         {d.Category, d.Name, std::nullopt, d.SortPriority, std::nullopt, std::nullopt}});
    }
    // Order numbers differ between entries, so no two compare equal and std::sort, which is not
    // stable, still gives one fixed layout.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.category != b.category) return a.category < b.category;
        if (a.priority != b.priority) return a.priority < b.priority;
        return a.order < b.order;
    });
    std::vector<OptionsEntry> layout;
    layout.reserve(items.size());
    for (Item& item : items) layout.push_back(std::move(item.entry));
    return layout;
}

bool DebugConsole::HasProperty(std::string_view name) const noexcept { return FindControl(name) != nullptr; }

PropertyValue DebugConsole::Shown(std::string_view name) const {
    const Control* control = FindControl(name);
    if (control == nullptr)
        throw ArgumentException("The debug console has no option named " + std::string(name) + ".");
    return control->shown;
}

// Page, name and kind are checked before the setter is called. With a range of 0 to 10, an edit of
// 12 hands 10 to the setter; the control then shows what the getter returns, which need not be 10.
void DebugConsole::Edit(std::string_view name, const PropertyValue& value) {
    RequireOptionsPage();
    Control* control = FindControl(name);
    if (control == nullptr)
        throw ArgumentException("The debug console has no option named " + std::string(name) + ".");
    const PropertyDefinition& definition = control->definition;
    // Kinds are not converted: an Int value is refused for a Float control.
    if (TypeOf(value) != definition.Type) {
        throw ArgumentException("The debug console option " + definition.Name + " takes a " +
                                std::string(TypeName(definition.Type)) + ", not a " +
                                std::string(TypeName(TypeOf(value))) + ".");
    }
    const PropertyValue accepted = definition.Range.has_value() ? Clamp(value, *definition.Range) : value;
    // The setter may add or remove controls (and so move this one): find it again after.
    const std::string key = definition.Name;
    // Copied because a setter that removes its own control would otherwise destroy the function
    // while it is running.
    const std::function<void(const PropertyValue&)> set = definition.Set;
    set(accepted);
    // Nothing is left to update if the setter removed the control. This read does not add to the
    // refresh count.
    if (Control* after = FindControl(key)) after->shown = after->definition.Get();
}

void DebugConsole::Press(std::string_view name) {
    RequireOptionsPage();
    const auto it = std::find_if(buttons.begin(), buttons.end(),
                                 [&](const Button& b) { return b.definition.Name == name; });
    if (it == buttons.end())
        throw ArgumentException("The debug console has no button named " + std::string(name) + ".");
    // Copied so that the action may remove its own button or add others while it runs; the
    // iterator must not be used after the call.
    const std::function<void()> invoke = it->definition.Invoke;
    invoke();
}

Subscription DebugConsole::AddCommand(CommandDefinition command) {
    // Execute answers help before it looks through the commands, so a command of that name could
    // never run. Nor could a name of two words, since only the first word of a line is compared.
    if (command.Name.empty() || command.Name == "help" || Words(command.Name).size() != 1) {
        throw ArgumentException("A debug console command needs a one-word name other than help.");
    }
    if (!command.Run) throw ArgumentException("The debug console command " + command.Name + " does nothing.");
    const bool taken = std::any_of(commands.begin(), commands.end(),
                                   [&](const Command& c) { return c.definition.Name == command.Name; });
    if (taken) throw ArgumentException("The debug console already has a command named " + command.Name + ".");
    const std::uint64_t group = ++nextGroup;
    commands.push_back({group, std::move(command)});
    return Token(group);
}

// For the line "give sword 3" the command named give receives the arguments "sword" and "3". The
// return value tells whether the line was handled without an error.
bool DebugConsole::Execute(std::string_view line) {
    if (!IsPageEnabled(ConsolePage::Console)) {
        throw InvalidOperationException("The debug console's console page is switched off.");
    }
    std::vector<std::string> words = Words(line);
    if (words.empty()) return true;
    // Copied, since the erase below overwrites or destroys the first word.
    const std::string name = words.front();
    words.erase(words.begin());
    if (name == "help") {
        for (const Command& command : commands)
            WriteLine(command.definition.Name + ": " + command.definition.Help);
        return true;
    }
    const auto it = std::find_if(commands.begin(), commands.end(),
                                 [&](const Command& c) { return c.definition.Name == name; });
    if (it == commands.end()) {
        WriteLine("Unknown command: " + name);
        return false;
    }
    // Copied for the same reason as in Press: a command may register or remove commands, which
    // moves or destroys the stored function.
    const std::function<void(const std::vector<std::string>&)> run = it->definition.Run;
    // Only exceptions derived from std::exception become an output line; anything else thrown
    // passes on to the caller.
    try {
        run(words);
    } catch (const std::exception& error) {
        WriteLine(name + " failed: " + error.what());
        return false;
    }
    return true;
}

void DebugConsole::WriteLine(std::string line) { lines.push_back(std::move(line)); }

// The pointer holds only until controls next changes, as growth and erasing move the elements.
// AddProperties keeps the names unique, so the first match is the only one.
DebugConsole::Control* DebugConsole::FindControl(std::string_view name) noexcept {
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [&](const Control& c) { return c.definition.Name == name; });
    return it == controls.end() ? nullptr : &*it;
}

const DebugConsole::Control* DebugConsole::FindControl(std::string_view name) const noexcept {
    const auto it = std::find_if(controls.begin(), controls.end(),
                                 [&](const Control& c) { return c.definition.Name == name; });
    return it == controls.end() ? nullptr : &*it;
}

// Properties and buttons share one set of names. Commands are not looked at, so a command may bear
// the name of an option.
bool DebugConsole::NameTaken(std::string_view name) const noexcept {
    return FindControl(name) != nullptr || std::any_of(buttons.begin(), buttons.end(), [&](const Button& b) {
               return b.definition.Name == name;
           });
}

void DebugConsole::RequireOptionsPage() const {
    if (!IsPageEnabled(ConsolePage::Options)) {
        throw InvalidOperationException("The debug console's options page is switched off.");
    }
}

// Properties, buttons and commands draw their groups from one counter, so a group has entries in
// at most one of the three vectors. Removing a group a second time finds nothing.
void DebugConsole::Remove(std::uint64_t group) {
    std::erase_if(controls, [group](const Control& c) { return c.group == group; });
    std::erase_if(buttons, [group](const Button& b) { return b.group == group; });
    std::erase_if(commands, [group](const Command& c) { return c.group == group; });
    // Must come after the erasures above, as it looks at what remains. A category that lost its
    // last entry is dropped, and goes to the end of the page if it is registered again.
    std::erase_if(categoryOrder, [this](const std::string& category) {
        return std::none_of(controls.begin(), controls.end(),
                            [&](const Control& c) { return c.definition.Category == category; }) &&
               std::none_of(buttons.begin(), buttons.end(),
                            [&](const Button& b) { return b.definition.Category == category; });
    });
}

// The weak pointer is captured beside `this` because the bare pointer cannot tell whether the
// console still exists. It is checked before Remove touches any member.
Subscription DebugConsole::Token(std::uint64_t group) {
    std::weak_ptr<bool> weak = alive;
    return Subscription([this, weak, group] {
        if (weak.lock()) Remove(group);
    });
}

}  // namespace Platform::Debug
