#pragma once
// Pieces shared by the measuring programs: the application's process set-up (style, font,
// window size), the monotonic clock the script also reads, the process's resident memory,
// a writer for "key value" report lines, and a frame stepper that scrolls a Flickable from
// top to bottom one fixed step per frame and records each frame's time.
#include <QGuiApplication>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QFont>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// Nanoseconds on CLOCK_MONOTONIC, the clock of Python's time.monotonic_ns() on Linux.
inline long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// CPU time used so far by every thread of this process (the rasteriser's included), in ms.
inline double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
inline long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Report lines "key value..." go to the descriptor named by VELMORIN_PROBE_FD (a pipe the
// script reads), else to standard output.
inline void report(const std::string& line) {
    static const int fd = [] {
        const char* v = std::getenv("VELMORIN_PROBE_FD");
        return v ? std::atoi(v) : STDOUT_FILENO;
    }();
    const std::string out = line + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, out.data(), out.size());
}

// The application's process-wide set-up, as its entry point does it.
inline void applyAppSetup() {
    QGuiApplication::setApplicationName(QStringLiteral("Velmorin"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
}

inline constexpr QSize kWindowSize{400, 800};

// Scrolls `flickable` from its top to its bottom (or for `maxFrames` frames), `step` pixels
// per frame, one step per frame. A frame's time runs from the step (on the GUI thread, before polish and delegate
// creation) to the swap of the first frame synchronised after it. cpuMs() is the process's
// CPU time from the first step to the last swap: on a loaded machine frames slow down with it.
class FrameStepper : public QObject {
public:
    FrameStepper(QQuickWindow* window, QQuickItem* flickable, qreal step, size_t maxFrames,
                 std::function<void(const std::vector<double>&)> done)
        : window_(window), flickable_(flickable), step_(step), maxFrames_(maxFrames), done_(std::move(done)) {
        connect(window_, &QQuickWindow::beforeSynchronizing, this, [this] {
            if (stepped_.load()) synced_.store(true);
        }, Qt::DirectConnection);
        connect(window_, &QQuickWindow::frameSwapped, this, [this] {
            if (!synced_.exchange(false)) return;
            stepped_.store(false);
            const long long swapped = monotonicNs();
            QMetaObject::invokeMethod(this, [this, swapped] {
                framesMs_.push_back(double(swapped - stepStart_) / 1e6);
                next();
            }, Qt::QueuedConnection);
        }, Qt::DirectConnection);
    }

    double cpuMs() const { return cpuMs_; }

    void start() {
        cpuStartMs_ = processCpuMs();
        flickable_->setProperty("contentY", flickable_->property("originY"));
        QMetaObject::invokeMethod(this, [this] { next(); }, Qt::QueuedConnection);
    }

private:
    qreal prop(const char* name) const { return flickable_->property(name).toReal(); }

    void next() {
        const qreal y = prop("contentY");
        const qreal bottom = prop("originY") + prop("contentHeight") - flickable_->height();
        const qreal target = std::min(y + step_, bottom);
        if (flickable_->property("atYEnd").toBool() || target <= y || framesMs_.size() >= maxFrames_) {
            cpuMs_ = processCpuMs() - cpuStartMs_;
            done_(framesMs_);
            return;
        }
        stepStart_ = monotonicNs();
        stepped_.store(true);
        flickable_->setProperty("contentY", target);
        window_->update();
    }

    QQuickWindow* window_;
    QQuickItem* flickable_;
    qreal step_;
    size_t maxFrames_;
    std::function<void(const std::vector<double>&)> done_;
    std::vector<double> framesMs_;
    long long stepStart_ = 0;
    double cpuStartMs_ = 0;
    double cpuMs_ = 0;
    std::atomic<bool> stepped_{false};
    std::atomic<bool> synced_{false};
};

// "frames N median_ms M over25_pct P max_ms X", the frame times themselves and, when given,
// "cpu_ms C" (the process's CPU time over those frames).
inline void reportFrames(const std::vector<double>& framesMs, double cpuMs = -1) {
    std::vector<double> sorted = framesMs;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n == 0 ? 0 : (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
    const auto over = std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > 25.0; });
    char buf[200];
    std::snprintf(buf, sizeof buf, "frames %zu median_ms %.3f over25_pct %.2f max_ms %.3f", n, median,
                  n ? 100.0 * double(over) / double(n) : 0.0, n ? sorted.back() : 0.0);
    report(buf);
    std::string all = "frame_ms";
    for (double t : framesMs) {
        std::snprintf(buf, sizeof buf, " %.3f", t);
        all += buf;
    }
    report(all);
    if (cpuMs >= 0) {
        std::snprintf(buf, sizeof buf, "cpu_ms %.1f", cpuMs);
        report(buf);
    }
}

}  // namespace bench
