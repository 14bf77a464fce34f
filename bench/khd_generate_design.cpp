// Writes a synthetic compiled design:
//   khd_generate_design [--back-end] <project dir> <revision> <atoms> [seed]
// With --back-end, the design of khd_make_back_end_design (DSP blocks, PLLs,
// differential pins and merge groups added).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "khd/khd_back_end_design.h"
#include "khd/khd_design_file.h"
#include "khd/khd_synthetic_design.h"

namespace {

template <class T>
bool number(char const* text, T& value) {
  std::string_view const t(text);
  // Parsing stops at the first character that does not fit, so the end pointer must also reach the
  // end of the text: "12x" yields 12 but is refused, and an empty text or a leading "+" is refused
  // too.
  auto const [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  return error == std::errc() && end == t.data() + t.size();
}

}  // namespace

int main(int argc, char** argv) {
  char* const program = argv[0];
  bool const back_end = argc > 1 && std::string_view(argv[1]) == "--back-end";
  // Shifts the arguments so that the indexes below hold with and without the flag; argv[0] is the
  // flag from here on, which is why the program name was taken first.
  if (back_end) --argc, ++argv;
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  // The count is tested before argv[3] and argv[4] are read. Without a seed argument the options
  // keep their default seed.
  if (argc < 4 || argc > 5 || !number(argv[3], options.atoms) || (argc == 5 && !number(argv[4], options.seed))) {
    std::fprintf(stderr, "usage: %s [--back-end] <project dir> <revision> <atoms> [seed]\n", program);
    return 2;
  }
  options.revision = argv[2];
  auto const state = back_end ? khd_make_back_end_design({options}).state : khd_make_synthetic_design(options);
  std::string error;
  if (!khd_save_compiled_design(argv[1], options.revision, *state, true, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %zu atoms\n", khd_design_file_path(argv[1], options.revision, options.snapshot).c_str(),
              options.atoms);
  return 0;
}
