// Measures the compiled-design database on synthetic designs: loading a design file,
// on one thread and on eight, the memory a loaded design holds and needs at its peak, twenty load and destroy cycles,
// a FLATTEN walk over every atom and fan-out, teardown and saving. Sizes come from
// --atoms=N[,N...] (default 100000).
//
//   khd_design_benchmark --atoms=100000,1000000 [benchmark flags]
//
// The design file is written by a child process, and every figure is measured in a
// child of its own forked from a parent that never held a design, so no figure sees
// what an earlier one left in the process-wide stores.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <tbb/global_control.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_process.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "khd/khd_design_file.h"
#include "khd/khd_synthetic_design.h"

namespace {

using namespace bench_process;

struct SIZE_DATA {
  std::size_t atoms = 0;
  std::string directory;
  std::string path;
  std::uintmax_t file_bytes = 0;
};

std::unique_ptr<KHD_PARTITION_STATE> load(SIZE_DATA const& data) {
  std::string error;
  auto state = khd_read_design_file(data.path, data.directory, {}, &error);
  if (!state) std::fprintf(stderr, "%s\n", error.c_str()), std::exit(1);
  return state;
}

std::size_t count_terms(CDB_ATOM_NETLIST const& netlist) {
  std::size_t terms = 0;
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s) terms += atom->get_iterm_slot(s) != nullptr;
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s) terms += atom->get_oterm_slot(s) != nullptr;
  }
  return terms;
}

void set_size_counters(benchmark::State& state, SIZE_DATA const& data) {
  state.counters["atoms"] = static_cast<double>(data.atoms);
  state.counters["file_bytes_per_atom"] = static_cast<double>(data.file_bytes) / data.atoms;
}

// The first load of the process: its time, the heap and the resident memory it holds, and its peak.
void first_load(benchmark::State& state, SIZE_DATA* data) {
  std::size_t held = 0, terms = 0, store = 0;
  std::size_t const store_before = CDB_ATOM_FACTORY::get_store_usage().bytes;
  long peak_kb = 0, resident_kb = 0;
  for (auto _ : state) {
    std::size_t const heap_before = heap_in_use();
    long const rss_before = status_kb("VmRSS:");
    reset_peak();
    auto loaded = load(*data);
    state.PauseTiming();
    peak_kb = status_kb("VmHWM:") - rss_before;
    resident_kb = status_kb("VmRSS:") - rss_before;
    held = heap_in_use() - heap_before;
    terms = count_terms(*loaded->get_atom_netlist());
    store = CDB_ATOM_FACTORY::get_store_usage().bytes - store_before;
    loaded.reset();
    state.ResumeTiming();
  }
  set_size_counters(state, *data);
  double const peak = static_cast<double>(peak_kb) * 1024.0;
  state.counters["atoms_per_second"] =
      benchmark::Counter(static_cast<double>(data->atoms), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["held_bytes_per_atom"] = static_cast<double>(held) / data->atoms;
  state.counters["held_bytes_per_term"] = static_cast<double>(held) / terms;
  state.counters["resident_bytes_per_atom"] = static_cast<double>(resident_kb) * 1024.0 / data->atoms;
  state.counters["store_bytes_per_atom"] = static_cast<double>(store) / data->atoms;
  state.counters["terms_per_atom"] = static_cast<double>(terms) / data->atoms;
  state.counters["peak_over_held"] = peak / static_cast<double>(held);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data->file_bytes));
}

// Loads after the first (the stores' free room reused) on `threads` threads; the
// destroy is not timed.
void load_on_threads(benchmark::State& state, SIZE_DATA const& data, std::size_t threads) {
  tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, threads);
  load(data).reset();
  for (auto _ : state) {
    auto loaded = load(data);
    benchmark::DoNotOptimize(loaded.get());
    state.PauseTiming();
    loaded.reset();
    state.ResumeTiming();
  }
  set_size_counters(state, data);
  state.counters["threads"] = static_cast<double>(threads);
  state.counters["atoms_per_second"] =
      benchmark::Counter(static_cast<double>(data.atoms), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.file_bytes));
}

void load_1_thread(benchmark::State& state, SIZE_DATA* data) { load_on_threads(state, *data, 1); }
void load_8_threads(benchmark::State& state, SIZE_DATA* data) { load_on_threads(state, *data, 8); }

