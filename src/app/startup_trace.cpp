#include "app/startup_trace.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace zorvik::startupTrace {
namespace {

struct Trace {
    bool on = false;
    bool ended = false;
    double processStartMs = 0;  ///< on the boot-time clock
    double lastMs = 0;
    long lastFaults = 0;
    std::string lastStage;
};

// Page faults of the process so far: on the virtual machines the start is
// measured on, each costs about 12 µs.
long pageFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double bootClockMs() {
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// When the process started, on the boot-time clock: field 22 of
// /proc/self/stat, in clock ticks. The dynamic loader's work before main()
// counts as part of the first stage.
double processStartMs() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks; the fields after it do not.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return bootClockMs();
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

Trace& trace() {
    static Trace state = [] {
        Trace t;
        const char* value = std::getenv("ZORVIK_TRACE_STARTUP");
        t.on = value && std::strcmp(value, "1") == 0;
        if (t.on) t.processStartMs = t.lastMs = processStartMs();
        return t;
    }();
    return state;
}

// Lets the widget paint, then marks the paint: it filters the widget's
// first paint event after the stage it waits for.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, const char* after) : QObject(widget), m_after(after) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || trace().lastStage.rfind(m_after, 0) != 0) return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        mark("first paint");
        trace().ended = true;
        deleteLater();
        return true;
    }

private:
    std::string m_after;
};

}  // namespace

void mark(const char* name) {
    Trace& t = trace();
    if (!t.on || t.ended) return;
    const double now = bootClockMs();
    const long faults = pageFaults();
    std::fprintf(stderr, "startup %8.1f ms %8.1f ms %6ld faults  %s\n", now - t.lastMs,
                 now - t.processStartMs, faults - t.lastFaults, name);
    t.lastMs = now;
    t.lastFaults = faults;
    t.lastStage = name;
}

void markFirstPaint(QWidget* widget, const char* after) {
    if (!trace().on || trace().ended) return;
    widget->installEventFilter(new FirstPaintWatch(widget, after));
}

}  // namespace zorvik::startupTrace
