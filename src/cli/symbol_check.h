#pragma once

#include <CLI/CLI.hpp>

namespace zorvik {

/// Accepts only "sh" or "sz" and six digits, so nothing else reaches a URL
/// or the store; the usage error names the value.
CLI::Validator marketSymbolCheck();

}  // namespace zorvik
