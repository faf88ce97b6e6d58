// Decoding the catalogue's documents into records, next to nlohmann::json's parse alone
// (building its document tree) of the same bytes.
#include "shared/model/Json.h"
#include "shared/model/Records.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace Qt::StringLiterals;

namespace {

using namespace model;

// Gives a prefix followed by the decimal number, e.g. text("p", 7) is "p7", so each generated
// record carries distinct strings.
QString text(const char* prefix, int i) { return QString::fromLatin1(prefix) + QString::number(i); }

// Builds a ShowDetail with four official and four unofficial voting links and `contestants`
// participants, each with six weeks of history holding two notes, and encodes it with Json into
// the bytes both decoders read.
std::string showDetailJson(int contestants) {
    ShowDetail d;
    VotingOption v;
    v.officialVote = QList<OfficialVoteItem>{};
    v.unofficialVoting = QList<UnofficialVotingItem>{};
    for (int i = 0; i < 4; ++i) {
        // Even i gives a URL link and odd i a DIAL one.
        v.officialVote->append(OfficialVoteItem{.name = text("Official ", i), .link = text("https://vote.example/", i),
                                                .type = i % 2 ? LinkType::DIAL : LinkType::URL});
        v.unofficialVoting->append(UnofficialVotingItem{.name = text("Fan site ", i), .link = text("https://fans.example/", i)});
    }
    d.votingOption = v;
    d.participants = QList<ParticipantItem>{};
    for (int i = 0; i < contestants; ++i) {
        // Only participants with i divisible by 3 get an eliminated date, on day i % 28 + 1 (i =
        // 30 gives "2023-10-3"). Every fourth is nominated and every tenth a captain.
        ParticipantItem p{
            .image = text("https://img.example/thumb/", i),
            .eliminatedDate = i % 3 ? std::nullopt : std::optional<QString>(text("2023-10-", i % 28 + 1)),
            .name = text("Contestant Ñame ", i),
            .id = text("p", i),
            .isNominated = i % 4 == 0,
            .isCaptain = i % 10 == 0,
            .fullImage = text("https://img.example/full/", i),
            .dialNumber = text("0800", 100000 + i),
            .history = QList<HistoryItem>{},
        };
        for (int w = 1; w <= 6; ++w)
            p.history->append(HistoryItem{.week = w, .notes = QList<QString>{text("Nominated by ", w), text("Saved in week ", w)}});
        d.participants->append(p);
    }
    return Json{}.encodeToString(d);
}

std::string showListJson(int shows) {
    ShowList l{.shows = QList<ShowItem>{}, .reviewers = QList<ReviewerItem>{}};
    for (int i = 0; i < shows; ++i) {
        l.shows->append(ShowItem{.endDate = u"2023-12-31"_s, .host = text("Host ", i), .logo = text("https://img.example/logo/", i),
                                 .moreInfo = text("https://cat.example/json/shows/", i), .id = text("s", i),
                                 .title = text("Season ", i), .startDate = u"2023-09-01"_s});
        // One reviewer for each ten shows, so 1000 shows give 100 reviewers.
        if (i % 10 == 0)
            l.reviewers->append(ReviewerItem{.channelName = text("Channel ", i), .image = text("https://img.example/r/", i),
                                             .url = text("https://video.example/c/", i), .description = text("Reviews of season ", i)});
    }
    return Json{}.encodeToString(l);
}

// The function-local statics build each document once, on first use, so generating the bytes stays
// outside the timed loops and both benchmarks of a document read the same bytes.
const std::string& detailBytes() {
    static const std::string s = showDetailJson(10000);
    return s;
}
const std::string& listBytes() {
    static const std::string s = showListJson(1000);
    return s;
}

template <class T>
void decodeRecords(benchmark::State& state, const std::string& bytes) {
    // The reader skips keys it does not know. DoNotOptimize keeps each decoded result alive so the
    // decode is not optimised away.
    const Json reader{.ignoreUnknownKeys = true};
    for (auto _ : state) {
        T r = reader.decodeFromString<T>(bytes);
        benchmark::DoNotOptimize(r);
    }
    // Iterations times document size lets the library report throughput that compares directly
    // with parseOnly on the same bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The baseline: only nlohmann's document tree is built, with no records made from it.
void parseOnly(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void BM_ShowDetail_DecodeRecords(benchmark::State& s) { decodeRecords<ShowDetail>(s, detailBytes()); }
void BM_ShowDetail_NlohmannParse(benchmark::State& s) { parseOnly(s, detailBytes()); }
void BM_ShowList_DecodeRecords(benchmark::State& s) { decodeRecords<ShowList>(s, listBytes()); }
void BM_ShowList_NlohmannParse(benchmark::State& s) { parseOnly(s, listBytes()); }

// The 10000-participant detail is reported in milliseconds and the 1000-show list in microseconds.
BENCHMARK(BM_ShowDetail_DecodeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowDetail_NlohmannParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowList_DecodeRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowList_NlohmannParse)->Unit(benchmark::kMicrosecond);

}  // namespace
