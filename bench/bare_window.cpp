// The floor for start-up and memory: a Qt Quick window of the application's size, with the
// same Qt, the Material style and the same font, holding one line of text. On its first
// frame it reports "first_frame_ns T" (CLOCK_MONOTONIC) and "rss_kb N", then quits.
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

#include "bench/BenchSupport.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    bench::applyAppSetup();

    QQuickWindow window;
    window.resize(bench::kWindowSize);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import QtQuick.Controls
Label { anchors.centerIn: parent; text: "Velmorin" })", QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());

    std::atomic<bool> seen{false};
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (seen.exchange(true)) return;
        const long long t = bench::monotonicNs();
        bench::report("first_frame_ns " + std::to_string(t));
        bench::report("rss_kb " + std::to_string(bench::statusKb("VmRSS")));
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    }, Qt::DirectConnection);
    window.show();
    const int rc = app.exec();
    item->setParentItem(nullptr);
    return rc;
}
