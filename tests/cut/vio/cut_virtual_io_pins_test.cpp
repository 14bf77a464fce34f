// Virtual pins become logic cells, and the converted netlist is checked.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cdb_atom_netlist_sys.h"
#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_legality_sys.h"
#include "cut_virtual_io_util_sys.h"
#include "internal_error_catcher.h"
#include "legality_checker_scope.h"
#include "stdout_capture.h"
#include "vio_fixture.h"

namespace {

using vio_fixture::DESIGN;
using B = NETLIST_BUILDER;

// Name flags that a virtual cell must carry together. The checks also mask with 0xC, so that bits
// 0x4 and 0x8 are compared exactly: an input cell has to show 0x4 with 0x8 clear.
constexpr std::uint32_t VIRTUAL_FLAGS = 0x4000 | 0x10000000 | 0x4000000;

// Converts the assigned pins and returns the facade's count. The posted messages are captured on
// each call, and are handed over only when the caller passes a string.
int convert(DEV_FAMILY_ENUM family, DESIGN& design, std::string* out = nullptr) {
  CUT_VIRTUAL_IO_UTIL facade(family);
  int count = -1;
  std::string const posted =
      stdout_of([&] { count = facade.create_virtual_ios(family, design.netlist(), design.ns(), nullptr, nullptr); });
  if (out) *out = posted;
  return count;
}

// The atom of the netlist named by the path, or null.
CDB_ATOM_NODE* atom_at(DESIGN& design, std::string const& path) {
  // A linear walk that returns the first atom with this path. After a conversion the pin's path
  // leads to the logic cell, so the tests look it up again rather than keep the pad pointer.
  for (CDB_ATOM_NODE* atom : design.netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_string_hpath() == path) return atom;
  return nullptr;
}

TEST(VirtualIoPins, AnInputFeedingClocksBecomesAConstantCellWithTheBufferFanouts) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.input_pin("d");
  CDB_ATOM_OTERM* buffer_out = B::out(CUT_ATOM_IO::get_input_buffer(pad), DB_OPORT_BUF_DATAOUT);
  // The buffer output gets a name other than the pin's, because the expected warning quotes "d_o"
  // and not "d".
  buffer_out->set_instance_name(design.ns()->get_name_table()->create_path("d_o"));
  CDB_ATOM_NODE* ff1 = design.build().at_path(design.netlist()->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM), "ff1");
  CDB_ATOM_NODE* ff2 = design.build().at_path(design.netlist()->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM), "ff2");
  B::connect(buffer_out, B::in(ff1, DB_CLOCK));
  // A second clock load on the same output: the warning must still appear once for the pin, not
  // once for each load.
  B::connect(buffer_out, B::in(ff2, DB_CLOCK));
  design.assign("d");

  std::string out;
  EXPECT_EQ(convert(DEV_FAMILY_DUSKAVEL, design, &out), 1);
  EXPECT_EQ(occurrences(out, "(15725): clock port is fed by virtual pin \"d_o\"; timing analysis treats input to "
                             "the clock port as a ripple clock"),
            1)
      << out;
  CDB_ATOM_NODE* cell = atom_at(design, "d");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->get_atom_type(), CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  EXPECT_EQ(cell->get_lutmask(), 0u);
  EXPECT_TRUE(cell->test_bit(CDB_ATOM_BITS_VIRTUAL_IO));
  EXPECT_EQ(cell->get_number_of_fanin(), 0u);
  // The flip-flops' clock inputs are still there and have only changed source, from the buffer
  // output to the cell's output.
  EXPECT_EQ(B::in(ff1, DB_CLOCK)->get_source(), cell->get_output_term_by_type(DB_COMB_OUT));
  EXPECT_EQ(B::in(ff2, DB_CLOCK)->get_source(), cell->get_output_term_by_type(DB_COMB_OUT));
  EXPECT_EQ(atom_at(design, "d~ibuf"), nullptr);
  // Two flip-flops and one cell remain, so both the pad and its input buffer have left the
  // netlist.
  EXPECT_EQ(design.netlist()->size(), 3u);
  EXPECT_EQ(cell->get_instance_name()->get_flags().get_bits() & (VIRTUAL_FLAGS | 0xC), VIRTUAL_FLAGS | 0x4);
}

