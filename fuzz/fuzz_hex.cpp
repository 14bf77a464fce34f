// Memory-initialisation files in the hexadecimal record format.
#include "fuzz_support.h"
#include "u2b2/u2b2_memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  u2b2_parse_hex(fuzz_text(data, size), "fuzz.hex", image, error);
  return 0;
}
