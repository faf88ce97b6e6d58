// A measuring probe loaded into the unchanged application with LD_PRELOAD (bench/measure.py
// does this). It does nothing unless VELMORIN_PROBE names a scenario; in every scenario it
// reports "window_ns T" at the window's first frame, whatever that shows, and then:
//   drawn    "drawn_ns T" at the first frame that shows the home list (no loading dialog
//            over it), then quits (for
//            timing whole processes from outside)
//   home     "drawn_ns T" at the first frame that shows the home list, then "rss_kb N" once
//            the pictures have loaded and the window has been still for a moment
//   flick    opens the first season, then scrolls its list from top to bottom one step
//            (VELMORIN_PROBE_STEP px) per frame: "rows N content_height H" and the frame times
//   visits   opens the first season and goes back VELMORIN_PROBE_VISITS times (default 8):
//            "visitI_rss_kb N" after each return, once the window has been still for
//            VELMORIN_PROBE_SETTLE_MS (default 6000)
//   bigindex like home, then jumps to the end of the home list ("jump_ms T"), scrolls 200
//            steps of 400 px from the top ("frames ..."), and closes the window ("close_ns T").
//            A window not done by VELMORIN_PROBE_CLOSE_MS (default 30000) after the start is
//            asked to close then ("close_due_ns T" the planned time, "rss_kb N" at that time).
//   popdecode opens the first season and, once resident memory has grown by
//            VELMORIN_PROBE_TRIGGER_KB since the tap (the body received and its decoding
//            under way), reports "trigger_ns T"; with VELMORIN_PROBE_POP=1 it goes back then
//            ("pop_ns T", "pop_call_ms D"). A 1 ms timer on the GUI thread records its ticks
//            throughout: "gap_ms G" is the longest interval without a tick over the
//            VELMORIN_PROBE_WINDOW_MS (default 200) from the trigger, "loaded 0|1" whether
//            the season had been shown by the window's end, then "done".
//            VELMORIN_PROBE_FRAMES=1 adds to "events" the frames over the window: "anim" as
//            the GUI thread starts one (before polishing), "sync" as its synchronisation
//            starts, "render" and "rendered" around its drawing, "swap" as it is shown; and
//            "gone" as the popped screen is destroyed.
// The probe reads the application only through Qt's meta-object system: the window's root
// item (its host's navigator), the top screen's model, and items by object name.
#include <QCoreApplication>
#include <QMetaProperty>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

using bench::monotonicNs;
using bench::report;

long envLong(const char* name, long fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const long n = v.toLong(&ok);
    return ok ? n : fallback;
}

QQuickItem* findByName(QQuickItem* item, const QString& name) {
    if (!item || !item->isVisible()) return nullptr;
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findByName(child, name)) return found;
    return nullptr;
}

QQuickItem* findListView(QQuickItem* item) {
    if (!item || !item->isVisible()) return nullptr;
    if (item->inherits("QQuickListView")) return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findListView(child)) return found;
    return nullptr;
}

// Whether a popup (the loading dialog) is shown: the list under its dim is not yet drawn.
bool anyPopupShown(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    if (item->inherits("QQuickPopupItem")) return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](QQuickItem* c) { return anyPopupShown(c); });
}

// Whether some visible picture is still loading (Image.Loading is 2).
bool anyImageLoading(QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    if (item->inherits("QQuickImageBase") && item->property("status").toInt() == 2) return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), [](QQuickItem* c) { return anyImageLoading(c); });
}

class Probe : public QObject {
public:
    explicit Probe(QByteArray scenario) : scenario_(std::move(scenario)) {
        QTimer::singleShot(0, this, [this] { findWindow(); });
        if (scenario_ == "bigindex") {
            const long closeMs = envLong("VELMORIN_PROBE_CLOSE_MS", 30000);
            const long long due = monotonicNs() + closeMs * 1'000'000LL;
            QTimer::singleShot(closeMs, this, [this, due] {
                if (closed_ || !window_) return;
                report("close_due_ns " + std::to_string(due));
                reportRss("rss_kb");
                closeWindow();
            });
        }
    }

private:
    // ---- The application's objects --------------------------------------------------

