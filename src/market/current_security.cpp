#include "market/current_security.h"

namespace zorvik {

std::string titleCaption(const CurrentSecurity& security) {
    return security.name + security.code + " 多周期";
}

}  // namespace zorvik
