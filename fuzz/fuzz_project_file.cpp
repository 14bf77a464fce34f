// Project files: read or refused with the line; what reads renders and reads again.
#include "acf/acf_revision_manager.h"
#include "fuzz_support.h"

namespace {
// The project-file reader and writer, which the revision manager keeps to its family.
struct PROJECT_FILES : ACF_REVISION_MANAGER {
  using ACF_REVISION_MANAGER::PROJECT_FILE;
  using ACF_REVISION_MANAGER::read_project_file;
  using ACF_REVISION_MANAGER::render_project_file;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const path = fuzz_write_input("p.kpf", data, size);
  PROJECT_FILES::PROJECT_FILE file;
  std::string error;
  if (!PROJECT_FILES::read_project_file(path, file, &error)) return 0;
  std::string const rendered = PROJECT_FILES::render_project_file(file);
  std::string const again = fuzz_write_input("again.kpf", reinterpret_cast<std::uint8_t const*>(rendered.data()),
                                             rendered.size());
  PROJECT_FILES::PROJECT_FILE reread;
  if (!PROJECT_FILES::read_project_file(again, reread, &error)) fuzz_finding("a rendered project file does not read");
  if (reread.revisions != file.revisions) fuzz_finding("a rendered project file lists other revisions");
  return 0;
}
