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
//
// Replies can also be added while the server runs, from any thread (after the handlers of
// the set-up, which take precedence):
//   LoopbackServer::Reply reply;
//   reply.body = "{}";
//   server.serve("/d.json", reply);  // "http://127.0.0.1:PORT/d.json"
// Every request is counted and its target recorded (requestsServed(), requestedTargets()),
// and every answer once the server has written it out (waitUntilSent()).
#include <httplib.h>

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class LoopbackServer {
public:
    // One answer to a GET. A held answer waits until release() of its path (or until the
    // server stops), so a test sees the client's state while the request is under way.
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        bool held = false;
        std::string location;  // sent as Location when set (a redirect)
    };

    LoopbackServer() : LoopbackServer([](httplib::Server&) {}) {}

    // `setup(server)` or `setup(server, *this)` registers the handlers before the server starts.
    template <class Setup>
    explicit LoopbackServer(Setup&& setup) {
        if constexpr (std::is_invocable_v<Setup&, httplib::Server&, LoopbackServer&>)
            setup(server_, *this);
        else
            setup(server_);
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            {
                std::lock_guard lock(mutex_);
                targets_.push_back(req.target);
            }
            requests_.fetch_add(1);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server_.set_logger([this](const httplib::Request& req, const httplib::Response&) {
            {
                std::lock_guard lock(mutex_);
                sent_.insert(req.path);
            }
            wake_.notify_all();
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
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

    // The targets (path and query) of the requests received so far, in order.
    std::vector<std::string> requestedTargets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

    // Answers GET `path` with `reply` from now on; gives the address of `path`.
    std::string serve(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        if (reply.held) held_.insert(path);
        else held_.erase(path);
        replies_[path] = std::move(reply);
        return url(path);
    }

    // Lets the held answers of `path` go, those waiting now and every later one.
    void release(const std::string& path) {
        {
            std::lock_guard lock(mutex_);
            held_.erase(path);
        }
        wake_.notify_all();
    }

    // Returns once the server has written out an answer to `path` (the whole body handed
    // to the socket); false when `limit` passed first or the server stopped.
    bool waitUntilSent(const std::string& path, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        std::unique_lock lock(mutex_);
        return wake_.wait_for(lock, limit, [&] { return stopping_ || sent_.contains(path); }) && !stopping_;
    }

    // Sleeps for `d`, or less when the server is stopping; true when it slept fully.
    bool sleepUnlessStopped(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex_);
        return !wake_.wait_for(lock, d, [this] { return stopping_; });
    }

    httplib::Server& server() { return server_; }

private:
    void answer(const httplib::Request& req, httplib::Response& res) {
        Reply reply;
        {
            std::unique_lock lock(mutex_);
            const auto it = replies_.find(req.path);
            if (it == replies_.end()) {
                res.status = 404;
                return;
            }
            reply = it->second;
            wake_.wait(lock, [&] { return stopping_ || !held_.contains(req.path); });
        }
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType);
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
    std::unordered_map<std::string, Reply> replies_;
    std::unordered_set<std::string> held_;
    std::unordered_set<std::string> sent_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

// A port on 127.0.0.1 that nothing listens on: one that was free a moment ago (bound, never
// listened on, closed).
inline int closedLoopbackPort() {
    int port = 9;  // discard: nothing listens there on a test machine
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return port;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}
