#pragma once

#include <memory>
#include <string>

namespace Platform::Audio {

// A piece of decoded sound. Headless: only its name and its length are kept.
// Immutable; shared by everything that plays it.
class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds)
        : name_(std::move(name)), lengthSeconds_(lengthSeconds > 0 ? lengthSeconds : 0) {}

    [[nodiscard]] const std::string& Name() const noexcept { return name_; }
    // Seconds of sound at pitch 1; never negative.
    [[nodiscard]] double Length() const noexcept { return lengthSeconds_; }

private:
    std::string name_;
    double lengthSeconds_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Platform::Audio
