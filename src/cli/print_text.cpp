/*
 * Writes a finished table to standard output and turns a short write or a failed flush into status
 * Failed.
 */
#include "print_text.h"

#include <cstdio>

namespace zorvik {

ExitStatus printText(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        return failWith(ExitStatus::Failed, "cannot write the table");
    }
    return ExitStatus::Done;
}

}  // namespace zorvik
