/*
 * Reads authored JSON objects into tutorial steps and conditions. CreateStep and CreateCondition
 * take the class name from the object, look up its factory and give that factory a
 * TutorialContentFields over the same object. The reader notes each name asked for, so
 * CheckAllRead can afterwards report a field that nobody read. Conditions may hold further
 * conditions, because the reader calls back into the registry with a longer path. Classes have to
 * be registered before content naming them is read; Game does this on its first call.
 */
#include "tutorial/TutorialContentRegistry.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace Corvalis::Tutorial {

namespace {

// Names the kind of a value for error texts. Numbers are quoted with their value, so that a range
// fault shows the number: 3000000000 read by Int32 gives "found an integer (3000000000)".
std::string Describe(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "an integer (" + value.dump() + ")";
        case nlohmann::json::value_t::number_float:
            return "a number (" + value.dump() + ")";
        case nlohmann::json::value_t::string:
            return "a text";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

// The class an object names; a fault when `value` is no object or names none.
std::string ClassName(const nlohmann::json& value, const std::string& path) {
    if (!value.is_object())
        throw TutorialContentException(path + ": expected an object, found " + Describe(value));
    auto member = value.find(TutorialContentRegistry::ClassField);
    // The order of the tests matters: the iterator may be dereferenced only when the member
    // exists, and get_ref throws the library's own type error when the value is not a string.
    if (member == value.end() || !member->is_string() || member->get_ref<const std::string&>().empty()) {
        throw TutorialContentException(path + ": the object names no class (a text field \"" +
                                       TutorialContentRegistry::ClassField + "\")");
    }
    return member->get<std::string>();
}

}  // namespace

// ---- fields ----------------------------------------------------------------

TutorialContentFields::TutorialContentFields(const nlohmann::json& object, std::string path,
                                             const TutorialContentRegistry& registry)
    : object_(&object), path_(std::move(path)), registry_(&registry) {
    // The reader keeps a pointer to the object, not a copy, so the JSON document must outlive it.
    // The message uses path_, because the parameter has been moved from by now.
    if (!object.is_object()) {
        throw TutorialContentException((path_.empty() ? std::string("The tutorial content") : path_) +
                                       ": expected an object, found " + Describe(object));
    }
}

// Does not mark the field as read: one tested only through Has is still reported by CheckAllRead.
// A null field counts as absent, as it does in Find.
bool TutorialContentFields::Has(const std::string& name) const {
    auto member = object_->find(name);
    return member != object_->end() && !member->is_null();
}

const nlohmann::json* TutorialContentFields::Find(const std::string& name) {
    // Marked before the lookup, so that a field present with the value null is known to
    // CheckAllRead although the caller gets the fallback.
    read_.insert(name);
    auto member = object_->find(name);
    if (member == object_->end() || member->is_null()) return nullptr;
    return &*member;
}

// Joins the object's path and the field with a dot: "tutorials[0]" and "Steps" give
// "tutorials[0].Steps". At the top level the path is empty and the name stands alone.
std::string TutorialContentFields::FieldPath(const std::string& name) const {
    return path_.empty() ? name : path_ + "." + name;
}

void TutorialContentFields::Fail(const std::string& name, const std::string& what) const {
    throw TutorialContentException(FieldPath(name) + ": " + what);
}

bool TutorialContentFields::Bool(const std::string& name, bool fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) Fail(name, "expected a boolean, found " + Describe(*value));
    return value->get<bool>();
}

std::int32_t TutorialContentFields::Int32(const std::string& name, std::int32_t fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    // Unsigned values are tested first because is_number_integer is true for them as well. Read as
    // a signed 64-bit number, 18446744073709551615 would become -1 and pass the range check below.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() <=
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return static_cast<std::int32_t>(value->get<std::uint64_t>());
        }
    } else if (value->is_number_integer()) {
        std::int64_t number = value->get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            return static_cast<std::int32_t>(number);
        }
    }
    // Reached by numbers out of range, such as 2147483648, by fractions and by values that are no
    // number. Fail does not return, so no value is needed after it.
    Fail(name, "expected a 32-bit integer, found " + Describe(*value));
}

std::uint32_t TutorialContentFields::UInt32(const std::string& name, std::uint32_t fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    // The JSON parser stores integers without a minus sign as unsigned, so -1 fails here instead
    // of wrapping to 4294967295. A number written as 5.0 is a float to the parser and fails too.
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
        return static_cast<std::uint32_t>(value->get<std::uint64_t>());
    }
    Fail(name, "expected an unsigned 32-bit integer, found " + Describe(*value));
}

float TutorialContentFields::Float(const std::string& name, float fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    // Integers are accepted as well: 2 reads as 2.0.
    if (!value->is_number()) Fail(name, "expected a number, found " + Describe(*value));
    return value->get<float>();
}

std::string TutorialContentFields::String(const std::string& name, std::string fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    if (!value->is_string()) Fail(name, "expected a text, found " + Describe(*value));
    return value->get<std::string>();
}

TutorialConstants::TutorialId TutorialContentFields::TutorialId(const std::string& name,
                                                                TutorialConstants::TutorialId fallback) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return fallback;
    if (!value->is_string()) Fail(name, "expected a tutorial id's name, found " + Describe(*value));
    TutorialConstants::TutorialId id = fallback;
    // The fallback serves only an absent or null field. A name that TryParse does not accept is a
    // fault, so a misspelt id cannot turn into another tutorial.
    if (!TutorialConstants::TryParse(value->get<std::string>(), id)) {
        Fail(name, "unknown tutorial id \"" + value->get<std::string>() + "\"");
    }
    return id;
}

