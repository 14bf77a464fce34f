/*
 * Checks how CUT_ATOM_IO walks from a pad to its buffers, DDIO atoms and complement pad, and which
 * instance names it collects for reading I/O assignments. Each test wires a small netlist from
 * driver to sink, asks for atoms or names, and compares short names in order. The walks follow
 * port types: a buffer has separate ports for the positive and the negative pad, and a splitter
 * may sit in front of two output buffers. Further tests cover the factories, a buffer hidden
 * inside a black box, and the internal errors for wrong arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_fixture.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_pellor_io.h"
#include "dev/dev_family_manager.h"
#include "internal_error_catcher.h"
#include "mem/mem_segment.h"
#include "cfg_test_value.h"

namespace {

using namespace base_fixture;
using NAMES = std::vector<std::string>;

CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type) { return NETLIST::in(atom, type); }
CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE type) { return NETLIST::out(atom, type); }

// Takes the driver first and the sink second, as the signal flows.
void connect(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out_port, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE in_port) {
  NETLIST::connect(out(from, out_port), in(to, in_port));
}

// A null name becomes "-", which makes an entry left over from before the call visible in a
// comparison. Leaf names keep the expected lists free of hierarchy paths.
NAMES names_of(std::vector<HDB_INSTANCE_NAME*> const& names) {
  NAMES texts;
  for (HDB_INSTANCE_NAME const* name : names) texts.push_back(name ? name->get_short_hpath(HDB_HPATH_FORMAT_LEAF) : "-");
  return texts;
}

// Expects non-null atoms, unlike the overload for names.
NAMES names_of(std::vector<CDB_ATOM_NODE*> const& atoms) {
  NAMES texts;
  for (CDB_ATOM_NODE const* atom : atoms) texts.push_back(atom->get_instance_name()->get_short_name());
  return texts;
}

// The three flags choose where the complement pad may be looked up: through the input buffer,
// through the output buffer, or through the pseudo-differential splitter. With all of them false,
// no complement is searched for.
NAMES collect(CDB_ATOM_NODE* pin, bool via_ibuf = false, bool via_obuf = false, bool via_pd = false) {
  // If the call appended to the vector instead of replacing its content, the result would start
  // with "-".
  std::vector<HDB_INSTANCE_NAME*> names{nullptr};  // emptied first
  CUT_ATOM_IO::collect_all_inames_for_io_assignments_reading(pin, &names, via_ibuf, via_obuf, via_pd);
  return names_of(names);
}

// A bidirectional pin: output buffer into the pad, the pad into the input buffer, a
// DDIO input behind the input buffer and a DDIO output in front of the output buffer.
struct PIN {
  // Must stay the first member: the atoms below are created from it, and members are initialised
  // in the order of declaration.
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* ddio_in = netlist.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio_in");
  CDB_ATOM_NODE* ddio_out = netlist.atom(CDB_ATOM_DUSKAVEL_DDIO_OUT_ENUM, "ddio_out");
  PIN() {
    connect(obuf, DB_OPORT_BUF_DATAOUT, pad, DB_IPORT_PAD_DATAIN);
    connect(pad, DB_OPORT_PAD_DATAOUT, ibuf, DB_IPORT_IBUF_DATAIN);
    connect(ibuf, DB_OPORT_BUF_DATAOUT, ddio_in, DB_DATA_IN);
    connect(ddio_out, DB_DATA_OUT, obuf, DB_IPORT_OBUF_DATAIN);
  }
};

// Both ways to a factory, the direct one and the look-up by family, must give the same kind of
// utility. A family number outside the catalogue is served too, so callers cannot use the result
// to tell whether a family is known.
TEST(CutAtomIo, FactoriesMakeThePellorUtilityForAnyFamily) {
  MEM_SEGMENT segment("io");
  std::vector<DEV_FAMILY_ENUM> families = DEV_FAMILY_MANAGER::get_all_families();
  families.push_back(static_cast<DEV_FAMILY_ENUM>(199));  // not in the catalogue
  EXPECT_EQ(cut_get_atom_io_factory_fn(DEV_FAMILY_WYVREL), &cut_create_atom_pellor_io);
  for (DEV_FAMILY_ENUM family : families) {
    EXPECT_TRUE(CUT_ATOM_IO::is_available(family));
    for (CUT_ATOM_IO_FACTORY_FN factory : {&CUT_ATOM_IO::create_util, cut_get_atom_io_factory_fn(family)}) {
      CUT_ATOM_IO* io = factory(&segment, family, true);
      EXPECT_NE(dynamic_cast<CUT_ATOM_PELLOR_IO*>(io), nullptr) << family;
      EXPECT_EQ(io->get_family(), family);
      EXPECT_EQ(io->get_segment(), &segment);
      // The factory's caller owns the utility, even though it was given a memory segment.
      delete io;
    }
  }
}

TEST(CutAtomIo, SubBlocksOfAPadInLookUpOrder) {
  PIN pin;
  // The vector starts with the pad in it; the result still lists the pad once.
  std::vector<CDB_ATOM_NODE*> atoms{pin.pad};
  CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(pin.pad, &atoms, false);
  EXPECT_EQ(names_of(atoms), (NAMES{"pad", "ibuf", "obuf", "ddio_in", "ddio_out"}));
  // The vector holds five atoms from the call before, and none of them may remain twice. The last
  // argument leaves out the pad itself, so four are expected, buffers before DDIO atoms and input
  // before output.
  CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(pin.pad, &atoms, true);
  EXPECT_EQ(names_of(atoms), (NAMES{"ibuf", "obuf", "ddio_in", "ddio_out"}));
}

TEST(CutAtomIo, NamesOfAPinWithoutComplementLookup) {
  PIN pin;
  EXPECT_EQ(collect(pin.pad), (NAMES{"pad", "ibuf", "obuf", "ddio_in", "ddio_out"}));
  // Asking for the input buffer yields its own name alone, although a DDIO input hangs behind it.
  EXPECT_EQ(collect(pin.ibuf), (NAMES{"ibuf"}));  // only a pad brings its sub-blocks
}

TEST(CutAtomIo, BrokenLinksLeaveBuffersOut) {
  PIN pin;
  pin.pad->get_input_term_by_type(DB_IPORT_PAD_DATAIN)->disconnect_from_source();
  in(pin.pad, DB_IPORT_PAD_DATAIN)->set_vcc();  // tied to a constant: no output buffer
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer(pin.pad), nullptr);
  // The DDIO output is reached through the output buffer, so losing the buffer loses it as well,
  // even though the two are still connected.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_from_pad(pin.pad), nullptr);

  PIN other;
  // The first flat fan-out is not a buffer.
  other.pad->get_output_term_by_type(DB_OPORT_PAD_DATAOUT)->disconnect_all_fanouts();
  // The order of these two connections matters: the DDIO atom has to come first so that the input
  // buffer is not the first fan-out, and the search does not go on to the second.
  connect(other.pad, DB_OPORT_PAD_DATAOUT, other.ddio_in, DB_CLOCK);
  connect(other.pad, DB_OPORT_PAD_DATAOUT, other.ibuf, DB_IPORT_IBUF_DATAIN);
  EXPECT_EQ(CUT_ATOM_IO::get_input_buffer(other.pad), nullptr);
}

// A true differential input: the positive pad on input 10 of the buffer, the negative
// pad on input 11.
TEST(CutAtomIo, ComplementThroughTheInputBuffer) {
  NETLIST netlist;
  CDB_ATOM_NODE* pad_p = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad_p");
  CDB_ATOM_NODE* pad_n = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad_n");
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_NODE* ddio_in = netlist.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "ddio_in");
  connect(pad_p, DB_OPORT_PAD_DATAOUT, ibuf, DB_IPORT_IBUF_DATAIN);
  connect(pad_n, DB_OPORT_PAD_DATAOUT, ibuf, DB_NDATA);
  connect(ibuf, DB_OPORT_BUF_DATAOUT, ddio_in, DB_DATA_IN);

  bool neg = false;
  // The flag reports which side the pad is on: pad_n feeds the DB_NDATA input, so it is the
  // negative one.
  EXPECT_EQ(CUT_ATOM_IO::get_input_buffer(pad_n, &neg), ibuf);
  EXPECT_TRUE(neg);
  // The second argument selects the side, true for the positive pad and false for the negative.
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_buffer(ibuf, true), pad_p);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_buffer(ibuf, false), pad_n);
  // The flag is still true from the earlier call, so reading false afterwards proves that the call
  // writes it.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_in_from_pad(pad_p, &neg), ddio_in);
  EXPECT_FALSE(neg);
  // The DDIO input belongs to the positive side. The negative pad gets null, but the flag is set
  // all the same, so a caller can tell this case from a missing DDIO.
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_in_from_pad(pad_n, &neg), nullptr);
  EXPECT_TRUE(neg);

  EXPECT_EQ(collect(pad_p), (NAMES{"pad_p", "ibuf", "ddio_in"}));
  // The complement pad is added at the end, after the pad's own sub-blocks.
  EXPECT_EQ(collect(pad_p, true), (NAMES{"pad_p", "ibuf", "ddio_in", "pad_n"}));
  EXPECT_EQ(collect(pad_n, true), (NAMES{"pad_n", "pad_p"}));  // the negative side owns no sub-block
  EXPECT_EQ(collect(pad_p, false, true), (NAMES{"pad_p", "ibuf", "ddio_in"}));  // no output buffer
}

// A true differential output: the buffer drives the positive pad from output 114 and
// the negative pad from output 115.
TEST(CutAtomIo, ComplementThroughTheOutputBuffer) {
  NETLIST netlist;
  CDB_ATOM_NODE* pad_p = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad_p");
  CDB_ATOM_NODE* pad_n = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad_n");
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_NODE* ddio_out = netlist.atom(CDB_ATOM_DUSKAVEL_DDIO_OUT_ENUM, "ddio_out");
  connect(obuf, DB_OPORT_BUF_DATAOUT, pad_p, DB_IPORT_PAD_DATAIN);
  connect(obuf, DB_OPORT_BUF_DATAOUT_BAR, pad_n, DB_IPORT_PAD_DATAIN);
  connect(ddio_out, DB_DATA_OUT, obuf, DB_IPORT_OBUF_DATAIN);

  bool neg = false;
  // Both pads find the same buffer; only the output port that drives them tells the sides apart.
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer(pad_n, &neg), obuf);
  EXPECT_TRUE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_buffer(obuf, false), pad_n);
  // Reset so that the true expected below must come from the next call.
  neg = false;
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_from_pad(pad_n, &neg), nullptr);
  EXPECT_TRUE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_from_pad(pad_p, &neg), ddio_out);
  EXPECT_FALSE(neg);

  // The complement is found by going back to the buffer and out through its other output, so pad_n
  // follows the pad's own sub-blocks.
  EXPECT_EQ(collect(pad_p, false, true), (NAMES{"pad_p", "obuf", "ddio_out", "pad_n"}));
  // Without a splitter the buffer itself serves only when asked for.
  EXPECT_EQ(collect(pad_p, false, false, true), (NAMES{"pad_p", "obuf", "ddio_out"}));
  // With both flags set, the missing splitter does not prevent the look-up through the buffer.
  EXPECT_EQ(collect(pad_p, false, true, true), (NAMES{"pad_p", "obuf", "ddio_out", "pad_n"}));
  EXPECT_EQ(collect(pad_n, true, true), (NAMES{"pad_n"}));  // the input buffer is asked first: none
}

// A pseudo-differential output: a splitter drives two output buffers from its
// outputs 114 and 115; a DDIO output feeds the splitter.
TEST(CutAtomIo, PseudoDifferentialOutput) {
  NETLIST netlist;
  CDB_ATOM_NODE* pd = netlist.atom(CDB_ATOM_DUSKAVEL_PSEUDO_DIFF_OUT_ENUM, "pd");
  CDB_ATOM_NODE* obuf_p = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf_p");
  CDB_ATOM_NODE* obuf_n = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf_n");
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* ddio_out = netlist.atom(CDB_ATOM_DUSKAVEL_DDIO_OUT_ENUM, "ddio_out");
  CDB_ATOM_NODE* lone = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "lone");
  connect(pd, DB_OPORT_BUF_DATAOUT, obuf_p, DB_IPORT_OBUF_DATAIN);
  connect(pd, DB_OPORT_BUF_DATAOUT_BAR, obuf_n, DB_IPORT_OBUF_DATAIN);
  connect(obuf_p, DB_OPORT_BUF_DATAOUT, pad, DB_IPORT_PAD_DATAIN);
  // The DDIO output feeds the splitter and not an output buffer, so the path back from the pad is
  // one step longer: pad, obuf_p, pd, ddio_out.
  connect(ddio_out, DB_DATA_OUT, pd, DB_IPORT_IBUF_DATAIN);

  // Starts as true so that the false expected for the positive side has to be written by the call.
  bool neg = true;
  EXPECT_EQ(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(obuf_p, &neg), pd);
  EXPECT_FALSE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(obuf_n, &neg), pd);
  EXPECT_TRUE(neg);
  // The flag pointer may be left out, here and in the other look-ups that take one.
  EXPECT_EQ(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(lone), nullptr);  // no data input
  EXPECT_EQ(CUT_ATOM_IO::get_pad_from_buffer(pd, true), pad);                // through obuf_p
  EXPECT_EQ(CUT_ATOM_IO::get_ddio_out_from_pad(pad), ddio_out);              // through the splitter

  // This output is neither of the splitter's two buffer outputs, so no side can be given for the
  // link. The same buffer that gave null while unconnected now raises an internal error.
  connect(pd, DB_DATA_OUT, lone, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(lone)),
            "unexpected connection between signal splitter and output buffer");
}

// The output buffer and its DDIO output sit inside a black box whose output drives
// the pad: the boundary-aware collection names the port atom of that boundary.
struct BOXED_PIN {
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  CDB_ATOM_BLACKBOX* box = netlist.named(netlist.get()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox(), "box");
  // The port type 40 must match the one used in the constructor to find the box's output term.
  CDB_ATOM_BOUNDARY_PORT* port = netlist.named(box->create_output_port(static_cast<DB_OUTPUT_PORT_TYPE>(40)), "port");
  // Created in the box's child netlist, which is what puts the buffer behind the boundary;
  // netlist.atom would place it beside the pad.
  CDB_ATOM_NODE* obuf = netlist.named(box->get_child_netlist()->create_node(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM), "obuf");
  CDB_ATOM_NODE* ddio_out =
      netlist.named(box->get_child_netlist()->create_node(CDB_ATOM_DUSKAVEL_DDIO_OUT_ENUM), "ddio_out");
  BOXED_PIN() {
    // The path takes two links, one on each side of the boundary: the box's output term to the pad
    // outside, and the buffer to the port's inside input below.
    box->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(40))->insert_fanout(in(pad, DB_IPORT_PAD_DATAIN));
    out(obuf, DB_OPORT_BUF_DATAOUT)->insert_fanout(port->get_inside_iterm());
    connect(ddio_out, DB_DATA_OUT, obuf, DB_IPORT_OBUF_DATAIN);
  }
};

TEST(CutAtomIo, BoundaryAwareNamesIncludeTheHierarchyCrossedOnTheOutputPath) {
  BOXED_PIN pin;
  // The look-up passes through the boundary and returns the real buffer, not the box or its port.
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer(pin.pad), pin.obuf);
  // The crossed port is listed ahead of the pad, and the box itself is not named.
  EXPECT_EQ(collect(pin.pad), (NAMES{"port", "pad", "obuf", "ddio_out"}));
}

TEST(CutAtomIo, PlainCollectionLeavesTheBoundariesOut) {
  // Kept in a named local so that it is alive during the collection below; a temporary would be
  // gone by the end of this statement. With the setting off, the same netlist gives the same list
  // without "port".
  CFG_TEST_VALUE const plain("kic_aware_io_asgns", "off");
  BOXED_PIN pin;
  EXPECT_EQ(collect(pin.pad), (NAMES{"pad", "obuf", "ddio_out"}));
}

TEST(CutAtomIo, WrongArgumentsAreInternalErrors) {
  PIN pin;
  // Valid targets, so that each case using them fails on its atom argument alone.
  std::vector<CDB_ATOM_NODE*> atoms;
  std::vector<HDB_INSTANCE_NAME*> names;
  struct CASE {
    std::string text;
    std::string expected;
  };
  // The calls run while this list is being built; the loop afterwards merely compares the stored
  // texts.
  std::vector<CASE> const cases = {
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_output_buffer(nullptr)), "pad != 0 && pad->is_io_pad()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_input_buffer(pin.ibuf)), "pad != 0 && pad->is_io_pad()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_out_from_pad(pin.obuf)), "pad != 0 && pad->is_io_pad()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pad_from_buffer(pin.pad, true)),
       "get_pad_from_buffer() can't be used on pre-Pellor device families or non-buffer atom"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ddio_in_from_pad(nullptr)),
       "get_ddio_in_from_pad() can only be used on new style IO starting from Pellor and beyond."},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pseudo_diff_output_from_obuf(pin.ibuf)), "obuf->is_io_obuf()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(nullptr, &atoms, true)),
       "atom != NULL"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(pin.ibuf, &atoms, true)),
       "atom->is_io_pad()"},
      {INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_pad_atoms_all_existing_sub_blocks_non_const(pin.pad, nullptr, true)),
       "atom_vec != NULL"},
      {INTERNAL_ERROR_TEXT(
           CUT_ATOM_IO::collect_all_inames_for_io_assignments_reading(nullptr, &names, false, false, false)),
       "atom != NULL"},
      {INTERNAL_ERROR_TEXT(
           CUT_ATOM_IO::collect_all_inames_for_io_assignments_reading(pin.pad, nullptr, false, false, false)),
       "iname_vec != NULL"},
  };
  // The index is printed because several cases expect the same text, such as "atom != NULL", and
  // could not be told apart by it.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
}

}  // namespace
