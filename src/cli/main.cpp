// zorvik-cli: the market-data readers and the trend table from a terminal.
// Prints a period's bars or trend table of one security as CSV, read from
// the services (URLs from the ZORVIK_* environment) or from a saved reply.

#include "cli_app.h"

int main(int argc, char** argv) {
    return zorvik::runCli(argc, argv);
}