TEST(VirtualIoPins, AnOutputCellTakesTheBufferInputsDriverOrConstant) {
  struct CASE {
    char const* what;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer. Each one wires the buffer input before the conversion runs.
    void (*wire)(DESIGN&, CDB_ATOM_ITERM* buffer_in);
    // The whole function of the cell is in its mask. Data C is input 2, so a plain wire is 1 where
    // bit 2 of the index is set, at indices 4 to 7 of every eight: 0xF0 in each byte. Inverted, it
    // becomes 0x0F.
    std::uint64_t mask;
    unsigned fanin;
  };
  CASE const cases[] = {
      {"tied high", [](DESIGN&, CDB_ATOM_ITERM* in) { in->set_vcc(); }, ~std::uint64_t(0), 0},
      {"tied high, inverted", [](DESIGN&, CDB_ATOM_ITERM* in) { in->set_vcc(), in->set_invert(true); }, 0, 0},
      {"unconnected", [](DESIGN&, CDB_ATOM_ITERM*) {}, 0, 0},
      {"driven", [](DESIGN& d, CDB_ATOM_ITERM* in) { B::connect(B::out(d.lcell("drv"), DB_COMB_OUT), in); },
       0xF0F0F0F0F0F0F0F0u, 1},
      {"driven inverted", [](DESIGN& d, CDB_ATOM_ITERM* in) {
         B::connect(B::out(d.lcell("drv"), DB_COMB_OUT), in);
         // The inversion has to be folded into the mask: the fan-in stays 1 and each mask byte
         // turns from 0xF0 to 0x0F.
         in->set_invert(true);
       }, 0x0F0F0F0F0F0F0F0Fu, 1},
  };
  for (CASE const& c : cases) {
    DESIGN design;
    CDB_ATOM_NODE* pad = design.output_pin("q");
    c.wire(design, B::in(CUT_ATOM_IO::get_output_buffer(pad), DB_IPORT_OBUF_DATAIN));
    design.assign("q");
    EXPECT_EQ(convert(DEV_FAMILY_KESTRAMO, design), 1) << c.what;
    CDB_ATOM_NODE* cell = atom_at(design, "q");
    ASSERT_NE(cell, nullptr) << c.what;
    EXPECT_EQ(cell->get_atom_type(), CDB_ATOM_WYVREL_LCELL_COMB_ENUM) << c.what;
    EXPECT_EQ(cell->get_lutmask(), c.mask) << c.what;
    EXPECT_EQ(cell->get_number_of_fanin(), c.fanin) << c.what;
    // Only the two driven rows create "drv". For the constant rows the lookup gives null and the
    // wiring checks are skipped.
    if (CDB_ATOM_NODE* driver = atom_at(design, "drv")) {
      CDB_ATOM_ITERM* data = cell->get_input_term_by_type(DB_DATA_C);
      ASSERT_NE(data, nullptr) << c.what;
      EXPECT_EQ(data->get_source(), driver->get_output_term_by_type(DB_COMB_OUT)) << c.what;
      // One fan-out means that the cell has replaced the buffer as the load and has not been added
      // next to it.
      EXPECT_EQ(driver->get_number_of_fanout(), 1u) << c.what;
    }
    EXPECT_EQ(atom_at(design, "q~obuf"), nullptr) << c.what;
    EXPECT_TRUE(cell->get_instance_name()->get_flags().test_flag(0x8)) << c.what;
  }
}

TEST(VirtualIoPins, OneInfoListsEveryPinInOrder) {
  DESIGN design;
  design.input_pin("a");
  design.output_pin("b");
  design.assign("a");
  design.assign("b");
  std::string out;
  EXPECT_EQ(convert(DEV_FAMILY_WYVREL, design, &out), 2);
  // The whole output is compared, so an extra message, another order or a second heading would
  // fail the test.
  EXPECT_EQ(out,
            "Info (15717): Design contains 2 virtual pins; timing numbers associated with paths containing virtual "
            "pins are estimates\n"
            "    Info (15718): Pin \"a\" is virtual input pin\n"
            "    Info (15719): Pin \"b\" is virtual output pin\n");
}

// Two virtual inputs feed one atom; the checker calls it illegal.
struct SHARED_LOAD {
  DESIGN design;
  CDB_ATOM_NODE* load;
  // Counts the checker's calls for each atom, so that a repeated check shows up as 2.
  std::map<CDB_ATOM_NODE*, int> checks;
  explicit SHARED_LOAD(CDB_ATOM_TYPE load_type) {
    load = design.build().at_path(design.netlist()->create_node(load_type), "load");
    for (char const* name : {"a", "b"}) {
      CDB_ATOM_NODE* pad = design.input_pin(name);
      // The two buffers drive different input ports of the load, which makes the one atom a
      // neighbour of both new cells.
      B::connect(B::out(CUT_ATOM_IO::get_input_buffer(pad), DB_OPORT_BUF_DATAOUT),
                 B::in(load, name[0] == 'a' ? DB_DATA_IN : DB_IPORT_FBCLK));
      design.assign(name);
    }
  }
  CUT_ATOM_LEGALITY_CHECKER checker() {
    // The checker keeps a pointer to this object, so the object must outlive every use of the
    // checker and must not be moved meanwhile. It rejects the shared load and accepts any other
    // atom.
    return [this](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM) {
      ++checks[atom];
      return atom != load;
    };
  }
};

TEST(VirtualIoPins, TheNewCellsAndTheirNeighboursAreCheckedOnce) {
  SHARED_LOAD run(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Declared after the fixture, so it is destroyed first and the checker never outlasts the object
  // it points to.
  CHECKER_SCOPE scope(run.checker());
  std::string out;
  EXPECT_EQ(convert(DEV_FAMILY_DUSKAVEL, run.design, &out), 2);
  // The load is reached from both cells, "a" and "b", yet it must be checked a single time, and
  // the error below is likewise posted once for both pins.
  EXPECT_EQ(run.checks[run.load], 1);
  EXPECT_EQ(occurrences(out, "Error (15729): Virtual pins cannot be assigned to ports requiring real pins\n"), 1)
      << out;
}

TEST(VirtualIoPins, StrictlyAnIllegalNonWysiwygNeighbourEndsTheRun) {
  SHARED_LOAD run(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // A precondition of the test: the expected error concerns non-WYSIWYG atoms, so a WYSIWYG load
  // would make the case meaningless.
  ASSERT_FALSE(run.load->is_wysiwyg());
  CHECKER_SCOPE scope(run.checker());
  // With this setting on, the same illegal load ends the run with an internal error, where the
  // test above still gets a count of 2.
  CFG_TEST_VALUE const strict("cut_vio_strict_legality_check", "on");
  CUT_VIRTUAL_IO_UTIL facade(DEV_FAMILY_DUSKAVEL);
  std::string error;
  stdout_of([&] {
    // The error text is taken inside the capture, so the failure does not cut the capture short
    // and the text is still there for the comparison below.
    error = INTERNAL_ERROR_TEXT(
        facade.create_virtual_ios(DEV_FAMILY_DUSKAVEL, run.design.netlist(), run.design.ns(), nullptr, nullptr));
  });
  EXPECT_EQ(error, "Illegal Non-WYSIWYG Atom(s) found.");
}

}  // namespace
