/*
 * Checks how CUT_ATOM_IO creates pad atoms for a family, reads a pin's settings and device pad
 * flags, and walks the netlist between pads, buffers and boundary ports. DESIGN owns a namespace
 * and a netlist and keeps that namespace current while it lives, which is how settings given as
 * text reach atoms by their instance names. The helpers in and out reuse a terminal if the atom
 * already has it, so a test can wire up the same port in several steps. The one test that needs a
 * device creates and destroys the global one itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "acf/acf_variables.h"
#include "base_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_pellor_io.h"
#include "dev/dev_part_manager.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "mem/mem_segment.h"

namespace {

// Looks the terminal up before creating it, so repeated calls for a port give the same object and
// not a second terminal.
CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type) {
  CDB_ATOM_ITERM* term = atom->get_input_term_by_type(type);
  return term ? term : atom->create_input_term(type);
}

CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE type) {
  CDB_ATOM_OTERM* term = atom->get_output_term_by_type(type);
  return term ? term : atom->create_output_term(type);
}

// create_util hands back a raw pointer that the caller owns; the unique_ptr takes it over and
// deletes it when the test is done.
std::unique_ptr<CUT_ATOM_IO> make_io(DEV_FAMILY_ENUM family) {
  return std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(nullptr, family, false));
}

// Atoms named in a namespace that holds the given settings and is the current one.
class DESIGN {
 public:
  // Parses the text, copies each assignment into the namespace and makes the namespace current.
  // The current namespace is global, so just one DESIGN should be alive at a time: a second would
  // replace the first, and whichever was destroyed first would clear the setting for both.
  explicit DESIGN(std::string const& settings = "") {
    ACF_SETTINGS_FILE file;
    std::string error;
    EXPECT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    // Copies are needed because the parsed file is a local that dies with the constructor.
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { m_ns.get_assignments().add_copy(a); });
    hdb_set_current_namespace(&m_ns);
  }
  // Resets the global pointer before the members go, so it never points at a destroyed namespace.
  ~DESIGN() { hdb_set_current_namespace(nullptr); }

  HDB_INSTANCE_NAME* name(std::string const& path) { return m_ns.get_name_table()->create_path(path); }
  // Works for atoms, boxes and boundary ports alike and returns its argument, so creation and
  // naming fit in one member initialiser.
  template <class ATOM>
  ATOM* named(ATOM* atom, std::string const& path) {
    atom->set_instance_name(name(path));
    return atom;
  }
  // Creates the atom in the given netlist, or in the design's own one by default. The path is not
  // derived from the netlist: for an atom inside a box the caller passes both the box's child
  // netlist and the full path, such as "outer|inner|pad".
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    return named((in ? in : m_netlist.get())->create_node(type), path);
  }
  CDB_ATOM_BLACKBOX* box(std::string const& path, CDB_ATOM_NETLIST* in = nullptr) {
    return atom(CDB_ATOM_HIER_BLACKBOX_ENUM, path, in)->as_blackbox();
  }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
};

// Checks the atom type and direction that create_io_atom picks for a family and a mode. The type
// does not map one to one to the family: DEV_FAMILY_OMBRISK10GX gets the same pad type as
// DEV_FAMILY_DUSKAVEL.
TEST(CutAtomIoFrame, CreateIoAtomByFamilyAndMode) {
  struct CASE {
    CUT_ATOM_IO::IO_MODE_ENUM mode;
    DEV_FAMILY_ENUM family;
    CDB_ATOM_TYPE type;
    CDB_ATOM_BITS_ENUM direction;
  };
  for (CASE const& c : {CASE{CUT_ATOM_IO::IO_MODE_BIDIR, DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_IO_PAD_ENUM,
                             CDB_ATOM_BITS_BIDIR},
                        CASE{CUT_ATOM_IO::IO_MODE_INPUT, DEV_FAMILY_OMBRISK10GX, CDB_ATOM_DUSKAVEL_IO_PAD_ENUM,
                             CDB_ATOM_BITS_INPUT},
                        CASE{CUT_ATOM_IO::IO_MODE_OUTPUT, DEV_FAMILY_KESTRAMO_TX, CDB_ATOM_KESTRAMO_IO_PAD_ENUM,
                             CDB_ATOM_BITS_OUTPUT},
                        CASE{CUT_ATOM_IO::IO_MODE_OUTPUT_LIKE, DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_IO_PAD_ENUM,
                             CDB_ATOM_BITS_OUTPUT}}) {
    SCOPED_TRACE(c.family);
    // The utility object is a temporary that is gone after this statement, while the atom lives
    // on.
    CDB_ATOM_NODE* atom = make_io(c.family)->create_io_atom(nullptr, c.mode, c.family);
    EXPECT_EQ(atom->get_atom_type(), c.type);
    EXPECT_EQ(atom->get_basic_type(), CDB_ATOM_IO_PAD_ENUM);
    // Exactly one of the three direction bits may be set; a bidirectional pad does not carry the
    // input and output bits as well.
    for (CDB_ATOM_BITS_ENUM bit : {CDB_ATOM_BITS_INPUT, CDB_ATOM_BITS_OUTPUT, CDB_ATOM_BITS_BIDIR}) {
      EXPECT_EQ(atom->test_bit(bit), bit == c.direction) << bit;
    }
    EXPECT_EQ(atom->get_parent_netlist(), nullptr);
    // Created with a null netlist, the atom has no owner that would delete it, so the test has to.
    CDB_ATOM_FACTORY::destroy_node(atom);
  }
}

// Collects the creation calls that end in an internal error: a bad mode, a bad family, and two
// classes that do not offer the operation.
TEST(CutAtomIoFrame, RefusedCreations) {
  auto const io = make_io(DEV_FAMILY_WYVREL);
  CUT_ATOM_NEW_STYLE_IO new_style(nullptr, DEV_FAMILY_WYVREL);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->create_io_atom(nullptr, static_cast<CUT_ATOM_IO::IO_MODE_ENUM>(6),
                                                   DEV_FAMILY_DUSKAVEL)),
            "Invalid cut IO cell mode");
  // The family argument decides, not the family the utility was made for: this object was made for
  // DEV_FAMILY_WYVREL and still refuses.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->create_io_atom(nullptr, CUT_ATOM_IO::IO_MODE_INPUT,
                                                   static_cast<DEV_FAMILY_ENUM>(23))),
            "Encountered unknown family in create_io_atom.");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(new_style.create_io_atom(nullptr, CUT_ATOM_IO::IO_MODE_INPUT, DEV_FAMILY_WYVREL)),
            "create_io_atom on CUT_ATOM_NEW_STYLE_IO should not be used. You should use create_io_atom on the "
            "derived class");
  // The interface's own refusal, for layouts without separate buffer atoms.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(new_style.CUT_ATOM_IO::create_ibuf_atom(nullptr, DEV_FAMILY_KESTRAMO_TX)),
            "IBUF atom can be created only on Kestramo TX or later families");
}

// Reads the group number from the assignment that matches the pin's instance name.
TEST(CutAtomIoFrame, OutputEnableGroupFromTheSettings) {
  DESIGN design("OUTPUT_ENABLE_GROUP = 3 -to pin\n");
  CDB_ATOM_NODE* pin = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  CDB_ATOM_NODE* other = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "other");
  CDB_ATOM_NODE* unnamed = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "unnamed");
  // The helper gives each atom a name, so it has to be taken away again to reach the check.
  unnamed->set_instance_name(nullptr);
  auto const io = make_io(DEV_FAMILY_WYVREL);
  EXPECT_EQ(io->get_output_enable_group_id(pin), 3);
  // No assignment targets this pin, and -1 reports that.
  EXPECT_EQ(io->get_output_enable_group_id(other), -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_output_enable_group_id(unnamed)), "iname != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_output_enable_group_id(nullptr)), "pad_atom != NULL && pad_atom->is_pin()");
}

// A device pad with a datum set: the device's pads carry none of these flags.
class MARKED_PAD {
 public:
  // Gets at the device's own pad by placing a helper pin on it, then casts the const away to set
  // the flag. The pad is shared device data and the change would be seen by later tests, so the
  // destructor has to undo it. A device must be loaded for as long as the object exists.
  MARKED_PAD(int gid, int item) : m_pad(const_cast<DEV_PAD*>(CUT_ATOM_IO::get_pad_from_io_node(placed_pin(gid)))) {
    m_pad->set_bool_data(item, true);
    m_item = item;
  }
  // Writes false and not a remembered value, which restores the pad because it did not carry the
  // flag before.
  ~MARKED_PAD() { m_pad->set_bool_data(m_item, false); }

 private:
  static CDB_ATOM_NODE* placed_pin(int gid) {
    // Static, so the helper pins stay alive until the program ends.
    static CDB_ATOM_NETLIST netlist;
    CDB_ATOM_NODE* pin = netlist.create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM);
    pin->set_location(1, gid);
    return pin;
  }
  DEV_PAD* m_pad;
  int m_item = 0;
};

// Marks one pad and compares two pins, at locations 5 and 6, so a flag that was read from the
// wrong pad would show.
TEST(CutAtomIoFrame, DevicePadFlagsOfAPin) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")));
  DESIGN design;
  CDB_ATOM_NODE* pin = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  CDB_ATOM_NODE* plain = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "plain");
  pin->set_location(1, 5);
  plain->set_location(1, 6);
  auto const io = make_io(DEV_FAMILY_WYVREL);
  {
    // The inner scope ends the marking before the device is destroyed below; otherwise the
    // destructor would write to a pad that no longer exists.
    MARKED_PAD const vio(5, DEV_PAD_BOOL_IS_VIO_SHARED);
    EXPECT_TRUE(io->is_vio(pin));
    EXPECT_FALSE(io->is_vio(plain));
    EXPECT_FALSE(io->is_rup_or_rdown_pin(plain));  // no RUP or RDN function: the termination is not read
  }
  // A location with no pad behind it: the failed lookup is an internal error and not a false
  // answer.
  pin->set_location(1, 1 << 30);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->is_vio(pin)), "pad != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->is_rup_or_rdown_pin(nullptr)), "io != NULL && io->is_pin()");
  // The same query without a device fails earlier, on the device check.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->is_vio(plain)), "device != 0");
}

// A pad two hierarchy levels down whose output to a port leaves through the inner
// box's port and then the outer box's.
struct NESTED_PAD {
  // The initialisers depend on this order: the design comes first, the outer box before the inner
  // one, which is created in its child netlist, and the pad last, inside the inner box.
  DESIGN design;
  CDB_ATOM_BLACKBOX* outer = design.box("outer");
  CDB_ATOM_BOUNDARY_PORT* outer_port = design.named(outer->create_output_port(DB_DATA_OUT), "outer_port");
  CDB_ATOM_BLACKBOX* inner = design.box("outer|inner", outer->get_child_netlist());
  CDB_ATOM_BOUNDARY_PORT* inner_port = design.named(inner->create_output_port(DB_DATA_OUT), "outer|inner_port");
  CDB_ATOM_NODE* pad = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "outer|inner|pad", inner->get_child_netlist());
  NESTED_PAD() {
    // Crossing a box takes two steps. Inside, the net ends at the port's inner input terminal;
    // outside, it continues from the box's own output terminal of the same port type. The second
    // line makes that second step for the inner box.
    out(pad, DB_OPORT_PAD_BP_OUT)->insert_fanout(inner_port->get_inside_iterm());
    out(inner, DB_DATA_OUT)->insert_fanout(outer_port->get_inside_iterm());
  }
};

// Follows the pad's output through both boxes. The last port reached supplies the user's name for
// the pin, and a pad without a port falls back to its own name.
TEST(CutAtomIoFrame, OutermostBoundaryPortNamesThePin) {
  NESTED_PAD pin;
  EXPECT_EQ(CUT_ATOM_IO::get_bp_from_io_pad(pin.pad), pin.outer_port);
  EXPECT_EQ(CUT_ATOM_IO::get_user_pin_iname(pin.pad), pin.outer_port->get_instance_name());
  EXPECT_EQ(CUT_ATOM_IO::get_user_pin_name(pin.pad), "outer_port");
  // The way back also works from the inner port, and the direction matters: asked for an input
  // pad, the same port gives null.
  EXPECT_EQ(CUT_ATOM_IO::get_output_pad_from_bp(pin.inner_port), pin.pad);
  EXPECT_EQ(CUT_ATOM_IO::get_input_pad_from_bp(pin.inner_port), nullptr);

  CDB_ATOM_NODE* lone = pin.design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "lone");
  EXPECT_EQ(CUT_ATOM_IO::get_bp_from_io_pad(lone), nullptr);
  EXPECT_EQ(CUT_ATOM_IO::get_user_pin_name(lone), "lone");

  CDB_ATOM_NODE* cell = pin.design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "outer|inner|cell", pin.inner->get_child_netlist());
  // Adds a second destination beside the port. The walk accepts a single fanout, so the pad that
  // resolved above now causes an internal error.
  out(pin.pad, DB_OPORT_PAD_BP_OUT)->insert_fanout(in(cell, DB_DATA_A));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_bp_from_io_pad(pin.pad)),
            "!dst_iterm->get_next_fanout(CDB_TRAVERSE::LOCAL)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_bp_from_io_pad(cell)), "pad->is_io_pad()");
}

// The mirrored direction: the port's inner output terminal drives the pad, and the lookups must
// find each other from both ends.
TEST(CutAtomIoFrame, InputPadOfAnInputPort) {
  DESIGN design;
  CDB_ATOM_BLACKBOX* box = design.box("box");
  CDB_ATOM_BOUNDARY_PORT* port = design.named(box->create_input_port(DB_DATA_IN), "box|port");
  CDB_ATOM_NODE* pad = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "box|pad", box->get_child_netlist());
  port->get_inside_oterm()->insert_fanout(in(pad, DB_IPORT_PAD_BP_IN));
  EXPECT_EQ(CUT_ATOM_IO::get_input_pad_from_bp(port), pad);
  EXPECT_EQ(CUT_ATOM_IO::get_bp_from_io_pad(pad), port);
}

// Looks for the atom connected to an indexed reference clock output.
TEST(CutAtomIoFrame, ReferenceClockTakesTheFirstConnectedIndex) {
  DESIGN design;
  CDB_ATOM_NODE* refclk = design.atom(CDB_ATOM_KESTRAMO_REFCLK_INPUT_ENUM, "refclk");
  CDB_ATOM_NODE* pll = design.atom(CDB_ATOM_KESTRAMO_IOPLL_ENUM, "pll");
  // Indices 0 to 2 exist but lead nowhere, so the search must go on to index 3, where the PLL is
  // connected, and not give up at the first terminal.
  for (unsigned short index = 0; index < 3; ++index) refclk->create_output_term(DB_OPORT_BUF_DATAOUT, index);
  refclk->create_output_term(DB_OPORT_BUF_DATAOUT, 3)->insert_fanout(pll->create_input_term(DB_IPORT_REFCLK));
  EXPECT_EQ(CUT_ATOM_IO::get_ref_clock_atom_up_or_down(refclk, DB_OPORT_BUF_DATAOUT), pll);
  EXPECT_EQ(CUT_ATOM_IO::get_ref_clock_atom_up_or_down(refclk, DB_OPORT_BUF_DATAOUT_BAR), nullptr);
  // Any error text will do here; the point is that an atom of another type is refused.
  EXPECT_NE(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_ref_clock_atom_up_or_down(pll, DB_OPORT_BUF_DATAOUT)), "");
}

// The setting may sit on the register or on its output terminal, and ON at either place is enough:
// an OFF on the other one does not veto it.
TEST(CutAtomIoFrame, FastRegisterOnTheAtomOrItsOutputTerm) {
  struct CASE {
    std::string settings;
    bool fast;
  };
  for (CASE const& c : {CASE{"PRESERVE_REGISTER = ON -to reg\nPRESERVE_REGISTER = OFF -to reg_q\n", true},
                        CASE{"PRESERVE_REGISTER = OFF -to reg\nPRESERVE_REGISTER = ON -to reg_q\n", true},
                        CASE{"PRESERVE_REGISTER = OFF -to reg\n", false}, CASE{"", false}}) {
    SCOPED_TRACE(c.settings);
    DESIGN design(c.settings);
    CDB_ATOM_NODE* reg = design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "reg");
    // The terminal gets a name of its own, which is what the assignments to reg_q match.
    out(reg, DB_COMB_OUT)->set_instance_name(design.name("reg_q"));
    EXPECT_EQ(CUT_ATOM_IO::is_io_or_reg_fast_register_ksf(reg, ACF_VARIABLE_PRESERVE_REGISTER), c.fast);
  }
}

// Reads back the reserved type of a pad, which is NONE until it is written through the interface,
// and refuses atoms that are not pads.
TEST(CutAtomIoFrame, ReservedPinKinds) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* cell = design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  EXPECT_EQ(CUT_ATOM_IO::get_io_reserved_pin_type(pad), CDB_IO_RESERVED_TYPE_NONE);
  ASSERT_TRUE(cga_current_interface()->set_enum_data(pad, CGA_ENUM_IO_RESERVED_TYPE, CDB_IO_RESERVED_TYPE_JTAG));
  EXPECT_EQ(CUT_ATOM_IO::get_io_reserved_pin_type(pad), CDB_IO_RESERVED_TYPE_JTAG);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_reserved_pin_type(cell)),
            "get_io_reserved_pin_type() can only be called on I/O or IO Pad atoms");
}

TEST(CutAtomIoFrame, FirstFanoutOnlyAndDataInputs) {
  DESIGN design;
  CDB_ATOM_NODE* pad = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* ibuf = design.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_NODE* obuf = design.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "obuf");
  CDB_ATOM_OTERM* pad_out = out(pad, DB_OPORT_PAD_DATAOUT);
  pad_out->insert_fanout(in(ibuf, DB_IPORT_IBUF_DATAIN));
  EXPECT_EQ(CUT_ATOM_IO::get_atom_via_atom_oterm(pad, DB_OPORT_PAD_DATAOUT), ibuf);
  EXPECT_EQ(CUT_ATOM_IO::get_atom_via_atom_oterm(ibuf, DB_OPORT_PAD_DATAOUT), nullptr);  // not a port of it
  EXPECT_EQ(CUT_ATOM_IO::get_atom_via_atom_oterm(nullptr, DB_OPORT_PAD_DATAOUT), nullptr);

  out(obuf, DB_OPORT_BUF_DATAOUT)->insert_fanout(in(pad, DB_IPORT_PAD_DATAIN));
  // Has to come before the query below, which refuses atoms that are neither output nor
  // bidirectional, as the input buffer shows.
  pad->set_bit(CDB_ATOM_BITS_OUTPUT);
  // The answer is the data input of the buffer that drives the pad, one atom further back than the
  // pad's own input.
  EXPECT_EQ(CUT_ATOM_IO::get_datain_iterm_of_output_or_bidir_atom(pad),
            in(obuf, DB_IPORT_OBUF_DATAIN));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_datain_iterm_of_output_or_bidir_atom(ibuf)),
            "atom->is_output() || atom->is_bidir()");
  // The cast gives the null a type, so that the overload for input terminals is chosen; null
  // counts as not connected.
  EXPECT_FALSE(cut_is_connected(static_cast<CDB_ATOM_ITERM const*>(nullptr)));
  EXPECT_TRUE(cut_is_connected(pad_out));
}

}  // namespace
