#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <cmath>

namespace zorvik::qtest {

/// Twips (1/1440 inch) in pixels of the offscreen screen's 96 dpi.
inline int twipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips * 96 / 1440.0));
}

/// Deletes the windows closed with WA_DeleteOnClose, whose deletion waits in the event queue.
inline void destroyClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace zorvik::qtest
