// The JSON layer: any text is read or refused with its exception; what reads writes.
#include <sstream>

#include "fuzz_support.h"
#include "json/json_reader.h"
#include "json/json_writer.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::istringstream in{std::string(fuzz_text(data, size))};
  json::Object object;
  try {
    json::Reader::Read(object, in);
  } catch (json::Exception const&) {
    return 0;
  }
  std::ostringstream out;
  json::Writer::Write(object, out);
  return 0;
}
