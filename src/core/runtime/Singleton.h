#pragma once

namespace Orvex::Core {

// One plain object per type, made by its parameterless constructor when the
// type is first used; lives as long as the process.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T instance;
        return instance;
    }
};

}  // namespace Orvex::Core
