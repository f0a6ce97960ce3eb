// zorvik-cli: the market-data readers, the bar store and the trend table
// from a terminal. Prints a period's bars or trend table of one security as
// CSV, refreshed from the services (URLs from the ZORVIK_* environment)
// through the bar store of the data folder, or read from a saved reply; and
// lists and exports what the store holds.

#include "cli_app.h"

int main(int argc, char** argv) {
    return zorvik::runCli(argc, argv);
}
