// Measures the library's whole-netlist passes on the synthetic back-end design
// (khd_make_back_end_design), loaded from its design file, on one thread. Sizes come
// from --atoms=N[,N...] (default 100000).
//
//   cut_pass_benchmark --atoms=100000,1000000 [benchmark flags]
//
// Each case runs in a child process of its own that loads the design and then, on the
// same atoms, takes the case's baseline (reading the parameters of what the pass
// reads, through the store) before the pass itself, so each ratio is to a baseline of
// the same process. A case reports ns an element (an atom, a DSP block, a PLL, a pin,
// a grouped atom, a message), the ratio to its baseline, the peak resident growth over the loaded
// design's held memory, and heap allocations an element. What the passes post goes to
// an unlinked temporary file, whose size is reported as bytes posted.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "back_end_passes.h"
#include "bench_process.h"
#include "cdb_atom_netlist_sys.h"
#include "khd/khd_design_file.h"

namespace {

std::atomic<std::size_t> g_allocations{0};

}  // namespace

// Heap allocations of the whole process (the libraries' included), counted. Running out
// of memory ends the measurement.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  std::abort();
}
// The compiler takes the replaced operator new for the library's, whose blocks free may not take.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace back_end_passes;
using namespace bench_process;

struct SIZE_DATA {
  std::size_t atoms = 0;
  unsigned broken_every = 16;
  unsigned dsp_every = 200;
  std::string directory;
  std::string path;
};

// stdout into an unlinked temporary file while the object lives; bytes() tells how
// much was written.
class POSTED_OUTPUT {
 public:
  POSTED_OUTPUT() : m_saved(::dup(1)) {
    std::fflush(stdout);
    FILE* file = std::tmpfile();
    m_file = ::dup(::fileno(file));
    std::fclose(file);
    ::dup2(m_file, 1);
  }
  ~POSTED_OUTPUT() {
    std::fflush(stdout);
    ::dup2(m_saved, 1);
    ::close(m_saved);
    ::close(m_file);
  }
  std::size_t bytes() const {
    std::fflush(stdout);
    return static_cast<std::size_t>(::lseek(m_file, 0, SEEK_END));
  }

 private:
  int m_saved, m_file;
};

// What a case runs: the pass, and its baseline on the same elements.
struct PASS {
  std::function<RESULT(DESIGN_VIEW&, CDB_ATOM_NETLIST&)> run;
  std::function<RESULT(DESIGN_VIEW&, CDB_ATOM_NETLIST&)> baseline;
};

std::vector<CDB_ATOM_NODE*> dsp_blocks(DESIGN_VIEW const& view, bool floating) {
  std::vector<CDB_ATOM_NODE*> blocks;
  for (std::size_t f = 0; f < FAMILIES; ++f) {
    auto const& of = floating ? view.floating[f] : view.fixed[f];
    blocks.insert(blocks.end(), of.begin(), of.end());
  }
  return blocks;
}

std::vector<CDB_ATOM_NODE*> grouped(DESIGN_VIEW const& view) {
  std::vector<CDB_ATOM_NODE*> atoms;
  for (auto const& group : view.groups) atoms.insert(atoms.end(), group.begin(), group.end());
  return atoms;
}

RESULT all_parameters(DESIGN_VIEW& view) { return read_parameters(view.atoms); }

// The parameters of the netlist's atoms as they are now (for a pass that replaces atoms).
RESULT netlist_parameters(CDB_ATOM_NETLIST& netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return read_parameters(atoms);
}

RESULT params_and_walk(DESIGN_VIEW& view) {
  RESULT result = read_parameters(view.atoms);
  result.answers += walk_fanouts(view.atoms).answers;
  result.elements = view.atoms.size();
  return result;
}

