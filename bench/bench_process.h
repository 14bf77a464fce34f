#pragma once
// What the benchmarks share: the sizes of --atoms=N[,N...], running a body in a child
// process, and the process's memory as /proc and the heap tell it.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cdb_atom_netlist_sys.h"

namespace bench_process {

// Kilobytes from a "Name:   123 kB" line of /proc/self/status.
inline long status_kb(char const* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(name, 0) == 0) return std::strtol(line.c_str() + std::strlen(name), nullptr, 10);
  return -1;
}

// Starts a new peak for VmHWM.
inline void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The heap in use and the atom store's chunks, which it maps outside the heap.
inline std::size_t heap_in_use() {
  struct mallinfo2 const info = mallinfo2();
  return info.uordblks + info.hblkhd + CDB_ATOM_FACTORY::get_store_usage().bytes;
}

// The sizes of --atoms=N[,N...] (each at least `minimum`; `fallback` without the flag),
// taken out of the arguments.
inline std::vector<std::size_t> parse_sizes(int& argc, char** argv, std::size_t minimum, std::size_t fallback) {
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
      if (error != std::errc() || n < minimum) std::fprintf(stderr, "bad --atoms value\n"), std::exit(2);
      result.push_back(n);
      arg.remove_prefix(static_cast<std::size_t>(end - arg.data()));
      if (!arg.empty() && arg.front() == ',') arg.remove_prefix(1);
    }
  }
  argc = kept;
  if (result.empty()) result.push_back(fallback);
  return result;
}

// Runs `body` in a child process and waits for it; false when the child failed.
template <class BODY>
bool in_child(BODY const& body) {
  std::fflush(nullptr);
  pid_t const child = ::fork();
  if (child == 0) {
    int const code = body();
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench_process
