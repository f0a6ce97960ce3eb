// Starts the demo market server the way `zorvik --demo` does and holds it
// until it is killed, so a test can kill its starter as a crash would.
// Prints the server's base URL, then "pid <n>" of the server, then "ready".

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "app/demo_market.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    zorvik::DemoMarket market;
    QString error;
    const std::optional<QString> base = market.start(&error);
    if (!base) {
        std::fprintf(stderr, "demo_market_holder: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\npid %lld\nready\n", qPrintable(*base), static_cast<long long>(market.processId()));
    std::fflush(stdout);
    for (;;) pause();
}
