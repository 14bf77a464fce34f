// The report utility's object, its timing text, the atom predicates of the logic
// accounting, the location keys and the names of atoms and their places.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_store.h"
#include "cmp/cmp_facade.h"
#include "current_device.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_part_manager.h"
#include "dloc/dloc_translator.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "test_compilation.h"
#include "wys/wys_catalogue.h"

namespace {

// Exercises the static helpers of CUT_RPT_UTILITY, and its constructor's checks, on small netlists
// built in memory. INTERNAL_ERROR_TEXT gives the text of the check that failed, or an empty string
// when none did, so the expected texts must match the checked conditions character for character.
// The timing text, the current device and the location strings are shared beyond a single test, so
// tests that change them mostly put them back or clear them through a local object's destructor.
// The LUT tests get their atoms from the LUTS fixture, while the naming tests place atoms on the
// current device and compare the text returned for each place.
TEST(CutRptUtilityObject, NeedsAFacadeAndTheDesignsChipEntry) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY{nullptr}), "m_facade != NULL");
  CMP_FACADE before_load("/nonexistent/chip", "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY{&before_load}), "") << "no design yet";
  TEST_COMPILATION compilation(DEV_FAMILY_WYVREL);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY{&compilation.facade()}), "");
  HDB_NAMESPACE* loaded = compilation.facade().get_design_namespace();
  HDB_NAMESPACE unloaded("not loaded");
  // Swaps in a namespace without a chip entry. The loaded one has to go back before the test ends,
  // because `unloaded` is declared after `compilation` and is destroyed first, which would leave
  // the facade pointing at a dead object.
  compilation.facade().set_revision_namespace(&unloaded, false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY{&compilation.facade()}),
            "db_entries != NULL && db_entries->get_chip_db_entry() != NULL");
  compilation.facade().set_revision_namespace(loaded, false);
}

// The text is static, so the first expectation holds only while nothing in the process has set it.
// The old pointer is saved and set again at the end for the sake of other tests.
TEST(CutRptUtilityObject, MeetTimingRequirementsIsNotApplicableUntilSet) {
  EXPECT_STREQ(CUT_RPT_UTILITY::get_meet_timing_requirements(), "N/A");
  char const* const before = CUT_RPT_UTILITY::get_meet_timing_requirements();
  CUT_RPT_UTILITY::set_meet_timing_requirements("Yes");
  EXPECT_STREQ(CUT_RPT_UTILITY::get_meet_timing_requirements(), "Yes");
  // Setting null raises nothing at this point; the error comes from the next read.
  CUT_RPT_UTILITY::set_meet_timing_requirements(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_meet_timing_requirements()), "cut_meet_timing_requirements != 0");
  CUT_RPT_UTILITY::set_meet_timing_requirements(before);
}

// The key packs x, y and sub as ((x << 12) | y) << 8 | sub, leaving 12 bits for y and 8 for sub.
// For (3, 5, 2) that is 3 * 1048576 + 5 * 256 + 2 = 3147010. The third case fills both lower
// fields and gives 2147483647, the largest signed 32-bit value; the fourth goes past it.
TEST(CutRptLocationKeys, APlaceIsOneNumberAndItsText) {
  struct CASE {
    int x, y, sub;
    unsigned long long key;
  } const cases[] = {
      {3, 5, 2, 3147010ull},
      {0, 0, 0, 0ull},
      {2047, 4095, 255, (((2047ull << 12) | 4095) << 8) | 255},
      {3000, 7, 1, (((3000ull << 12) | 7) << 8) | 1},  // beyond the 32-bit text form of old
  };
  for (CASE const& c : cases) {
    // x is widened before the call so that the shift is done in 64 bits.
    EXPECT_EQ(CUT_RPT_UTILITY::cut_create_key_int_from_location(static_cast<unsigned long long>(c.x), c.y, c.sub),
              c.key);
    std::string text;
    CUT_RPT_UTILITY::cut_create_key_string_from_location(c.x, c.y, c.sub, text);
    EXPECT_EQ(text, std::to_string(c.key));
    // Starting from -1 makes an output that was never written show up even for the place (0, 0,
    // 0).
    int x = -1, y = -1, sub = -1;
    CUT_RPT_UTILITY::cut_get_location_from_key_string(text, x, y, sub);
    EXPECT_EQ(x, c.x) << text;
    EXPECT_EQ(y, c.y) << text;
    EXPECT_EQ(sub, c.sub) << text;
  }
  std::string wide, narrow;
  // 2048 is bit 11 of x. If the key kept only 11 bits of x, 2051 would fold onto 3 and both places
  // would share the text 3147010.
  CUT_RPT_UTILITY::cut_create_key_string_from_location(2048 + 3, 5, 2, wide);
  CUT_RPT_UTILITY::cut_create_key_string_from_location(3, 5, 2, narrow);
  EXPECT_NE(wide, narrow) << "keys of an x of 2048 or more stay apart";
}

