#pragma once
// Helpers of the memory measurements: the process's resident and peak memory, and a
// loopback server that runs in a child process.
#include <httplib.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace mem {

// Resident memory now, in bytes.
inline long long residentBytes() {
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The largest resident memory since the last resetPeak(), in bytes.
inline long long peakBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Makes the peak start again from the resident memory of now.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

inline double mb(long long bytes) { return static_cast<double>(bytes) / 1e6; }

// A cpp-httplib server on 127.0.0.1 in a child process, so that its memory is not
// counted with the measured process's. Create it before any thread starts.
class Server {
public:
    template <class Setup>
    explicit Server(Setup&& setup) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        child_ = fork();
        if (child_ < 0) throw std::runtime_error("fork");
        if (child_ == 0) {
            close(fds[0]);
            httplib::Server server;
            setup(server);
            const int port = server.bind_to_any_port("127.0.0.1");
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            close(fds[1]);
            server.listen_after_bind();
            _exit(0);
        }
        close(fds[1]);
        if (read(fds[0], &port_, sizeof port_) != sizeof port_ || port_ <= 0)
            throw std::runtime_error("the server did not start");
        close(fds[0]);
    }
    ~Server() {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    pid_t child_ = -1;
    int port_ = 0;
};

}  // namespace mem