std::unique_ptr<ATutorialCondition> TutorialContentFields::Condition(const std::string& name) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return nullptr;
    return registry_->CreateCondition(*value, FieldPath(name));
}

std::vector<std::unique_ptr<ATutorialCondition>> TutorialContentFields::Conditions(const std::string& name) {
    std::vector<std::unique_ptr<ATutorialCondition>> conditions;
    // Capturing by reference is sound here because Array calls the function for each element
    // before it returns and does not keep it.
    Array(name, [&](const nlohmann::json& element, const std::string& path) {
        conditions.push_back(registry_->CreateCondition(element, path));
    });
    return conditions;
}

bool TutorialContentFields::Object(const std::string& name,
                                   const std::function<void(TutorialContentFields&)>& read) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return false;
    if (!value->is_object()) Fail(name, "expected an object, found " + Describe(*value));
    // The nested object gets a reader with its own set of read names. The outer reader knows only
    // that the field itself was asked for, so unread fields inside must be checked here, once the
    // callback is done.
    TutorialContentFields fields(*value, FieldPath(name), *registry_);
    read(fields);
    fields.CheckAllRead();
    return true;
}

void TutorialContentFields::Array(
    const std::string& name, const std::function<void(const nlohmann::json&, const std::string&)>& read) {
    const nlohmann::json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_array()) Fail(name, "expected an array, found " + Describe(*value));
    for (std::size_t index = 0; index < value->size(); ++index) {
        // The index goes into the path, so the third element of "Steps" in the first tutorial is
        // named "tutorials[0].Steps[2]". An exception from the callback ends the loop at that
        // element.
        read((*value)[index], FieldPath(name) + "[" + std::to_string(index) + "]");
    }
}

void TutorialContentFields::CheckAllRead() const {
    // The JSON object keeps its keys sorted, so with several unknown fields the one reported is
    // the first by name, not the first in the text.
    for (const auto& [name, value] : object_->items()) {
        if (!read_.contains(name)) Fail(name, "unknown field");
    }
}

// ---- registry --------------------------------------------------------------

void TutorialContentRegistry::CheckFree(const std::string& className) const {
    if (className.empty()) throw std::logic_error("A tutorial content class needs a name.");
    // Conditions and steps share one set of names although they are kept in two maps. These are
    // errors of the registering code, hence logic_error and not the content exception.
    if (HasCondition(className) || HasStep(className)) {
        throw std::logic_error("The tutorial content class " + className + " is registered twice.");
    }
}

void TutorialContentRegistry::RegisterCondition(const std::string& className, ConditionFactory factory) {
    // Has to come before the emplace, which would leave an existing entry in place and drop the
    // new factory without a word.
    CheckFree(className);
    if (!factory) throw std::logic_error("The tutorial condition class " + className + " has no factory.");
    conditions_.emplace(className, std::move(factory));
}

void TutorialContentRegistry::RegisterStep(const std::string& className, StepFactory factory) {
    CheckFree(className);
    // An empty std::function would otherwise be stored and throw only when content first names the
    // class.
    if (!factory) throw std::logic_error("The tutorial step class " + className + " has no factory.");
    steps_.emplace(className, std::move(factory));
}

std::unique_ptr<ATutorialCondition> TutorialContentRegistry::CreateCondition(const nlohmann::json& value,
                                                                             const std::string& path) const {
    std::string className = ClassName(value, path);
    auto factory = conditions_.find(className);
    if (factory == conditions_.end()) {
        throw TutorialContentException(path + ": unknown condition class \"" + className + "\"");
    }
    // The class field is read once more through the reader, to mark it as known; otherwise
    // CheckAllRead would report "class" as an unknown field.
    TutorialContentFields fields(value, path, *this);
    (void)fields.String(ClassField);
    std::unique_ptr<ATutorialCondition> condition = factory->second(fields);
    fields.CheckAllRead();
    if (condition == nullptr)
        throw TutorialContentException(path + ": the class " + className + " made nothing");
    return condition;
}

std::unique_ptr<TutorialStep> TutorialContentRegistry::CreateStep(const nlohmann::json& value,
                                                                  const std::string& path) const {
    std::string className = ClassName(value, path);
    auto factory = steps_.find(className);
    if (factory == steps_.end())
        throw TutorialContentException(path + ": unknown step class \"" + className + "\"");
    TutorialContentFields fields(value, path, *this);
    (void)fields.String(ClassField);
    std::unique_ptr<TutorialStep> step = factory->second(fields);
    // The null test must precede the assignment to the step's Condition below, which dereferences
    // the pointer.
    if (step == nullptr) throw TutorialContentException(path + ": the class " + className + " made nothing");
    // Read after the factory has run, so it replaces a condition the factory may have set, with
    // null when the field is absent. It must precede CheckAllRead, or "Condition" would be
    // reported as unknown.
    step->Condition = fields.Condition(StepConditionField);
    fields.CheckAllRead();
    return step;
}

const TutorialContentRegistry& TutorialContentRegistry::Game() {
    static TutorialContentRegistry game;
    // The registry cannot be copied, so it is filled in place. The comma expression gives the
    // static an initializer that does the registering, and once that has succeeded later calls
    // skip it.
    static const bool registered = (RegisterGameTutorialClasses(game), true);
    (void)registered;
    return game;
}

}  // namespace Corvalis::Tutorial