// LUTs of a six-input mask whose data a input is driven and whose output has a load.
class LUTS {
 public:
  // Works on the atom passed in, or on a new one in the top when none is given. Data a comes from
  // the shared source and the output feeds a fresh LUT, so each call adds a load atom to the
  // netlist as well.
  CDB_ATOM_NODE* lut(std::uint64_t mask, CDB_ATOM_NODE* atom = nullptr) {
    if (!atom) atom = m_n.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    EXPECT_TRUE(atom->set_lutmask(CDB_LUTMASK(6, mask), false));
    NETLIST_BUILDER::connect(m_source, NETLIST_BUILDER::in(atom, DB_DATA_A));
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(atom, DB_COMB_OUT),
                             NETLIST_BUILDER::in(m_n.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_DATA_A));
    return atom;
  }
  // The mask of input 0 alone makes the output follow data a; its complement in inverter() makes
  // the output the opposite of data a.
  CDB_ATOM_NODE* wire() { return lut(CDB_LUTMASK::imask(6, 0).get_value()); }
  CDB_ATOM_NODE* inverter() { return lut(~CDB_LUTMASK::imask(6, 0).get_value()); }
  // A LUT of a type that also allows atom bit 55.
  CDB_ATOM_NODE* with_bit_55(bool inverting) {
    // Built once, on the first call, from the type of an ordinary LUT. Being static, it outlives
    // the fixture that made it, and later calls from other fixtures reuse it.
    static WYS_ATOM_TYPE_INFO const info = [this] {
      WYS_ATOM_TYPE_INFO type = m_n.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->get_type_info();
      type.enum_name = "LCELL comb with bit 55 (test)";
      type.word = "lcell_comb_bit_55";
      type.legal_bits |= std::uint64_t{1} << CDB_ATOM_BITS_55;
      return type;
    }();
    // create_node() takes a type enum, so an atom of this altered type is made by the store and
    // then added to the top by hand.
    CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(info);
    m_n.top()->add_node(atom);
    std::uint64_t const a = CDB_LUTMASK::imask(6, 0).get_value();
    return lut(inverting ? ~a : a, atom);
  }
  NETLIST_BUILDER& n() { return m_n; }

 private:
  // Must stay declared before m_source, whose initializer creates a node in this netlist.
  NETLIST_BUILDER m_n;
  CDB_ATOM_OTERM* m_source = NETLIST_BUILDER::out(m_n.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_COMB_OUT);
};

// An inverter counts as a wire when the caller asks for it or when the router-created bit is set.
// Bit 55 overrules both the wire mask and the caller's flag, but only when it is set: a type that
// merely allows it changes nothing.
TEST(CutRptAtomPredicates, WireLutsAndInvertersCountedAsWires) {
  LUTS luts;
  CDB_ATOM_NODE* wire = luts.wire();
  CDB_ATOM_NODE* inverter = luts.inverter();
  CDB_ATOM_NODE* router_inverter = luts.inverter();
  router_inverter->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  CDB_ATOM_NODE* marked_wire = luts.with_bit_55(false);
  marked_wire->set_bit(CDB_ATOM_BITS_55);
  CDB_ATOM_NODE* marked_inverter = luts.with_bit_55(true);
  marked_inverter->set_bit(CDB_ATOM_BITS_55);
  CDB_ATOM_NODE* unmarked_wire = luts.with_bit_55(false);
  // Paired with the lenient flag in the table, to show that an atom that is no LUT is refused even
  // then.
  CDB_ATOM_NODE* ff = luts.n().top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  struct CASE {
    char const* name;
    CDB_ATOM_NODE* atom;
    bool invertors_are_wires;
    bool expected;
  } const cases[] = {
      {"wire", wire, false, true},
      {"inverter", inverter, false, false},
      {"inverter, inverters are wires", inverter, true, true},
      {"inverter with bit 50", router_inverter, false, true},
      {"wire with bit 55", marked_wire, false, false},
      {"inverter with bit 55, inverters are wires", marked_inverter, true, false},
      {"wire of a type allowing bit 55, unset", unmarked_wire, false, true},
      {"no LUT", ff, true, false},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_a_wire_lut(c.atom, c.invertors_are_wires), c.expected) << c.name;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::atom_is_a_wire_lut(nullptr, true)), "atom != 0");
}