// Twenty loads, each destroyed: the heap in use at the end against its start, and
// against the end of the first cycle; resident memory with the last design loaded
// against that with the first.
void load_destroy_cycles(benchmark::State& state, SIZE_DATA* data) {
  constexpr int CYCLES = 20;
  double growth = 0, growth_after_first = 0, retained_per_atom = 0, resident_growth = 0;
  for (auto _ : state) {
    std::size_t const start = heap_in_use();
    std::size_t after_first = 0;
    long first_resident_kb = 0, last_resident_kb = 0;
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
      auto loaded = load(*data);
      (cycle == 0 ? first_resident_kb : last_resident_kb) = status_kb("VmRSS:");
      loaded.reset();
      if (cycle == 0) after_first = heap_in_use();
    }
    std::size_t const end = heap_in_use();
    growth = 100.0 * (static_cast<double>(end) / static_cast<double>(start) - 1.0);
    growth_after_first = 100.0 * (static_cast<double>(end) / static_cast<double>(after_first) - 1.0);
    retained_per_atom = (static_cast<double>(end) - static_cast<double>(start)) / data->atoms;
    resident_growth = static_cast<double>(last_resident_kb) / static_cast<double>(first_resident_kb);
  }
  set_size_counters(state, *data);
  state.counters["end_over_start_percent"] = growth;
  state.counters["end_over_first_end_percent"] = growth_after_first;
  state.counters["retained_bytes_per_atom"] = retained_per_atom;
  state.counters["resident_last_over_first"] = resident_growth;
}

void teardown(benchmark::State& state, SIZE_DATA* data) {
  for (auto _ : state) {
    state.PauseTiming();
    auto loaded = load(*data);
    state.ResumeTiming();
    loaded.reset();
  }
  set_size_counters(state, *data);
}

// A FLATTEN walk over every atom and the fan-outs of its outputs; with `read_loads`, each
// load's atom id and port type are read too.
void walk(benchmark::State& state, SIZE_DATA const& data, bool read_loads) {
  auto const loaded = load(data);
  CDB_ATOM_NETLIST const& netlist = *loaded->get_atom_netlist();
  std::size_t atoms = 0, fanouts = 0;
  for (auto _ : state) {
    atoms = fanouts = 0;
    std::uint64_t read = 0;
    for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
      ++atoms;
      for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
        if (CDB_ATOM_OTERM const* term = atom->get_oterm_slot(s))
          for (CDB_ATOM_ITERM const* load : term->fanout(CDB_TRAVERSE::FLATTEN)) {
            if (read_loads)
              read += load->get_atom_id() + load->get_port_type();
            else
              benchmark::DoNotOptimize(load);
            ++fanouts;
          }
    }
    benchmark::DoNotOptimize(read);
  }
  set_size_counters(state, data);
  state.counters["fanouts"] = static_cast<double>(fanouts);
  state.counters["atoms_walked"] = static_cast<double>(atoms);
  state.counters["seconds_per_fanout"] = benchmark::Counter(
      static_cast<double>(fanouts), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void flatten_walk(benchmark::State& state, SIZE_DATA* data) { walk(state, *data, false); }
void flatten_walk_loads(benchmark::State& state, SIZE_DATA* data) { walk(state, *data, true); }

void save_design(benchmark::State& state, SIZE_DATA* data) {
  auto const loaded = load(*data);
  std::string const path = data->directory + "/saved.kdb";
  for (auto _ : state) {
    std::string error;
    if (!khd_write_design_file(path, *loaded, data->directory, &error)) state.SkipWithError(error.c_str());
  }
  set_size_counters(state, *data);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data->file_bytes));
}

// Writes the design file of a size in a child process.
void prepare(SIZE_DATA& data) {
  char pattern[] = "/tmp/khd_bench_XXXXXX";
  data.directory = ::mkdtemp(pattern);
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  options.atoms = data.atoms;
  options.revision = "bench";
  bool const written = in_child([&] {
    auto const design = khd_make_synthetic_design(options);
    std::string error;
    if (khd_save_compiled_design(data.directory, options.revision, *design, true, &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  });
  if (!written) std::exit(1);
  data.path = khd_design_file_path(data.directory, options.revision, options.snapshot);
  data.file_bytes = std::filesystem::file_size(data.path);
}

using FIGURE = void (*)(benchmark::State&, SIZE_DATA*);

// Each figure in a fresh child process.
bool run_figure(char const* name, FIGURE figure, SIZE_DATA& data, int iterations) {
  return in_child([&] {
    std::string const full = std::string(name) + "/" + std::to_string(data.atoms);
    // Rates by the wall clock: a load on several threads is as fast as its end comes.
    auto* run = benchmark::RegisterBenchmark(full.c_str(), figure, &data)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (iterations > 0) run->Iterations(iterations);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> const counts = parse_sizes(argc, argv, 8, 100000);
  benchmark::Initialize(&argc, argv);
  struct {
    char const* name;
    FIGURE figure;
    int iterations;
  } const figures[] = {
      {"first_load", first_load, 1},      {"load_1_thread", load_1_thread, 3}, {"load_8_threads", load_8_threads, 3},
      {"load_destroy_cycles", load_destroy_cycles, 1}, {"teardown", teardown, 3},   {"flatten_walk", flatten_walk, 0},
      {"flatten_walk_loads", flatten_walk_loads, 0},
      {"save", save_design, 3},
  };
  bool ok = true;
  for (std::size_t n : counts) {
    SIZE_DATA data;
    data.atoms = n;
    prepare(data);
    for (auto const& f : figures) ok = run_figure(f.name, f.figure, data, f.iterations) && ok;
    std::filesystem::remove_all(data.directory);
  }
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
