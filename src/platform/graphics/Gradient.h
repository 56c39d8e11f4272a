#pragma once

#include <algorithm>
#include <vector>

#include "platform/graphics/Color.h"

namespace Platform::Graphics {

// A colour gradient over [0, 1]: colour keys at times, linear between them;
// before the first key the first colour, after the last the last (white
// without keys). Keys are kept sorted by time.
class Gradient {
public:
    struct Key {
        float time = 0;
        Color color{};
    };

    Gradient() = default;
    explicit Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
        std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    }

    [[nodiscard]] const std::vector<Key>& Keys() const noexcept { return keys_; }

    [[nodiscard]] Color Evaluate(float time) const noexcept {
        if (keys_.empty()) return Color{1, 1, 1, 1};
        if (!(time > keys_.front().time)) return keys_.front().color;  // NaN included
        if (time >= keys_.back().time) return keys_.back().color;
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            const Key& b = keys_[i];
            if (time > b.time) continue;
            const Key& a = keys_[i - 1];
            const float span = b.time - a.time;
            const float t = span > 0 ? (time - a.time) / span : 1.0f;
            return {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                    a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
        }
        return keys_.back().color;
    }

private:
    std::vector<Key> keys_;
};

}  // namespace Platform::Graphics
