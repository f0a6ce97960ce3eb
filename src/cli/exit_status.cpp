/*
 * Reports failures as one prefixed line on standard error and passes the chosen exit status back.
 */
#include "exit_status.h"

#include <cstdio>

namespace zorvik {

void note(const std::string& message) {
    std::fprintf(stderr, "zorvik-cli: %s\n", message.c_str());
}

ExitStatus failWith(ExitStatus status, const std::string& message) {
    note(message);
    return status;
}

}  // namespace zorvik
