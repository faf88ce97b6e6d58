// Peak memory of one request whose body comes without Content-Length: a loopback server in
// this process sends SIZE_MB megabytes in chunks; the application's HTTP engine receives it.
//   velmorin_body_peak [SIZE_MB]
// Reports "baseline_kb B", "peak_kb P" (high-water mark of resident memory during the
// request, reset just before it), "received_bytes N" or "failed MESSAGE".
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/http/HttpEngine.h"

namespace {

long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        long value = 0;
        if (key == field + ":" && in >> value) return value;
        in.ignore(1 << 12, '\n');
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const long long totalBytes = (argc > 1 ? std::atoll(argv[1]) : 100) * 1024LL * 1024LL;
    const std::string chunk(64 * 1024, 'x');

    httplib::Server server;
    server.Get("/body", [&](const httplib::Request& req, httplib::Response& res) {
        const long long size = req.has_param("small") ? 1024 : totalBytes;
        res.set_chunked_content_provider("application/json", [&chunk, size](size_t offset, httplib::DataSink& sink) {
            if (static_cast<long long>(offset) >= size) {
                sink.done();
                return true;
            }
            const size_t n = std::min<long long>(static_cast<long long>(chunk.size()), size - static_cast<long long>(offset));
            return sink.write(chunk.data(), n);
        });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));

    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/body";
    platform::http::HttpEngine engine;
    int rc = 0;
    try {
        engine.get(base + "?small=1");  // the transport's one-time set-up, outside the measure
        const long baseline = statusKb("VmRSS");
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets VmHWM to the current size
        std::printf("baseline_kb %ld\n", baseline);
        try {
            const platform::http::HttpResponse r = engine.get(base);
            std::printf("received_bytes %zu\n", r.body.size());
        } catch (const platform::http::HttpException& e) {
            std::printf("failed %s\n", e.what());
        }
        std::printf("peak_kb %ld\n", statusKb("VmHWM"));
    } catch (const std::exception& e) {
        std::printf("error %s\n", e.what());
        rc = 1;
    }
    std::fflush(stdout);
    server.stop();
    serving.join();
    return rc;
}
