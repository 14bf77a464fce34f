// Block import: a block export file imported into a copy of the fixture project
// "small", whose design is put back before each input.
#include "xfer/xfer_design_transfer.h"
#include "fuzz_support.h"

namespace {
struct PROJECT {
  std::string directory = fuzz_scratch_directory() + "/small";
  std::string design = directory + "/db/small.final.kdb";
  std::string original;
  PROJECT() {
    fuzz_copy_tree(KORVANE_SOURCE_DIR "/tests/data/projects/small", directory);
    original = fuzz_read_file(design);
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  static PROJECT const project;
  std::string file = fuzz_write_input("small/mem.kblk", data, size);
  std::string error;
  if (xfer_import_block(project.directory + "/small", "", "mem", file, &error))
    fuzz_write_input("small/db/small.final.kdb", reinterpret_cast<std::uint8_t const*>(project.original.data()),
                     project.original.size());
  return 0;
}
