#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, for tests of network code.
//
//   LoopbackServer server([](httplib::Server& s) {
//       s.Get("/a.json", [](const httplib::Request&, httplib::Response& res) {
//           res.set_content("{}", "application/json");
//       });
//   });
//   server.url("/a.json")  // "http://127.0.0.1:PORT/a.json"
//
// Handlers that must hold a connection open (stalls, slow bodies) take the helper as
// a second argument, `[](httplib::Server& s, LoopbackServer& self)`, and wait with
// self.sleepUnlessStopped(), which returns early once the server is being torn down.
#include <httplib.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

class LoopbackServer {
public:
    LoopbackServer() : LoopbackServer([](httplib::Server&) {}) {}

    // `setup(server)` or `setup(server, *this)` registers the handlers before the server starts.
    template <class Setup>
    explicit LoopbackServer(Setup&& setup) {
        if constexpr (std::is_invocable_v<Setup&, httplib::Server&, LoopbackServer&>)
            setup(server_, *this);
        else
            setup(server_);
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            requests_.fetch_add(1);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() { stop(); }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    QString qurl(const std::string& path) const { return QString::fromStdString(url(path)); }

    // Requests received so far (counted as each arrives, before its handler runs;
    // a set-up that installs its own pre-routing handler replaces this count).
    int requestsServed() const { return requests_.load(); }

    // Sleeps for `d`, or less when the server is stopping; true when it slept fully.
    bool sleepUnlessStopped(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, d, [this] { return stopping_; });
    }

    httplib::Server& server() { return server_; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};
