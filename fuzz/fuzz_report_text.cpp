// Report text: any text reads as a report object or is refused; an object read writes
// a text that reads again as the same object, which writes the same text.
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "rdb/rdb_text.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string error;
  std::unique_ptr<RDB_OBJECT> const read = rdb_from_text(std::string(fuzz_text(data, size)), &error);
  if (!read) return 0;
  std::string const written = rdb_to_text(*read);
  std::unique_ptr<RDB_OBJECT> const again = rdb_from_text(written, &error);
  if (!again) fuzz_finding(("written report text does not read: " + error).c_str());
  if (rdb_to_text(*again) != written) fuzz_finding("written report text reads as another object");
  return 0;
}
