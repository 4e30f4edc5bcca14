// The configuration file's name-only update against its floor, at three file
// sizes, and the crash-safe writer on its own.
//
// The floor (floor.h) is the least any update must do: read the file whole,
// split it into lines, respace each line's first "=" and produce the output
// bytes. The update is what command-line mode does: open the document, write the player's
// name, produce the spaced form's bytes (nothing written to disk). A summary
// after the table gives the time ratio and each one's peak memory, measured in
// a fresh child process per size. Writing a file is measured apart, as its
// fsync depends on the disk.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_document.h"
#include "floor.h"
#include "platform/files.h"

namespace {

using floor_bench::Floor;
using floor_bench::ReadFile;
using floor_bench::WriteGameConfig;

struct Size {
  const char* label;
  std::size_t bytes;
  bool spaced;
};

// The editor leaves the file in the spaced form; a file as the game may have
// written it ("key=value") is measured too.
constexpr Size kSizes[] = {
    {"1KB", 1u << 10, true}, {"1MB", 1u << 20, true}, {"64MB", 64u << 20, true}, {"64MB_unspaced", 64u << 20, false}};

std::string NameOnlyUpdate(const std::string& path) {
  config::IniDocument doc = config::IniDocument::Open(path);
  doc.WriteString("player", "name", "Taro");
  return doc.SpacedText();
}

void BM_Floor(benchmark::State& state, std::string path) {
  for (auto _ : state) benchmark::DoNotOptimize(Floor(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_NameOnlyUpdate(benchmark::State& state, std::string path) {
  for (auto _ : state) benchmark::DoNotOptimize(NameOnlyUpdate(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(path)));
}

void BM_ReplaceFileContent(benchmark::State& state, std::string source, std::string target) {
  const std::string text = ReadFile(source);
  for (auto _ : state) platform::ReplaceFileContent(target, text);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Keeps each benchmark's fastest repetition, for the summary: the least
// disturbed by whatever else the machine runs.
class Reporter : public benchmark::ConsoleReporter {
 public:
  struct Times {
    double realMs = 0;
    double cpuMs = 0;
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const auto [at, added] = best_.try_emplace(run.run_name.function_name);
      if (added || run.GetAdjustedRealTime() < at->second.realMs) at->second.realMs = run.GetAdjustedRealTime();
      if (added || run.GetAdjustedCPUTime() < at->second.cpuMs) at->second.cpuMs = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  Times Best(const std::string& name) const {
    const auto found = best_.find(name);
    return found == best_.end() ? Times{} : found->second;
  }

 private:
  std::map<std::string, Times> best_;
};

long KilobytesOf(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
  }
  return 0;
}

// Child side: one operation on one file; prints the resident size before and
// the peak after, in kilobytes.
int MeasureMemory(std::string_view what, const std::string& path) {
  const long before = KilobytesOf("VmRSS:");
  const std::string out = what == "floor" ? Floor(path) : NameOnlyUpdate(path);
  benchmark::DoNotOptimize(out.data());
  std::printf("%ld %ld\n", before, KilobytesOf("VmHWM:"));
  return 0;
}

// Parent side: the peak growth of a fresh process doing the operation once, in bytes.
double PeakGrowth(const char* what, const std::string& path) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "'" + self + "' --peak-memory " + what + " '" + path + "'";
  FILE* child = popen(command.c_str(), "r");
  if (!child) return 0;
  long before = 0;
  long peak = 0;
  const int got = std::fscanf(child, "%ld %ld", &before, &peak);
  pclose(child);
  return got == 2 ? static_cast<double>(peak - before) * 1024 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--peak-memory") return MeasureMemory(argv[2], argv[3]);

  // Fixed allocator thresholds for the timings: glibc's adaptive ones would
  // otherwise decide, by the order of frees, which side pays for fresh pages
  // at 1 MB. Above 32 MB every buffer is fresh memory for both sides, as in a
  // real run. The memory children keep the defaults.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  std::string folder = (std::filesystem::temp_directory_path() / "ini_benchmark.XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  std::vector<std::string> paths;
  for (const Size& size : kSizes) {
    paths.push_back(folder + "/config_" + size.label + ".cfg");
    WriteGameConfig(paths.back(), size.bytes, size.spaced);
    const std::string label = size.label;
    benchmark::RegisterBenchmark(("floor/" + label).c_str(), BM_Floor, paths.back())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
    benchmark::RegisterBenchmark(("name_only_update/" + label).c_str(), BM_NameOnlyUpdate, paths.back())
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5);
  }
  for (std::size_t i = 1; i < 3; ++i) {
    benchmark::RegisterBenchmark(("replace_file_content/" + std::string(kSizes[i].label)).c_str(),
                                 BM_ReplaceFileContent, paths[i], folder + "/written.cfg")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
  }

  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nname-only update against the floor (fastest repetition; peak memory growth of a fresh process):\n");
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string label = kSizes[i].label;
    const Reporter::Times floor = reporter.Best("floor/" + label);
    const Reporter::Times update = reporter.Best("name_only_update/" + label);
    if (floor.realMs <= 0 || update.realMs <= 0) continue;
    const double fileBytes = static_cast<double>(std::filesystem::file_size(paths[i]));
    const double floorPeak = PeakGrowth("floor", paths[i]);
    const double updatePeak = PeakGrowth("update", paths[i]);
    std::printf(
        "%s:\n  real floor %.3f ms, update %.3f ms, ratio %.2f; cpu floor %.3f ms, update %.3f ms, ratio %.2f\n"
        "  peak memory floor %.1f MB (%.2fx file), update %.1f MB (%.2fx file)\n",
        label.c_str(), floor.realMs, update.realMs, update.realMs / floor.realMs, floor.cpuMs, update.cpuMs,
        update.cpuMs / floor.cpuMs, floorPeak / 1048576, floorPeak / fileBytes, updatePeak / 1048576,
        updatePeak / fileBytes);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
