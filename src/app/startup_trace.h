#pragma once

class QWidget;

namespace zorvik {

/// Where the time of a start goes. With ZORVIK_TRACE_STARTUP=1 set, each
/// stage prints one line on standard error when it ends: its own time and
/// the time since the process started, in milliseconds, its page faults,
/// then its name. The trace ends with the first paint of the first view;
/// later marks (and every mark without the variable) print nothing.
namespace startupTrace {

/// Ends the stage `name`, which began where the previous one ended (the
/// first one at the start of the process).
void mark(const char* name);

/// Marks "first paint" once `widget` has painted for the first time after
/// the stage `after` ended, and ends the trace.
void markFirstPaint(QWidget* widget, const char* after);

}  // namespace startupTrace
}  // namespace zorvik