    void findWindow() {
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            if (auto* qw = qobject_cast<QQuickWindow*>(w)) window_ = qw;
        }
        if (!window_) {
            QTimer::singleShot(1, this, [this] { findWindow(); });
            return;
        }
        connect(window_, &QQuickWindow::beforeSynchronizing, this, [this] { onSync(); }, Qt::DirectConnection);
        connect(window_, &QQuickWindow::frameSwapped, this, [this] { onSwapped(); }, Qt::DirectConnection);
        waitHome([this] { homeDrawn(); });
    }

    QObject* navigator() const {
        for (QQuickItem* child : window_->contentItem()->childItems()) {
            if (auto* host = child->property("host").value<QObject*>())
                return host->property("navigator").value<QObject*>();
        }
        return nullptr;
    }
    QObject* topScreen() const {
        QObject* nav = navigator();
        return nav ? nav->property("top").value<QObject*>() : nullptr;
    }
    QObject* topModel() const {
        QObject* top = topScreen();
        return top ? top->property("model").value<QObject*>() : nullptr;
    }
    // The key of the top screen's model's `status` enum ("Success", "SUCCESS", ...).
    QString topStatus() const {
        QObject* model = topModel();
        if (!model) return {};
        const QMetaObject* meta = model->metaObject();
        const QMetaProperty status = meta->property(meta->indexOfProperty("status"));
        if (!status.isValid()) return {};
        const int value = status.read(model).toInt();
        const char* key = status.isEnumType() ? status.enumerator().valueToKey(value) : nullptr;
        return key ? QString::fromLatin1(key) : QString();
    }
    int stackSize() const {
        QObject* nav = navigator();
        return nav ? nav->property("size").toInt() : 0;
    }

    // Read with the GUI thread blocked (during synchronisation) or on it.
    bool homeListShown() const {
        if (stackSize() != 1) return false;
        if (topStatus() != QLatin1String("Success")) return false;
        QQuickItem* card = findByName(window_->contentItem(), QStringLiteral("showCard"));
        return card && card->height() > 0 && !anyPopupShown(window_->contentItem());
    }
    QQuickItem* seasonList() const {
        if (stackSize() != 2) return nullptr;
        if (topStatus() != QLatin1String("SUCCESS")) return nullptr;
        QQuickItem* list = findListView(window_->contentItem());
        return list && list->property("count").toInt() > 0 ? list : nullptr;
    }

    // ---- Frames ---------------------------------------------------------------------

    // Runs `then` on the GUI thread after the first frame whose synchronisation saw `cond`.
    void waitFrame(std::function<bool()> cond, std::function<void(long long)> then) {
        cond_ = std::move(cond);
        then_ = std::move(then);
        armed_.store(false);
        window_->update();
    }
    void onSync() {
        frameEvent("sync");
        if (cond_ && !armed_.load() && cond_()) armed_.store(true);
    }
    void onSwapped() {
        const long long t = monotonicNs();
        const bool first = lastSwap_.exchange(t) == 0;
        frameEvent("swap");
        if (first)
            QMetaObject::invokeMethod(this, [t] { report("window_ns " + std::to_string(t)); }, Qt::QueuedConnection);
        if (!armed_.exchange(false)) return;
        QMetaObject::invokeMethod(this, [this, t] {
            cond_ = nullptr;
            if (auto then = std::exchange(then_, nullptr)) then(t);
        }, Qt::QueuedConnection);
    }
    void waitHome(std::function<void()> then) {
        waitFrame([this] { return homeListShown(); }, [then = std::move(then), this](long long t) {
            lastDrawn_ = t;
            then();
        });
    }

    // Runs `then` once no picture is loading and no frame has been drawn for `stillMs`.
    void whenStill(long stillMs, std::function<void()> then) {
        const long long since = monotonicNs();
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [=, this] {
            const long long now = monotonicNs();
            const bool loading = anyImageLoading(window_->contentItem()) && now - since < 20'000'000'000LL;
            if (loading || now - lastSwap_.load() < stillMs * 1'000'000LL) return;
            timer->deleteLater();
            then();
        });
        timer->start(50);
    }

    // As a tap on the first season's card does.
    void openFirstSeason() {
        QQuickItem* card = findByName(window_->contentItem(), QStringLiteral("showCard"));
        QMetaObject::invokeMethod(topScreen(), "openShowDetail", Q_ARG(QVariant, card->property("record")));
    }
    void back() { QMetaObject::invokeMethod(navigator(), "pop"); }

    void reportRss(const std::string& key) { report(key + " " + std::to_string(bench::statusKb("VmRSS"))); }

    // ---- Scenarios ------------------------------------------------------------------

    void homeDrawn() {
        report("drawn_ns " + std::to_string(lastDrawn_));
        if (scenario_ == "drawn") {
            QCoreApplication::quit();
        } else if (scenario_ == "home") {
            whenStill(1000, [this] { reportRss("rss_kb"); report("done"); });
        } else if (scenario_ == "bigindex") {
            whenStill(1000, [this] { reportRss("rss_kb"); scrollHome(); });
        } else if (scenario_ == "flick") {
            openFirstSeason();
            waitFrame([this] { return seasonList() != nullptr; }, [this](long long) {
                whenStill(500, [this] { flickSeason(); });
            });
        } else if (scenario_ == "visits") {
            visit(1);
        } else if (scenario_ == "popdecode") {
            popDuringDecode();
        }
    }

    // ---- Back during a large decode ---------------------------------------------------

    void popDuringDecode() {
        const long triggerKb = envLong("VELMORIN_PROBE_TRIGGER_KB", 0);
        const long long windowNs = envLong("VELMORIN_PROBE_WINDOW_MS", 200) * 1'000'000LL;
        const bool pop = envLong("VELMORIN_PROBE_POP", 0) == 1;
        if (envLong("VELMORIN_PROBE_FRAMES", 0) == 1) {
            connect(window_, &QQuickWindow::afterAnimating, this, [this] { frameEvent("anim"); });
            connect(window_, &QQuickWindow::beforeRendering, this, [this] { frameEvent("render"); },
                    Qt::DirectConnection);
            connect(window_, &QQuickWindow::afterRendering, this, [this] { frameEvent("rendered"); },
                    Qt::DirectConnection);
            tracing_.store(true);
        }
        const long base = bench::statusKb("VmRSS");
        auto* ticker = new QTimer(this);
        ticker->setTimerType(Qt::PreciseTimer);
        ticker->setInterval(1);
        connect(ticker, &QTimer::timeout, this, [=, this] {
            const long long now = monotonicNs();
            ticks_.push_back(now);
            if (triggerNs_ == 0) {
                if (bench::statusKb("VmRSS") - base < triggerKb) return;
                triggerNs_ = now;
                report("trigger_ns " + std::to_string(now));
                if (pop) {
                    if (tracing_.load()) {
                        connect(topScreen(), &QObject::destroyed, this, [this] { frameEvent("gone"); });
                    }
                    const long long before = monotonicNs();
                    back();
                    const long long after = monotonicNs();
                    report("pop_ns " + std::to_string(before));
                    report("pop_call_ms " + std::to_string(double(after - before) / 1e6));
                }
                return;
            }
            noteChanges(now);
            if (now - triggerNs_ < windowNs) return;
            ticker->stop();
            long long last = triggerNs_, gap = 0;
            std::vector<std::pair<long long, std::string>> events = changes_;
            {
                std::lock_guard lock(framesMutex_);
                for (const auto& e : frames_)
                    if (e.first >= triggerNs_) events.push_back(e);
            }
            for (long long t : ticks_) {
                if (t <= triggerNs_) continue;
                gap = std::max(gap, t - last);
                // Every gap over 5 ms, as "gap<length>".
                if (t - last > 5'000'000) {
                    char text[32];
                    std::snprintf(text, sizeof text, "gap%.1f", double(t - last) / 1e6);
                    events.emplace_back(last, text);
                }
                last = t;
            }
            report("gap_ms " + std::to_string(double(gap) / 1e6));
            // From the trigger: the long gaps, and each change of the top screen's state.
            std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::string line;
            for (const auto& [t, what] : events) line += (line.empty() ? "" : " ") + what + "@" + msSince(t);
            report("events " + line);
            report(std::string("loaded ") + (seasonList() ? "1" : "0"));
            report("done");
        });
        openFirstSeason();
        ticker->start();
    }

    // A frame's step or the popped screen's end, from any thread, when frames are traced.
    void frameEvent(const char* what) {
        if (!tracing_.load()) return;
        const long long t = monotonicNs();
        std::lock_guard lock(framesMutex_);
        frames_.emplace_back(t, what);
    }

    std::string msSince(long long t) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(t - triggerNs_) / 1e6);
        return text;
    }
    // Records, with the time, each change of the stack's size and of the top screen's state.
    void noteChanges(long long now) {
        const QString status = QString::number(stackSize()) + QLatin1Char(':') + topStatus();
        if (status != lastStatus_) changes_.emplace_back(now, status.toStdString());
        lastStatus_ = status;
    }

    void flickSeason() {
        QQuickItem* list = seasonList();
        stepper_ = std::make_unique<bench::FrameStepper>(
            window_, list, double(envLong("VELMORIN_PROBE_STEP", 400)), SIZE_MAX, [this, list](const std::vector<double>& frames) {
                report("rows " + list->property("count").toString().toStdString() + " content_height " +
                       std::to_string(list->property("contentHeight").toDouble()));
                bench::reportFrames(frames, stepper_->cpuMs());
                report("done");
            });
        stepper_->start();
    }

    void visit(int n) {
        openFirstSeason();
        waitFrame([this] { return seasonList() != nullptr; }, [this, n](long long) {
            whenStill(300, [this, n] {
                back();
                waitHome([this, n] {
                    const long visits = envLong("VELMORIN_PROBE_VISITS", 8);
                    whenStill(envLong("VELMORIN_PROBE_SETTLE_MS", 6000), [this, n, visits] {
                        reportRss("visit" + std::to_string(n) + "_rss_kb");
                        if (n < visits) visit(n + 1);
                        else report("done");
                    });
                });
            });
        });
    }

    void scrollHome() {
        auto* flick = qobject_cast<QQuickItem*>(findByName(window_->contentItem(), QStringLiteral("homeFlickable")));
        if (!flick) flick = findListView(window_->contentItem());
        if (!flick) {
            report("error no home flickable");
            closeWindow();
            return;
        }
        const long long start = monotonicNs();
        const qreal bottom = flick->property("originY").toReal() + flick->property("contentHeight").toReal() - flick->height();
        flick->setProperty("contentY", bottom);
        waitFrame([] { return true; }, [this, start, flick](long long t) {
            report("jump_ms " + std::to_string(double(t - start) / 1e6));
            // Then from the top, 200 steps of 400 px.
            stepper_ = std::make_unique<bench::FrameStepper>(window_, flick, 400, 200, [this](const std::vector<double>& frames) {
                bench::reportFrames(frames);
                closeWindow();
            });
            stepper_->start();
        });
    }

    void closeWindow() {
        if (std::exchange(closed_, true)) return;
        report("close_ns " + std::to_string(monotonicNs()));
        window_->close();
    }

    QByteArray scenario_;
    QQuickWindow* window_ = nullptr;
    std::function<bool()> cond_;
    std::function<void(long long)> then_;
    std::atomic<bool> armed_{false};
    std::atomic<long long> lastSwap_{0};  // 0 until the first frame is shown
    long long lastDrawn_ = 0;
    bool closed_ = false;
    std::unique_ptr<bench::FrameStepper> stepper_;
    std::vector<long long> ticks_;
    long long triggerNs_ = 0;
    std::vector<std::pair<long long, std::string>> changes_;
    std::atomic<bool> tracing_{false};
    std::mutex framesMutex_;
    std::vector<std::pair<long long, std::string>> frames_;
    QString lastStatus_;
};

void startProbe() {
    const QByteArray scenario = qgetenv("VELMORIN_PROBE");
    if (scenario.isEmpty()) return;
    new Probe(scenario);  // lives as long as the process
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
