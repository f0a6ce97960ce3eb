/*
 * Maps a fixture name to a path under the ZORVIK_FIXTURES folder and reads its bytes, throwing
 * when they cannot be read.
 */
#include "support/fixture_file.h"

#include <stdexcept>

#include "storage/atomic_file.h"

namespace zorvik {

std::string fixturePath(const std::string& name) {
    return std::string(ZORVIK_FIXTURES) + "/" + name;
}

std::string fixtureBytes(const std::string& name) {
    auto bytes = readWholeFile(fixturePath(name));
    if (!bytes) throw std::runtime_error("cannot read fixture " + fixturePath(name));
    return *bytes;
}

}  // namespace zorvik
