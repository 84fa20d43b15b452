// Costs of the leaderboard client's per-request work: building the wire form of a request and
// decoding a full rank-list answer into records. Reported as medians.
#include <benchmark/benchmark.h>

#include "rank/protocol/RankCodec.h"
#include "rank/records/SRanks.h"
#include "runtime/Cipher.h"

namespace {
const std::string KEY = "20397146";

nlohmann::json rankAnswer(int rows) {
    nlohmann::json ranks = nlohmann::json::array();
    for (int i = 1; i <= rows; ++i)
        ranks.push_back({{"playerId", std::to_string(1000 + i)}, {"isBreaking", false}, {"rank", i},
                         {"playerName", "玩家" + std::to_string(i)}, {"topScore", 100000 - i * 37}});
    return {{"state", 0}, {"type", 4}, {"len", rows}, {"total", 100000}, {"ranks", ranks}, {"myRank", ranks[3]}};
}

void BM_EncodeUploadRequest(benchmark::State& state) {
    const nlohmann::json param = {{"type", 3}, {"keyId", std::string(64, 'a')}, {"score", 1234}, {"rankType", 1},
                                  {"id", 50001}, {"override", false}, {"gameid", 50000},
                                  {"requestTime", 1766484000000LL}};
    for (auto _ : state) benchmark::DoNotOptimize(rank::RankCodec::encode(param, KEY));
}
BENCHMARK(BM_EncodeUploadRequest)->Repetitions(5)->ReportAggregatesOnly(true);  // median among the aggregates

void BM_DecodeRankList(benchmark::State& state) {
    const auto body = *rt::Cipher::encrypt(rt::Cipher::Algo::DES, rankAnswer(static_cast<int>(state.range(0))).dump(), KEY);
    for (auto _ : state) {
        auto answer = rank::RankCodec::decode(body, KEY);
        rank::SRanks r;
        r.fill(*answer);
        benchmark::DoNotOptimize(r.ranks.data());
    }
}
BENCHMARK(BM_DecodeRankList)->Arg(20)->Arg(100)->Repetitions(5)->ReportAggregatesOnly(true);  // median among the aggregates
}  // namespace

BENCHMARK_MAIN();
