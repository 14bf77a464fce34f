// Memory-initialisation files in the text format.
#include "fuzz_support.h"
#include "u2b2/u2b2_memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  u2b2_parse_mif(fuzz_text(data, size), "fuzz.mif", image, error);
  return 0;
}
