/*
 * Keeps the test assignments and the segment under one mutex and passes each change on to the
 * configuration plug-in. The methods copy plugin_ under the lock and call the plug-in after
 * releasing it, because its callbacks lead back into GetActiveUserGroup and ActiveSegment, which
 * take the same non-recursive mutex.
 */
#include "accounts/abtest/DefaultABTestServiceImplementation.h"

#include "accounts/abtest/ABTestService.h"
#include "core/config/ConfigurationService.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/util/Exceptions.h"

namespace Orvex::ABTest {

DefaultABTestServiceImplementation::~DefaultABTestServiceImplementation() {
    // An installed instance other than the process default gives the facade
    // back to the default (which removes this one's plug-in).
    if (Core::ServiceImplementationHolder<IABTestService>::Implementation() == this) {
        ABTestService::SetImplementation(nullptr);
    }
    // Also covers an instance that made a plug-in without being installed; the plug-in's callbacks
    // point at this object and must not run once it is gone.
    if (plugin_ != nullptr) Configuration::ConfigurationService::Remove(plugin_);
}

void DefaultABTestServiceImplementation::RegisterConfigurationABTestPlugin() {
    {
        // The lock ends with this block because ActiveSegment and Plugin below lock mutex_
        // themselves and would deadlock otherwise.
        std::lock_guard lock(mutex_);
        if (plugin_ != nullptr) return;
        plugin_ = std::make_shared<ABTestConfigurationPlugin>(
            [this](const std::string& testName) { return GetActiveUserGroup(testName); },
            [this] { return ActiveSegment(); });
    }
    (void)ActiveSegment();
    Configuration::ConfigurationService::AddPlugin(Plugin());
}

// An invalid pair does not stop the others: for (a, x), (null, y), (b, z) both a and b are
// applied, and the exception text then ends in "Test name:null Group:y ". Tests that the list does
// not name keep their groups.
void DefaultABTestServiceImplementation::SetUserGroups(const std::vector<UserGroup>& tests) {
    std::string errors;
    for (const auto& [testName, group] : tests) {
        if (!testName || testName->empty() || !group || group->empty()) {
            errors += "Test name:" + testName.value_or("null") + " Group:" + group.value_or("null") + " ";
            continue;
        }
        std::shared_ptr<ABTestConfigurationPlugin> plugin;
        {
            std::lock_guard lock(mutex_);
            bool replaced = false;
            // Replacing in place keeps one entry per test at its first position; when a list
            // repeats a test, the last group wins.
            for (auto& [test, assigned] : activeTests_) {
                if (test != *testName) continue;
                assigned = *group;
                replaced = true;
                break;
            }
            if (!replaced) activeTests_.emplace_back(*testName, *group);
            plugin = plugin_;
        }
        // The new group is stored by now, so a callback from the plug-in already reads it.
        if (plugin != nullptr) plugin->ReplaceValuesForTest(*testName, *group);
    }
    if (!errors.empty()) throw Platform::ArgumentNullException(UserGroupsErrorName + errors);
}

std::string DefaultABTestServiceImplementation::GetActiveUserGroup(const std::string& testName) {
    std::lock_guard lock(mutex_);
    for (const auto& [test, group] : activeTests_) {
        if (test == testName) return group;
    }
    return ControlGroup;
}

std::string DefaultABTestServiceImplementation::ActiveSegment() {
    {
        std::lock_guard lock(mutex_);
        if (!segment_.empty()) return segment_;
    }
    std::string stored;
    // The lock is not held during this wait: the main thread could itself be waiting for mutex_,
    // and neither side would go on.
    Core::MainThreadDispatcher::InvokeAndWait(
        [&stored] { stored = Platform::PlayerPrefs::GetString(activeSegmentPrefsKey, defaultSegmentId); });
    std::lock_guard lock(mutex_);
    // A segment set by another thread during the wait takes precedence over the value just read.
    if (segment_.empty()) segment_ = stored;
    return segment_;
}

void DefaultABTestServiceImplementation::SetActiveSegment(const std::string& segment) {
    std::shared_ptr<ABTestConfigurationPlugin> plugin;
    {
        std::lock_guard lock(mutex_);
        segment_ = segment;
        plugin = plugin_;
    }
    Platform::PlayerPrefs::SetString(activeSegmentPrefsKey, segment);
    // Told last, so that a callback to ActiveSegment returns the new segment.
    if (plugin != nullptr) plugin->OnSegmentIdChanged(segment);
}

void DefaultABTestServiceImplementation::RemoveUserFromTests(const std::vector<std::string>& testNames) {
    for (const std::string& testName : testNames) {
        std::shared_ptr<ABTestConfigurationPlugin> plugin;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(activeTests_, [&](const auto& assigned) { return assigned.first == testName; });
            plugin = plugin_;
        }
        // Runs even when the test had no assignment, since erasing nothing is not an error.
        if (plugin != nullptr) plugin->ReplaceValuesForTest(testName, ControlGroup);
    }
}

std::vector<std::shared_ptr<const TestData>> DefaultABTestServiceImplementation::AllTests() const {
    std::shared_ptr<ABTestConfigurationPlugin> plugin = Plugin();
    if (plugin == nullptr) return {};
    return plugin->GetAllTests();
}

std::vector<std::string> DefaultABTestServiceImplementation::ActiveTestNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(activeTests_.size());
    for (const auto& [test, group] : activeTests_) names.push_back(test);
    return names;
}

std::shared_ptr<ABTestConfigurationPlugin> DefaultABTestServiceImplementation::Plugin() const {
    std::lock_guard lock(mutex_);
    return plugin_;
}

void DefaultABTestServiceImplementation::SetSelfAsImplementation() { ABTestService::SetImplementation(this); }

void DefaultABTestServiceImplementation::OnRemovedAsImplementation() {
    if (std::shared_ptr<ABTestConfigurationPlugin> plugin = Plugin()) {
        Configuration::ConfigurationService::Remove(plugin);
    }
}

}  // namespace Orvex::ABTest
