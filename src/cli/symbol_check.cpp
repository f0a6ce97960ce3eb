/*
 * Makes the CLI11 validator for security symbols, built on isMarketSymbol.
 */
#include "symbol_check.h"

#include "market/current_security.h"

namespace zorvik {

CLI::Validator marketSymbolCheck() {
    return CLI::Validator(
        [](std::string& value) {
            // CLI11 treats an empty string as accepted and any other text as the error message.
            return isMarketSymbol(value) ? std::string()
                                         : "a symbol is sh or sz and six digits, e.g. sh600000: " + value;
        },
        "");
}

}  // namespace zorvik