// Logic cell and HLE kinds both count as LAB registers, the LUT kind only as a LUT register, and
// kind 0 as neither. A LUT atom gets a plain false from both predicates, whereas a null atom is an
// internal error.
TEST(CutRptAtomPredicates, LabAndLutRegistersByRegisterKind) {
  NETLIST_BUILDER n;
  struct CASE {
    int kind;
    bool lab;
    bool lut;
  } const cases[] = {
      {CDB_REGISTER_KIND_LOGIC_CELL, true, false},
      {CDB_REGISTER_KIND_HLE, true, false},
      {CDB_REGISTER_KIND_LUT, false, true},
      {0, false, false},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* ff = n.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
    ff->set_register_kind(c.kind);
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_lab_ff(ff), c.lab) << c.kind;
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_lut_ff(ff), c.lut) << c.kind;
  }
  CDB_ATOM_NODE* lut = n.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_FALSE(CUT_RPT_UTILITY::atom_is_lab_ff(lut));
  EXPECT_FALSE(CUT_RPT_UTILITY::atom_is_lut_ff(lut));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::atom_is_lab_ff(nullptr)), "atom != NULL");
}

TEST(CutRptAtomPredicates, DataInputsAndArithmeticOfLuts) {
  LUTS luts;
  CDB_ATOM_NODE* wire = luts.wire();
  // The fixture has already driven data a, so driving data b brings the count to 2.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(luts.n().top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_COMB_OUT),
                           NETLIST_BUILDER::in(wire, DB_DATA_B));
  EXPECT_EQ(CUT_RPT_UTILITY::count_num_data_inputs(wire), 2);
  EXPECT_FALSE(CUT_RPT_UTILITY::atom_is_arithmetic(wire));
  CDB_ATOM_NODE* carry = luts.wire();
  // The mask is still that of a wire; the connected carry input is what makes the LUT arithmetic.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(luts.n().top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_CARRY_OUT),
                           NETLIST_BUILDER::in(carry, DB_CARRY_IN));
  EXPECT_TRUE(CUT_RPT_UTILITY::atom_is_arithmetic(carry));

  // A RAM passes the null check and fails the type check. The two texts differ because counting
  // inputs also accepts logic modules, while the arithmetic test takes only LUTs.
  CDB_ATOM_NODE* ram = luts.n().top()->create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::count_num_data_inputs(ram)),
            "atom->is_lcell_comb() || atom->is_logic_module()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::atom_is_arithmetic(ram)), "atom->is_lcell_comb()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::count_num_data_inputs(nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::atom_is_arithmetic(nullptr)), "atom != 0");
}

TEST(CutRptAtomNames, AnAtomIsNamedByItsPrimaryOutput) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ff = n.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  // The name goes on the output terminal and not on the node, since that is where both lookups
  // read it.
  NETLIST_BUILDER::out(ff, DB_REG_OUT)->set_instance_name(n.names().create_path("core|alu|r"));
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_name(ff), "core|alu|r");
  EXPECT_EQ(CUT_RPT_UTILITY::get_pin_iname(ff), n.names().create_path("core|alu|r"));
  // No output is set up or named on this register, so the lookup stops at its check of the
  // terminal instead of returning an empty name.
  CDB_ATOM_NODE* bare = n.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_atom_name(bare)), "oterm");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_pin_iname(bare)), "oterm");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_atom_name(nullptr)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_pin_iname(nullptr)), "atom != nullptr");
}

// The first general-purpose pad of the current device that is bonded (pad bool 0).
int bonded_pad() {
  DEV_PAD_INFO const& pads = *DMGR_UTILITY::get_current_device()->get_pad_info();
  for (int id = 0; id < pads.get_pad_count(); ++id) {
    DEV_PAD const& pad = *pads.get_pad(id);
    // Asks whether the pad has the item before reading it, so an item the pad lacks counts as not
    // set.
    auto const is_set = [&](int item) { return pad.is_valid_bool_enum(item) && pad.get_bool_data(item); };
    if (is_set(DEV_PAD_BOOL_IS_BONDED) && is_set(DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO)) return id;
  }
  // No pad qualifies; the caller has to check for this before using the id.
  return -1;
}

// Clears the planted location strings when the scope ends, including when a failed ASSERT leaves
// the test early.
struct LOCATION_TEXTS {
  ~LOCATION_TEXTS() { DLOC_TRANSLATOR::clear_location_strings(); }
};

