// Frame gaps in a window with a running animation, around one link tap.
//   link_tap_frames none|launcher|blocking
// none: no tap (the floor); launcher: LinkLauncher::openLink; blocking: the desktop asked on
// the GUI thread (as a tap did before). Prints the longest gap between two frames from the
// tap (at 1 s) to the end (8 s), in ms. Put a slow stand-in xdg-mime first on PATH.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/opener/Opener.h"
#include "shared/ui/native/LinkLauncher.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("launcher");
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 400; height: 300; visible: true
    Rectangle {
        width: 50; height: 50; color: "teal"
        NumberAnimation on x { from: 0; to: 350; duration: 1000; loops: Animation.Infinite }
    }
})");
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window) return 1;
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::vector<Clock::time_point> frames;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        std::lock_guard lock(mutex);
        frames.push_back(Clock::now());
    }, Qt::DirectConnection);
    ui::native::LinkLauncher launcher;
    Clock::time_point tap;
    QTimer::singleShot(1000, [&] {
        tap = Clock::now();
        const QString url = QStringLiteral("https://example.com/channel");
        if (mode == "launcher") launcher.openLink(url);
        if (mode == "blocking") platform::opener::XdgOpener().canOpen(QUrl(url));
    });
    QTimer::singleShot(8000, &app, &QCoreApplication::quit);
    app.exec();
    std::lock_guard lock(mutex);
    double worst = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i] < tap) continue;
        const auto from = std::max(frames[i - 1], tap);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(frames[i] - from).count());
    }
    std::printf("%.1f\n", worst);
    return 0;
}
