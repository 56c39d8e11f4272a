#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tutorial/ATutorialCondition.h"
#include "tutorial/TutorialConstants.h"
#include "tutorial/TutorialStep.h"

// The classes the tutorial content may name, and the typed reading of their
// fields. Tutorial content is authored JSON: every step and condition object
// names its class under "class" and gives its fields beside it. Only a class
// registered here can be made; a class name that is not, a field of the
// wrong type or a field the class does not read is a load error naming it.
namespace Corvalis::Tutorial {

class TutorialContentRegistry;

// A load error of the tutorial content; the text names the place
// ("tutorials[0].Steps[2].Condition") and what is wrong there.
class TutorialContentException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of one authored object, read by name with their type checked.
// A missing field (or null) gives the fallback. Each read marks the field
// as known; once the object's class has read what it needs, a field left
// unread is reported as unknown.
class TutorialContentFields {
public:
    // `object` must be a JSON object (checked); `path` names it in errors.
    TutorialContentFields(const nlohmann::json& object, std::string path,
                          const TutorialContentRegistry& registry);

    [[nodiscard]] const std::string& Path() const noexcept { return path_; }
    [[nodiscard]] bool Has(const std::string& name) const;

    [[nodiscard]] bool Bool(const std::string& name, bool fallback = false);
    [[nodiscard]] std::int32_t Int32(const std::string& name, std::int32_t fallback = 0);
    [[nodiscard]] std::uint32_t UInt32(const std::string& name, std::uint32_t fallback = 0);
    [[nodiscard]] float Float(const std::string& name, float fallback = 0);
    [[nodiscard]] std::string String(const std::string& name, std::string fallback = {});
    // A tutorial by its id's name ("Control", ..., "CharacterEquip").
    [[nodiscard]] TutorialConstants::TutorialId TutorialId(
        const std::string& name,
        TutorialConstants::TutorialId fallback = TutorialConstants::TutorialId::Control);
    // A condition object made through the registry; null when absent.
    [[nodiscard]] std::unique_ptr<ATutorialCondition> Condition(const std::string& name);
    // An array of condition objects; empty when absent.
    [[nodiscard]] std::vector<std::unique_ptr<ATutorialCondition>> Conditions(const std::string& name);
    // A nested plain object (a step's description): `read` gets its fields,
    // then its unread fields are reported. False (nothing read) when absent.
    bool Object(const std::string& name, const std::function<void(TutorialContentFields&)>& read);
    // The elements of an array, each with its path ("<field>[i]"); nothing when absent.
    void Array(const std::string& name,
               const std::function<void(const nlohmann::json&, const std::string&)>& read);

    // A load error at the field `name` of this object.
    [[noreturn]] void Fail(const std::string& name, const std::string& what) const;
    // Reports the first field no read has asked for.
    void CheckAllRead() const;

    [[nodiscard]] const TutorialContentRegistry& Registry() const noexcept { return *registry_; }

private:
    // The field's value, marked as read; null when absent or null.
    [[nodiscard]] const nlohmann::json* Find(const std::string& name);
    [[nodiscard]] std::string FieldPath(const std::string& name) const;

    const nlohmann::json* object_;
    std::string path_;
    const TutorialContentRegistry* registry_;
    std::set<std::string> read_;
};

class TutorialContentRegistry {
public:
    // Makes an object of the class from its fields ("class" is already read).
    using ConditionFactory = std::function<std::unique_ptr<ATutorialCondition>(TutorialContentFields&)>;
    using StepFactory = std::function<std::unique_ptr<TutorialStep>(TutorialContentFields&)>;

    // The field naming an object's class.
    static constexpr const char* ClassField = "class";
    // The field of every step holding its wait condition.
    static constexpr const char* StepConditionField = "Condition";

    TutorialContentRegistry() = default;
    TutorialContentRegistry(const TutorialContentRegistry&) = delete;
    TutorialContentRegistry& operator=(const TutorialContentRegistry&) = delete;

    // Registers a class under its name; std::logic_error when the name is
    // already registered (as a condition or a step).
    void RegisterCondition(const std::string& className, ConditionFactory factory);
    void RegisterStep(const std::string& className, StepFactory factory);
    // A condition class without fields.
    template <class T>
    requires std::derived_from<T, ATutorialCondition> && std::default_initializable<T>
    void RegisterCondition(const std::string& className) {
        RegisterCondition(className, [](TutorialContentFields&) { return std::make_unique<T>(); });
    }

    [[nodiscard]] bool HasCondition(const std::string& className) const {
        return conditions_.contains(className);
    }
    [[nodiscard]] bool HasStep(const std::string& className) const { return steps_.contains(className); }

    // Makes the object `value` (a JSON object naming its class) describes;
    // TutorialContentException on any fault, naming `path`. A step's
    // "Condition" field is read here, after the step's own fields.
    [[nodiscard]] std::unique_ptr<ATutorialCondition> CreateCondition(const nlohmann::json& value,
                                                                      const std::string& path) const;
    [[nodiscard]] std::unique_ptr<TutorialStep> CreateStep(const nlohmann::json& value,
                                                           const std::string& path) const;

    // The game's registry: every class the game's tutorial content may name
    // (RegisterGameTutorialClasses), built on first use. Main thread.
    [[nodiscard]] static const TutorialContentRegistry& Game();

private:
    void CheckFree(const std::string& className) const;

    std::map<std::string, ConditionFactory> conditions_;
    std::map<std::string, StepFactory> steps_;
};

// Registers the game's step and condition classes, each group of the
// tutorial its own (GameTutorialClasses.cpp).
void RegisterGameTutorialClasses(TutorialContentRegistry& registry);

}  // namespace Corvalis::Tutorial
