// Measures the compiled-design database on synthetic designs: loading a design file,
// the memory a loaded design holds and needs at its peak, a FLATTEN walk over every
// atom and fan-out, and saving. Sizes come from --atoms=N[,N...] (default 100000).
//
//   khd_design_benchmark --atoms=100000,1000000 [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "khd/khd_design_file.h"
#include "khd/khd_synthetic_design.h"

namespace {

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
long status_kb(char const* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::strtol(line.c_str() + std::strlen(name), nullptr, 10);
  return -1;
}

// Starts a new peak for VmHWM.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::size_t heap_in_use() {
  struct mallinfo2 const info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct SIZE_DATA {
  std::size_t atoms = 0;
  std::string directory;
  std::string path;
  std::uintmax_t file_bytes = 0;
  double held_bytes_per_atom = 0;
  double peak_bytes_per_atom = 0;
  std::unique_ptr<KHD_PARTITION_STATE> loaded;  // for the walk and the save
};

std::map<std::size_t, SIZE_DATA>& sizes() {
  static std::map<std::size_t, SIZE_DATA> data;
  return data;
}

std::unique_ptr<KHD_PARTITION_STATE> load(SIZE_DATA const& data) {
  std::string error;
  auto state = khd_read_design_file(data.path, data.directory, {}, &error);
  if (!state) std::fprintf(stderr, "%s\n", error.c_str()), std::exit(1);
  return state;
}

// Writes the design file of a size and measures the memory of its first load.
void prepare(SIZE_DATA& data) {
  char pattern[] = "/tmp/khd_bench_XXXXXX";
  data.directory = ::mkdtemp(pattern);
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  options.atoms = data.atoms;
  options.revision = "bench";
  {
    auto const design = khd_make_synthetic_design(options);
    std::string error;
    if (!khd_save_compiled_design(data.directory, options.revision, *design, true, &error))
      std::fprintf(stderr, "%s\n", error.c_str()), std::exit(1);
  }
  data.path = khd_design_file_path(data.directory, options.revision, options.snapshot);
  data.file_bytes = std::filesystem::file_size(data.path);

  std::size_t const heap_before = heap_in_use();
  long const rss_before = status_kb("VmRSS:");
  reset_peak();
  data.loaded = load(data);
  long const peak = status_kb("VmHWM:");
  data.held_bytes_per_atom = static_cast<double>(heap_in_use() - heap_before) / data.atoms;
  data.peak_bytes_per_atom = static_cast<double>(peak - rss_before) * 1024.0 / data.atoms;
}

void set_size_counters(benchmark::State& state, SIZE_DATA const& data) {
  state.counters["atoms"] = static_cast<double>(data.atoms);
  state.counters["file_bytes_per_atom"] = static_cast<double>(data.file_bytes) / data.atoms;
}

void load_design(benchmark::State& state, SIZE_DATA* data) {
  for (auto _ : state) {
    auto loaded = load(*data);
    benchmark::DoNotOptimize(loaded.get());
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
  set_size_counters(state, *data);
  state.counters["held_bytes_per_atom"] = data->held_bytes_per_atom;
  state.counters["peak_bytes_per_atom"] = data->peak_bytes_per_atom;
  state.counters["atoms_per_second"] =
      benchmark::Counter(static_cast<double>(data->atoms), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data->file_bytes));
}

void flatten_walk(benchmark::State& state, SIZE_DATA* data) {
  CDB_ATOM_NETLIST const& netlist = *data->loaded->get_atom_netlist();
  std::size_t atoms = 0, fanouts = 0;
  for (auto _ : state) {
    atoms = fanouts = 0;
    for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
      ++atoms;
      for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
        if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(s))
          for (CDB_ATOM_ITERM const* load : term->fanout(CDB_TRAVERSE::FLATTEN)) {
            benchmark::DoNotOptimize(load);
            ++fanouts;
          }
    }
  }
  set_size_counters(state, *data);
  state.counters["fanouts"] = static_cast<double>(fanouts);
  state.counters["atoms_walked"] = static_cast<double>(atoms);
}

void save_design(benchmark::State& state, SIZE_DATA* data) {
  std::string const path = data->directory + "/saved.kdb";
  for (auto _ : state) {
    std::string error;
    if (!khd_write_design_file(path, *data->loaded, data->directory, &error))
      state.SkipWithError(error.c_str());
  }
  set_size_counters(state, *data);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data->file_bytes));
}

std::vector<std::size_t> parse_sizes(int& argc, char** argv) {
  std::vector<std::size_t> result;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    if (arg.rfind("--atoms=", 0) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    arg.remove_prefix(8);
    while (!arg.empty()) {
      std::size_t n = 0;
      auto const [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), n);
      if (error != std::errc() || n < 8) std::fprintf(stderr, "bad --atoms value\n"), std::exit(2);
      result.push_back(n);
      arg.remove_prefix(static_cast<std::size_t>(end - arg.data()));
      if (!arg.empty() && arg.front() == ',') arg.remove_prefix(1);
    }
  }
  argc = kept;
  if (result.empty()) result.push_back(100000);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> const counts = parse_sizes(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (std::size_t n : counts) {
    SIZE_DATA& data = sizes()[n];
    data.atoms = n;
    prepare(data);
    std::string const suffix = "/" + std::to_string(n);
    // Few iterations: every load adds atoms to the process-wide store.
    benchmark::RegisterBenchmark(("load" + suffix).c_str(), load_design, &data)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark(("flatten_walk" + suffix).c_str(), flatten_walk, &data)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("save" + suffix).c_str(), save_design, &data)->Unit(benchmark::kMillisecond)->Iterations(3);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& [n, data] : sizes()) std::filesystem::remove_all(data.directory);
  return 0;
}
