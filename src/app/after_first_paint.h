#pragma once

#include <functional>

class QWidget;

namespace zorvik {

/// Runs `work` once, from the event loop, right after `widget` has first
/// been painted enabled: for what the first view need not wait for, as the
/// main window stays disabled until its first view is drawn. Nothing runs
/// when the widget is destroyed before.
void afterFirstEnabledPaint(QWidget* widget, std::function<void()> work);

}  // namespace zorvik
