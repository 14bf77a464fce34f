/*
 * Gives fuzz targets a private scratch directory, file helpers for readers that take a path, and a
 * filter on graph documents. The directory is made on first use and shared by later calls.
 */
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "json/json_elements.h"

std::string const& fuzz_scratch_directory() {
  // Never destroyed, so that the exit handler that removes it can still name it.
  static std::string const* const directory = [] {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) fuzz_finding("cannot make a scratch directory");
    // Exit handlers run on a normal exit but not on abort, so a run ended by fuzz_finding leaves
    // its directory on disk.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(fuzz_scratch_directory(), ignored);
    });
    return new std::string(pattern);
  }();
  return *directory;
}

std::string fuzz_write_input(std::string const& name, std::uint8_t const* data, std::size_t size) {
  std::string const path = fuzz_scratch_directory() + "/" + name;
  // The temporary stream closes at the end of this statement, before the path is returned to a
  // reader.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<char const*>(data),
                                                                 static_cast<std::streamsize>(size));
  return path;
}

std::string fuzz_read_file(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void fuzz_copy_tree(std::string const& from, std::string const& to) {
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

bool fuzz_is_graph_document(json::Object const& root) {
  for (char const* key : {"node-info", "edge-info"}) {
    auto const member = root.Find(key);
    // An absent key passes: {} gives true, {"node-info": null} gives false.
    if (member != root.End() && member->element == json::Null()) return false;
  }
  return true;
}