TEST(CutRptAtomNames, PinsAreNamedByTheirPadsLocation) {
  CURRENT_DEVICE const current;
  // Declared after `current`, so it is destroyed first and the strings are cleared while `current`
  // still exists.
  LOCATION_TEXTS const forget;
  DEV_PART_ENUM const part = current.device().get_basic_info()->get_part_enum();
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pin = n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  int const pad = bonded_pad();
  ASSERT_GE(pad, 0);
  pin->set_location(DEV_ELEMENT_IO_PAD, pad);

  std::string placed;
  // The expected text is taken from the translator, which keeps the test free of names tied to one
  // device.
  ASSERT_TRUE(dloc_get_translator(part).get_location_string(DEV_ELEMENT_IO_PAD, pad, &placed, 0, 0));
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, false, false), DEV_PART_MANAGER::get_pad_pin_name(part, pad))
      << "a pad's own text names its bonded pin";
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, true, false), placed) << "pins by location";

  struct CASE {
    char const* text;
    char const* name;
  } const cases[] = {
      {"IOPAD_X1Y2", "X1Y2"},
      {"iopad_X1Y2", "X1Y2"},
      {"IoPaD-X1Y2", "X1Y2"},
      {"IOPAD", ""},
      {"IOC_X0_Y3_N2", nullptr},  // the I/O site's name
      {"ioc_X0_Y3_N2", nullptr},
  };
  for (CASE const& c : cases) {
    DLOC_TRANSLATOR::set_location_string(part, DEV_ELEMENT_IO_PAD, pad, c.text);
    std::string const expected = c.name ? std::string(c.name) : dloc_extract_ioc_name_from_location_string(c.text);
    EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, false, false), expected) << c.text;
  }

  // Comes last because the cases above need a bonded pad. The pin keeps its location and the pad
  // its text, yet the name becomes "Unassigned".
  DMGR_UTILITY::get_current_device()->get_pad_info()->pads()[pad].set_bool_data(DEV_PAD_BOOL_IS_BONDED,
                                                                                 false);
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, false, false), "Unassigned");
}

TEST(CutRptAtomNames, RamsByUniqueLocationAndOtherAtomsByTheirPlace) {
  CURRENT_DEVICE const current;
  LOCATION_TEXTS const forget;
  DEV_DEVICE const& device = current.device();
  DEV_PART_ENUM const part = device.get_basic_info()->get_part_enum();
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_WYVREL_RAM_ENUM, "ram");
  ram->set_location(DEV_ELEMENT_PER_PORT_EAB, 1);
  // Maps per-port place 1 to the id of the RAM's unique location, which must exist for the test to
  // mean anything.
  unsigned const uid = device.get_die_info()->get_related_location(1, DEV_RELATED_LOCATION_RAM_UID);
  ASSERT_NE(uid, DEV_ILLEGAL_GLOBAL_ID);
  // Different texts are planted at the unique place and at the per-port place, so the result shows
  // which of them was looked up; the last argument makes the choice.
  DLOC_TRANSLATOR::set_location_string(part, DEV_ELEMENT_MEDIUM_EAB, static_cast<int>(uid), "M10K_UNIQUE");
  DLOC_TRANSLATOR::set_location_string(part, DEV_ELEMENT_PER_PORT_EAB, 1, "PER_PORT_1");
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(ram, false, true), "M10K_UNIQUE");
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(ram, false, false), "PER_PORT_1");
  // An index of -1 stands for no place, and it gives "Unassigned" even when the unique location is
  // asked for.
  ram->set_location(DEV_ELEMENT_PER_PORT_EAB, -1);
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(ram, false, true), "Unassigned") << "an unplaced RAM";

  CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
  ff->set_location(DEV_ELEMENT_LAB, 0);
  std::string lab;
  ASSERT_TRUE(dloc_get_translator(part).get_location_string(DEV_ELEMENT_LAB, 0, &lab, 0, 0));
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(ff, false, false), lab);
  ff->unplace();
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(ff, false, false), "Unassigned");
}

TEST(CutRptAtomNames, EveryPlaceIsUnassignedWithoutADevice) {
  // The pin below still gets pad 0 as its place, so "Unassigned" results from the absent device
  // and not from an unplaced atom, whichever way pins are to be named.
  DMGR_UTILITY::destroy_device();
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pin = n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  pin->set_location(DEV_ELEMENT_IO_PAD, 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, false, true), "Unassigned");
  EXPECT_EQ(CUT_RPT_UTILITY::get_atom_location_name(pin, true, true), "Unassigned");
}

}  // namespace
