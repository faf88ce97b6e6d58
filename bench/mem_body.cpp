// Peak resident memory while the engine receives a body sent without Content-Length.
// A 100 MB chunked body (over the 32 MiB cap: the transfer fails at the cap) and a
// 30 MB chunked body (accepted), each against the floor of a 2-byte body, in
// interleaved rounds; prints the median rise of the peak over the memory before the
// request.
//
//   velmorin_mem_body [rounds=5]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/mem_common.h"
#include "platform/http/HttpEngine.h"

namespace {

// A chunked body of `total` bytes, sent 64 KiB at a time.
void chunked(httplib::Response& res, size_t total) {
    static const std::string chunk(64 * 1024, ' ');
    res.set_chunked_content_provider("application/json", [total](size_t offset, httplib::DataSink& sink) {
        if (offset >= total) {
            sink.done();
            return true;
        }
        return sink.write(chunk.data(), std::min(chunk.size(), total - offset));
    });
}

// The rise of the peak resident memory over the resident memory before the request.
long long peakRise(const platform::http::HttpEngine& engine, const std::string& url, bool& failed) {
    const long long before = mem::residentBytes();
    mem::resetPeak();
    try {
        failed = false;
        engine.get(url);
    } catch (const platform::http::HttpException& e) {
        failed = true;
        if (std::getenv("MEM_DEBUG")) std::fprintf(stderr, "%s: %s\n", url.c_str(), e.what());
    }
    return mem::peakBytes() - before;
}

long long median(std::vector<long long> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    mem::Server server([](httplib::Server& s) {
        s.Get("/floor", [](const httplib::Request&, httplib::Response& res) { chunked(res, 2); });
        s.Get("/30MB", [](const httplib::Request&, httplib::Response& res) { chunked(res, 30'000'000); });
        s.Get("/100MB", [](const httplib::Request&, httplib::Response& res) { chunked(res, 100'000'000); });
    });
    const platform::http::HttpEngine engine;
    struct Row {
        const char* path;
        std::vector<long long> rises;
        bool failed = false;
    };
    std::vector<Row> rows{{"/floor", {}}, {"/30MB", {}}, {"/100MB", {}}};
    for (int round = 0; round < rounds; ++round)
        for (auto& row : rows) row.rises.push_back(peakRise(engine, server.url(row.path), row.failed));
    const long long floor = median(rows[0].rises);
    std::printf("cap %.1f MB; median over %d interleaved rounds\n", mem::mb(static_cast<long long>(engine.settings().maxBodyBytes)),
                rounds);
    for (const auto& row : rows)
        std::printf("%-7s peak rise %6.1f MB (%+6.1f MB over the floor) %s\n", row.path, mem::mb(median(row.rises)),
                    mem::mb(median(row.rises) - floor), row.failed ? "failed" : "received");
    std::printf("goal: /100MB at most 40 MB over the memory before the request\n");
    return 0;
}
