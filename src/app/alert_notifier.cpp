#include "app/alert_notifier.h"

namespace zorvik {

// Out of line, so that the interface's virtual table and meta-object are
// made once, here.
AlertNotifier::~AlertNotifier() = default;

}  // namespace zorvik
