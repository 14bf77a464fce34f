// Settings files: any text parses or is refused; a parsed file renders to text that
// parses again and renders the same.
#include "acf/acf_settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  ACF_SETTINGS_FILE file;
  std::string error;
  if (!file.parse(fuzz_text(data, size), "fuzz.ksf", &error)) return 0;
  std::string const rendered = file.render();
  ACF_SETTINGS_FILE again;
  if (!again.parse(rendered, "fuzz.ksf", &error)) fuzz_finding("a rendered settings file does not parse");
  if (again.render() != rendered) fuzz_finding("a rendered settings file renders differently");
  return 0;
}
