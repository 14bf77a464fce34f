#pragma once
// Shared pieces of the fuzz targets: a scratch directory for readers that take a
// path, and the end of a run when a target's own check fails.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A directory of this process for the inputs readers take as files.
std::string const& fuzz_scratch_directory();
// Writes the bytes to a file in the scratch directory; answers its path.
std::string fuzz_write_input(std::string const& name, std::uint8_t const* data, std::size_t size);
std::string fuzz_read_file(std::string const& path);
void fuzz_copy_tree(std::string const& from, std::string const& to);

// A target's invariant does not hold: report it as a finding.
[[noreturn]] inline void fuzz_finding(char const* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

// Whether the graph import may be given the object: a null "node-info" or "edge-info"
// is the caller's fault, an internal error by design.
namespace json {
class Object;
}
bool fuzz_is_graph_document(json::Object const& root);

inline std::string_view fuzz_text(std::uint8_t const* data, std::size_t size) {
  return {reinterpret_cast<char const*>(data), size};
}
