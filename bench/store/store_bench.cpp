// One settings-store write and one read on a real file (WAL, synchronous=NORMAL) in a
// temporary folder. Budget: a write <= 0.5 ms. The write's p99 and max show the WAL
// checkpoints, which land on about one write in a thousand.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/store/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class TempStore {
 public:
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "lumora-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store = engine::SettingsStore::Open(dir_ / "settings.db");
  }
  ~TempStore() {
    store.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::unique_ptr<engine::SettingsStore> store;

 private:
  fs::path dir_;
};

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 64; ++i) keys.push_back("LRX_KEY_" + std::to_string(i));
  return keys;
}

void BM_SetInt(benchmark::State& state) {
  TempStore temp;
  const auto keys = Keys();
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int32_t i = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    temp.store->SetInt(keys[static_cast<size_t>(i) % keys.size()], i);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    ++i;
  }
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  TempStore temp;
  const auto keys = Keys();
  for (size_t k = 0; k < keys.size(); ++k) temp.store->SetInt(keys[k], static_cast<int32_t>(k));
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(temp.store->GetInt(keys[i++ % keys.size()]));
}
BENCHMARK(BM_GetInt);

}  // namespace

BENCHMARK_MAIN();
