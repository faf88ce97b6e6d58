// The xdg opener against a private desktop configuration: handlers registered
// in a temporary XDG_CONFIG_HOME / XDG_DATA_HOME, each a script that writes the
// arguments it was started with.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/opener/Opener.h"
#include "shared/ui/native/LinkLauncher.h"
#include "tests/support/Waits.h"

// Readable failure messages for texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class PrivateDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS",
                                 "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "DISPLAY", "BROWSER"}) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "BROWSER"})
            unsetenv(name);
        setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", path("data").c_str(), 1);
        setenv("XDG_DATA_DIRS", path("none").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", path("none").c_str(), 1);
        if (!std::getenv("DISPLAY")) setenv("DISPLAY", ":0", 1);
        QDir().mkpath(QString::fromStdString(path("config")));
        QDir().mkpath(QString::fromStdString(path("data/applications")));
        registerHandler("https");
        registerHandler("javascript");
        registerHandler("file");
        QFile list(QString::fromStdString(path("config/mimeapps.list")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\n");
        for (const char* s : {"https", "javascript", "file"})
            list.write(QByteArray("x-scheme-handler/") + s + "=velmorin-test-" + s + ".desktop\n");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

    std::string path(const std::string& rel) const { return tmp.path().toStdString() + "/" + rel; }

    void registerHandler(const std::string& scheme) {
        const std::string script = path("handler-" + scheme);
        QFile sh(QString::fromStdString(script));
        ASSERT_TRUE(sh.open(QIODevice::WriteOnly));
        sh.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + path("opened-" + scheme) + ".part'\nmv '" +
                  path("opened-" + scheme) + ".part' '" + path("opened-" + scheme) + "'\n")
                     .c_str());
        sh.close();
        sh.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile desktop(QString::fromStdString(path("data/applications/velmorin-test-" + scheme + ".desktop")));
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write(("[Desktop Entry]\nType=Application\nName=Test\nExec=" + script +
                       " %u\nMimeType=x-scheme-handler/" + scheme + ";\n")
                          .c_str());
    }

    // The lines the handler of `scheme` wrote (argument count, then each argument),
    // waiting up to `timeout` for it to run.
    QStringList waitForHandler(const std::string& scheme, std::chrono::milliseconds timeout) const {
        QFile out(QString::fromStdString(path("opened-" + scheme)));
        testing_support::waitForFile(out.fileName().toStdString(), timeout);
        if (!out.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir tmp;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace

TEST_F(PrivateDesktop, CanOpenNeedsAnAllowedSchemeAndAHandler) {
    platform::opener::XdgOpener opener;
    EXPECT_EQ(platform::opener::XdgOpener::defaultHandler("https"), "velmorin-test-https.desktop");
    EXPECT_TRUE(opener.canOpen(QUrl("https://example.com/")));
    EXPECT_FALSE(opener.canOpen(QUrl("http://example.com/"))) << "no handler for http here";
    EXPECT_FALSE(opener.canOpen(QUrl("tel:+15551234"))) << "no handler for tel here";
    EXPECT_FALSE(opener.canOpen(QUrl("javascript:alert(1)"))) << "a handler exists, but the scheme is refused";
    EXPECT_FALSE(opener.canOpen(QUrl("file:///etc/passwd")));
}

TEST_F(PrivateDesktop, HandlerGetsTheAddressAsItsOnlyArgument) {
    const QString address = QStringLiteral("https://example.com/a?b=1&c=$(touch%20x);y'z*w");
    ASSERT_TRUE(platform::opener::Opener::parse(address));
    ui::native::LinkLauncher launcher(std::make_shared<platform::opener::XdgOpener>());
    launcher.openLink(address);
    EXPECT_EQ(waitForHandler("https", std::chrono::seconds(20)), (QStringList{"1", address}));
}

// Waits until every child of this process has ended, reaping each (a child that hangs is
// ended by the test's own time limit).
static bool reapEveryChild() {
    for (;;) {
        if (waitpid(-1, nullptr, 0) < 0) return errno == ECHILD;
    }
}

TEST_F(PrivateDesktop, RefusedSchemesNeverReachTheirHandlers) {
    // Every process started from here on, detached ones included, ends as a child of this
    // one: once it has no children left, nothing it started is still on its way.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    {
        ui::native::LinkLauncher launcher(std::make_shared<platform::opener::XdgOpener>());
        launcher.openLink(QStringLiteral("javascript:alert(1)"));
        launcher.openLink(QStringLiteral("file:///etc/passwd"));
        platform::opener::XdgOpener().open(QUrl("javascript:alert(2)"));
        launcher.openLink(QStringLiteral("https://example.com/after"));
        ASSERT_EQ(waitForHandler("https", std::chrono::seconds(20)).value(1), "https://example.com/after");
    }  // the launcher's thread has ended: every address it took has been handled
    EXPECT_TRUE(reapEveryChild());
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("opened-javascript"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("opened-file"))));
}

namespace {

// Stand-ins for the xdg tools, first on PATH: `xdg-mime` reports that it started, then
// waits for a line on a pipe before it names a handler; `xdg-open` writes its arguments.
class SlowDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        const char* old = std::getenv("PATH");
        oldPath = old ? old : "";
        ASSERT_EQ(mkfifo(file("answer").c_str(), 0600), 0);
        script("xdg-mime", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + file("asked.part") + "'\nmv '" +
                               file("asked.part") + "' '" + file("asked") + "'\nread line < '" + file("answer") +
                               "'\necho \"$line\"\n");
        script("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + file("opened.part") + "'\nmv '" +
                               file("opened.part") + "' '" + file("opened") + "'\n");
        setenv("PATH", (tmp.path().toStdString() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }

    std::string file(const std::string& name) const { return tmp.path().toStdString() + "/" + name; }
    void script(const std::string& name, const std::string& text) {
        QFile f(QString::fromStdString(file(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.c_str());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Waits for a stand-in to write `name`; the limit only ends a hung test.
    QStringList waitForFile(const std::string& name) const {
        QFile out(QString::fromStdString(file(name)));
        testing_support::waitForFile(out.fileName().toStdString());
        if (!out.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(out.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    // Lets the waiting `xdg-mime` answer with `line`.
    void answer(const std::string& line) const {
        QFile pipe(QString::fromStdString(file("answer")));
        ASSERT_TRUE(pipe.open(QIODevice::WriteOnly));  // waits for the stand-in to read
        pipe.write((line + "\n").c_str());
    }

    QTemporaryDir tmp;
    std::string oldPath;
};

}  // namespace

TEST_F(SlowDesktop, ATapReturnsWhileTheDesktopIsStillAsked) {
    ui::native::LinkLauncher launcher(std::make_shared<platform::opener::XdgOpener>());
    const QString address = QStringLiteral("https://example.com/channel");
    // The stand-in cannot answer before answer() below, so a launcher that waited for it
    // would not return here, or would return without a handler and open nothing.
    launcher.openLink(address);
    EXPECT_EQ(waitForFile("asked"), (QStringList{"query", "default", "x-scheme-handler/https"}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file("opened"))));
    answer("stand-in.desktop");
    EXPECT_EQ(waitForFile("opened"), (QStringList{"1", address}));
}
