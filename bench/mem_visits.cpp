// Resident memory after repeated visits to one large season. Each visit creates the
// season's screen model, starts its fetch (collected on the IO dispatcher), waits on the
// main thread until the model shows the season, reads its data as the screen does, then
// deletes the model as a pop does. Prints the resident memory after the first visit
// (the floor) and after the last, and their difference.
//
//   velmorin_mem_visits [contestants=10000] [visits=8]
#include <malloc.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/mem_common.h"
#include "shared/network/QuRepository.h"
#include "platform/http/HttpEngine.h"
#include "platform/runtime/ThreadPool.h"
#include "shared/ui/detail/ShowDetailScreen.h"

namespace {

// A season document with `contestants` contestants, each with a few weeks of history.
std::string seasonJson(int contestants) {
    std::string out = R"({"voting_options":{"official_vote":[{"name":"Vote","link":"https://vote.example/a","type":"URL"},)"
                      R"({"name":"Call","link":"0800100100","type":"DIAL"}],)"
                      R"("unofficial_voting":[{"name":"Fans","link":"https://fans.example/"}]},"participants":[)";
    for (int i = 0; i < contestants; ++i) {
        const std::string n = std::to_string(i);
        if (i) out += ',';
        out += R"({"image":"https://img.example/thumb/)" + n + R"(.png","name":"Contestant Ñame )" + n +
               R"(","id":"p)" + n + R"(","isNominated":)" + (i % 4 ? "false" : "true") + R"(,"isCaptain":)" +
               (i % 10 ? "false" : "true") + R"(,"full_image":"https://img.example/full/)" + n +
               R"(.jpg","dial_number":"0800)" + n + '"';
        if (i % 3 == 0) out += R"(,"eliminated_date":"12 October 2023")";
        out += R"(,"history":[)";
        for (int w = 1; w <= 6; ++w)
            out += std::string(w > 1 ? "," : "") + R"({"week":)" + std::to_string(w) +
                   R"(,"notes":["Nominated by )" + n + R"(","Saved in week )" + std::to_string(w) + R"("]})";
        out += "]}";
    }
    return out + "]}";
}

}  // namespace

int main(int argc, char** argv) {
    const int contestants = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int visits = argc > 2 ? std::atoi(argv[2]) : 8;

    const std::string body = seasonJson(contestants);
    mem::Server server([&](httplib::Server& s) {
        s.Get("/season.json", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
    });
    QCoreApplication app(argc, argv);
    const QString url = QString::fromStdString(server.url("/season.json"));
    const auto repository = std::make_shared<network::QuRepository>(
        std::make_shared<network::HttpClientType>(std::make_shared<platform::http::HttpEngine>()));

    long long first = 0;
    long long firstHeap = 0;
    for (int visit = 1; visit <= visits; ++visit) {
        {
            ui::detail::ShowDetailModel model(repository);
            model.fetchShowDetails(url);
            while (model.status() == ui::detail::ShowDetailModel::Status::LOADING) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            const QVariant shown = model.data();
            if (model.status() != ui::detail::ShowDetailModel::Status::SUCCESS || model.contestants()->rowCount() < contestants) {
                std::fprintf(stderr, "visit %d: the season did not load\n", visit);
                return 1;
            }
        }  // popped: the model and what it showed are gone
        // MEM_TRIM_AFTER_POP=1 shows how much of what stays resident the allocator could give back.
        if (std::getenv("MEM_TRIM_AFTER_POP")) malloc_trim(0);
        const long long resident = mem::residentBytes();
        const auto heap = static_cast<long long>(mallinfo2().uordblks);
        if (visit == 1) {
            first = resident;
            firstHeap = heap;
        }
        const auto* pool = dynamic_cast<platform::runtime::ThreadPool*>(&platform::runtime::Dispatchers::IO());
        std::printf("after visit %d: resident %.1f MB, live heap %.1f MB, IO threads %zu\n", visit, mem::mb(resident),
                    mem::mb(heap), pool ? pool->threadCount() : 0);
    }
    std::printf("season body %.1f MB, %d contestants\n", mem::mb(static_cast<long long>(body.size())), contestants);
    std::printf("resident after %d visits minus after 1: %+.1f MB (live heap %+.1f MB); goal: at most +10 MB\n",
                visits, mem::mb(mem::residentBytes() - first),
                mem::mb(static_cast<long long>(mallinfo2().uordblks) - firstHeap));
    return 0;
}
