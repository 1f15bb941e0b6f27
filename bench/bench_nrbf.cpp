// Decoding and encoding of a progress record with 100,000 map entries. With LL_BENCH_NRBF_OUT set,
// the encoded record is also written to that path, so that the standard serializer can be timed on
// the very same file (tests/nrbf/compare_speed.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/saves/SaveFile.h"
#include "game/saves/SaveJson.h"

namespace {

BaseAssets::SaveData largeRecord() {
    BaseAssets::SaveData s;
    s.level = 100;
    for (int i = 0; i < 40000; ++i) s.upgradeData.Add("upgrade-" + std::to_string(i), i);
    for (int i = 0; i < 6; ++i) s.gameValues.Add(Value::Type(i), {Value::Type(i), i * 10.5f, i * 2.f, -float(i)});
    for (int i = 0; i < 29994; ++i) s.houseBuildDataSequential.Add(i * 7, i);
    for (int i = 0; i < 30000; ++i) s.houseBuildData.Add(i, i % 3 == 0);
    return s;
}

const std::vector<std::uint8_t>& largeFile() {
    static const std::vector<std::uint8_t> bytes = [] {
        auto b = BaseAssets::SaveFile::Encode(largeRecord());
        if (const char* out = std::getenv("LL_BENCH_NRBF_OUT"))
            std::ofstream(out, std::ios::binary)
                .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
        return b;
    }();
    return bytes;
}

void BM_NrbfDecode100k(benchmark::State& state) {
    const auto& bytes = largeFile();
    for (auto _ : state) benchmark::DoNotOptimize(BaseAssets::SaveFile::Decode(bytes));
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfDecode100k)->Unit(benchmark::kMillisecond);

void BM_NrbfEncode100k(benchmark::State& state) {
    auto record = largeRecord();
    largeFile();
    for (auto _ : state) benchmark::DoNotOptimize(BaseAssets::SaveFile::Encode(record));
}
BENCHMARK(BM_NrbfEncode100k)->Unit(benchmark::kMillisecond);

}  // namespace

// The save tool's two directions on a record whose one map has N entries: JSON text to record
// (write) and record to JSON text (dump). Both must grow in step with N; the plain parse of the
// same text by the unordered JSON type is the baseline each run is compared against.
namespace {

std::string recordText(int n) {
    BaseAssets::SaveData s;
    for (int i = 0; i < n; ++i) s.houseBuildDataSequential.Add(i, i % 7);
    return savejson::ToJson(s);
}

void BM_SaveToolWrite(benchmark::State& state) {
    const std::string text = recordText(int(state.range(0)));
    for (auto _ : state) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(savejson::SaveDataFromJson(savejson::ParseJson(in)));
    }
}
BENCHMARK(BM_SaveToolWrite)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_SaveToolDump(benchmark::State& state) {
    const std::string text = recordText(int(state.range(0)));
    std::istringstream in(text);
    const auto record = savejson::SaveDataFromJson(savejson::ParseJson(in));
    for (auto _ : state) benchmark::DoNotOptimize(savejson::ToJson(record));
}
BENCHMARK(BM_SaveToolDump)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_PlainJsonParseBaseline(benchmark::State& state) {
    const std::string text = recordText(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_PlainJsonParseBaseline)->Arg(30000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace
