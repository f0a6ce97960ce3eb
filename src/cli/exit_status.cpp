#include "exit_status.h"

#include <cstdio>

namespace zorvik {

ExitStatus failWith(ExitStatus status, const std::string& message) {
    std::fprintf(stderr, "zorvik-cli: %s\n", message.c_str());
    return status;
}

}  // namespace zorvik
