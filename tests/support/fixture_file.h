#pragma once

#include <string>

namespace zorvik {

/// The bytes of tests/fixtures/<name>, unchanged. Throws std::runtime_error
/// when the file cannot be read, so a missing fixture fails the test loudly.
std::string fixtureBytes(const std::string& name);

/// The full path of tests/fixtures/<name>.
std::string fixturePath(const std::string& name);

}  // namespace zorvik
