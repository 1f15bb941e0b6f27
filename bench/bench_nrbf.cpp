// Decoding and encoding of a progress record with 100,000 map entries. With LL_BENCH_NRBF_OUT set,
// the encoded record is also written to that path, so that the standard serializer can be timed on
// the very same file (tests/nrbf/compare_speed.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>

#include "game/saves/SaveFile.h"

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
