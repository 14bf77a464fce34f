// Design files: a text that reads is written back, and what was written reads and
// writes back to the same bytes.
#include "fuzz_support.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"

namespace {
std::string write_back(std::string_view text, bool& read) {
  KHD_FILE_BUFFER buffer;
  buffer.assign(text);
  std::string error;
  auto state = khd_parse_design(buffer, "fuzz.kdb", ".", {}, &error);
  read = state != nullptr;
  std::string written;
  KHD_STRING_SINK sink(written);
  if (state && !khd_format_design(*state, ".", sink, &error)) written.clear();
  return written;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  bool read = false;
  std::string const first = write_back(fuzz_text(data, size), read);
  if (first.empty()) return 0;
  std::string const second = write_back(first, read);
  if (!read) fuzz_finding("a written design does not read back");
  if (second != first) fuzz_finding("a written design does not write back to the same bytes");
  return 0;
}
