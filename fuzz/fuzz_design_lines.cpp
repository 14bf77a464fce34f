// Atom records decoded ahead: scanning a line first gives the same records as parsing
// it alone, whatever the lines.
#include "fuzz_support.h"
#include "khd/khd_file_io.h"
#include "khd_design_reader.h"

namespace {
khd_reader::LINE_BATCH decoded(KHD_FILE_BUFFER const& buffer, khd_reader::LINE_DECODER::WAYS ways) {
  khd_reader::LINE_BATCH batch;
  batch.end = buffer.view().size();
  khd_reader::LINE_DECODER(ways).decode(buffer.view(), batch);
  return batch;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  KHD_FILE_BUFFER buffer;
  buffer.assign(fuzz_text(data, size));
  khd_reader::LINE_BATCH const both = decoded(buffer, khd_reader::LINE_DECODER::SCAN_THEN_PARSE);
  khd_reader::LINE_BATCH const parsed = decoded(buffer, khd_reader::LINE_DECODER::PARSE_ONLY);
  if (both != parsed) fuzz_finding("a scanned line is decoded unlike the parsed line");
  return 0;
}
