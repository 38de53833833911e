#pragma once

#include <random>

namespace cocos2d {

// The engine's shared random engine, for game code that draws with the standard
// distributions. Seeded once from the system's random source; main thread only.
class RandomHelper {
public:
    static std::mt19937& getEngine() {
        static std::mt19937 engine{std::random_device{}()};
        return engine;
    }
};

}  // namespace cocos2d