template <class BODY>
double seconds_of(BODY const& body) {
  auto const start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run_case(benchmark::State& state, SIZE_DATA const* data, PASS const* pass) {
  tbb::global_control const one(tbb::global_control::max_allowed_parallelism, 1);
  std::size_t const heap_before = heap_in_use();
  std::string error;
  auto loaded = khd_read_design_file(data->path, data->directory, {}, &error);
  if (!loaded) return state.SkipWithError(error.c_str());
  COMPILATION compilation(std::move(loaded));
  DESIGN_VIEW view(compilation.netlist());
  double const held = static_cast<double>(heap_in_use() - heap_before);
  POSTED_OUTPUT posted;
  RESULT first;
  // first run: what is made once a process
  double const first_seconds = seconds_of([&] { first = pass->run(view, compilation.netlist()); });
  std::size_t const posted_once = posted.bytes();
  constexpr int BASELINE_RUNS = 3;
  double const base_seconds = seconds_of([&] {
                                for (int i = 0; i < BASELINE_RUNS; ++i)
                                  benchmark::DoNotOptimize(pass->baseline(view, compilation.netlist()));
                              }) / BASELINE_RUNS;
  long const rss_before = status_kb("VmRSS:");
  reset_peak();
  std::size_t const allocations_before = g_allocations.load();
  RESULT result;
  for (auto _ : state) {
    result = pass->run(view, compilation.netlist());
    benchmark::DoNotOptimize(result);
  }
  double const elements = static_cast<double>(result.elements) * static_cast<double>(state.iterations());
  double const peak = static_cast<double>(status_kb("VmHWM:") - rss_before) * 1024.0;
  state.counters["atoms"] = static_cast<double>(view.atoms.size());
  state.counters["elements"] = static_cast<double>(result.elements);
  state.counters["ns_per_element"] =
      benchmark::Counter(elements * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["baseline_ns_per_element"] = base_seconds * 1e9 / static_cast<double>(result.elements);
  state.counters["allocations_per_element"] =
      static_cast<double>(g_allocations.load() - allocations_before) / elements;
  state.counters["peak_over_held_percent"] = 100.0 * peak / held;
  state.counters["posted_bytes"] = static_cast<double>(posted_once);
  state.counters["first_run_ns_per_element"] = first_seconds * 1e9 / static_cast<double>(std::max<std::size_t>(1, first.elements));
  state.counters["answers"] = static_cast<double>(result.answers);
  state.counters["held_bytes_per_element"] =
      static_cast<double>(result.held_bytes) / static_cast<double>(std::max<std::size_t>(1, result.elements));
  // The pass's time over its baseline's, both on the pass's elements.
  state.counters["ratio_to_baseline"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * base_seconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void prepare(SIZE_DATA& data) {
  char pattern[] = "/tmp/cut_pass_bench_XXXXXX";
  data.directory = ::mkdtemp(pattern);
  KHD_BACK_END_DESIGN_OPTIONS options;
  options.base.atoms = data.atoms;
  options.base.revision = "bench";
  options.broken_every = data.broken_every;
  options.dsp_every = data.dsp_every;
  bool const written = in_child([&] {
    auto const design = khd_make_back_end_design(options);
    std::string error;
    if (khd_save_compiled_design(data.directory, options.base.revision, *design.state, true, &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  });
  if (!written) std::exit(1);
  data.path = khd_design_file_path(data.directory, options.base.revision, options.base.snapshot);
}

// The designs of one size the cases run on.
enum DESIGN_KIND : unsigned {
  ORDINARY,
  ALL_BROKEN,  // every DSP block breaks a rule
  MESSAGES,    // one atom in MESSAGES_DSP_EVERY a DSP block, every one breaking a rule
  DESIGN_KINDS
};
constexpr unsigned MESSAGES_DSP_EVERY = 2;

struct CASE {
  char const* name;
  PASS pass;
  DESIGN_KIND design = ORDINARY;
};

std::vector<CASE> cases() {
  auto dsp = [](bool floating) {
    return [floating](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return read_parameters(dsp_blocks(v, floating)); };
  };
  auto fixed = [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return fixed_point_dsps(v); };
  auto floating = [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return floating_point_dsps(v); };
  auto groups = [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return read_parameters(grouped(v)); };
  auto parameters = [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return all_parameters(v); };
  auto blocks = [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return read_parameters(v.dsp_blocks()); };
  return {
      {"baseline",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return params_and_walk(v); },
        [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return params_and_walk(v); }}},
      {"legality_mapper",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return legality(v.atoms, RBCGEN_FLOW_TYPE_MAPPER); }, parameters}},
      {"legality_post_fit",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return legality(v.atoms, RBCGEN_FLOW_TYPE_POST_FIT_RBC); },
        parameters}},
      {"fixed_point_dsp", {fixed, dsp(false)}},
      {"floating_point_dsp", {floating, dsp(true)}},
      {"pll_checks",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return pll_checks(v); },
        [](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return read_parameters(v.plls); }}},
      {"compare_groups", {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return compare_groups(v, false); }, groups}},
      {"compare_groups_collected",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return compare_groups(v, true); }, groups}},
      {"name_clean_up",
       {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST& n) { return name_clean_up(n, v.atoms.size()); }, parameters}},
      {"latches", {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST& n) { return latches(n, v.atoms); }, parameters}},
      {"unateness", {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return unateness(v.atoms); }, parameters}},
      {"virtual_io",
       {virtual_io, [](DESIGN_VIEW&, CDB_ATOM_NETLIST& n) { return netlist_parameters(n); }}},
      {"all_broken_fixed_point_dsp", {fixed, dsp(false)}, ALL_BROKEN},
      {"all_broken_floating_point_dsp", {floating, dsp(true)}, ALL_BROKEN},
      {"messages_posted", {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return dsp_messages_posted(v); }, blocks},
       MESSAGES},
      {"messages_collected", {[](DESIGN_VIEW& v, CDB_ATOM_NETLIST&) { return dsp_messages_collected(v); }, blocks},
       MESSAGES},
  };
}

bool run(CASE const& c, SIZE_DATA const& data) {
  return in_child([&] {
    std::string const full = std::string(c.name) + "/" + std::to_string(data.atoms);
    benchmark::RegisterBenchmark(full.c_str(), run_case, &data, &c.pass)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> const counts = parse_sizes(argc, argv, 1000, 100000);
  benchmark::Initialize(&argc, argv);
  std::vector<CASE> const all = cases();
  bool ok = true;
  for (std::size_t n : counts) {
    SIZE_DATA designs[DESIGN_KINDS];
    for (SIZE_DATA& data : designs) data.atoms = n;
    designs[ALL_BROKEN].broken_every = designs[MESSAGES].broken_every = 1;
    designs[MESSAGES].dsp_every = MESSAGES_DSP_EVERY;
    for (SIZE_DATA& data : designs) prepare(data);
    for (CASE const& c : all) ok = run(c, designs[c.design]) && ok;
    for (SIZE_DATA const& data : designs) std::filesystem::remove_all(data.directory);
  }
  benchmark::Shutdown();
  return ok ? 0 : 1;
}
