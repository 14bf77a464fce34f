// An open-drain output is refused as a virtual pin like one with an output enable.
#include <gtest/gtest.h>

#include <string>

#include "cut_atom_io_sys.h"
#include "cut_virtual_io_util_sys.h"
#include "stdout_capture.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;

int convert(DESIGN& design) {
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_WYVREL);
  return facade.create_virtual_ios(DEV_FAMILY_WYVREL, design.netlist(), design.ns(), nullptr, nullptr);
}

TEST(VirtualIoOpenDrain, AnOpenDrainOutputIsRefusedByTheOutputEnableRule) {
  // Both passes build the same pin, so the false pass shows that the flag alone causes the
  // refusal: false converts one pin without a warning, true converts none and posts the warning
  // once.
  for (bool open_drain : {false, true}) {
    SCOPED_TRACE(open_drain);
    DESIGN design;
    CDB_ATOM_NODE* pad = design.output_pin("q");
    CUT_ATOM_IO::set_open_drain(pad, open_drain);
    design.assign("q");
    // Starting at -1 keeps a count that was never assigned apart from the expected 0 and 1.
    int count = -1;
    std::string const out = stdout_of([&] { count = convert(design); });
    EXPECT_EQ(count, open_drain ? 0 : 1);
    EXPECT_EQ(occurrences(out, "Warning (15728): Ignored Virtual Pin assignment on output enabled pin \"q\""),
              open_drain ? 1 : 0)
        << out;
  }
}

}  // namespace
