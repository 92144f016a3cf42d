// What Engine::createForTests makes of a fresh engine: headless, silent audio, fixed frame size,
// and a data folder of the test's own. Engine-internal.
#pragma once

#include <string>

#include "eng/Engine.h"

namespace eng {

class TestEngineSetUp {
public:
    TestEngineSetUp() = default;
    // Removes the data folder it made.
    ~TestEngineSetUp();
    TestEngineSetUp(const TestEngineSetUp&) = delete;
    TestEngineSetUp& operator=(const TestEngineSetUp&) = delete;

    // Sets the engine up as the options say; without a data folder given, makes a temporary one
    // that lives as long as this set-up.
    void apply(Engine& engine, const TestOptions& options);

private:
    std::string temporaryDataFolder_;
};

}  // namespace eng
