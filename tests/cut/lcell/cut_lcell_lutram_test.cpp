#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_lcell_util_sys.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "netlist_builder.h"

namespace {

constexpr std::uint64_t ALL = ~std::uint64_t{0};
constexpr std::uint64_t bit(unsigned i) { return std::uint64_t{1} << i; }

// LUT-RAMs of a given address width and content, their clock driven (so their write
// port is in use unless the write enable is tied off) or left open.
class LUTRAMS {
 public:
  CDB_ATOM_NODE* lutram(unsigned width, std::initializer_list<unsigned> set_bits, unsigned size = 0,
                        bool clocked = true) {
    CDB_ATOM_NODE* atom = m_netlist.top()->create_node(CDB_PELLOR_LUTRAM_ENUM);
    KTL_BOOL_VECTOR content(size ? size : 1u << width);
    for (unsigned i : set_bits) content.set(i, true);
    EXPECT_TRUE(cga_current_interface()->set_bitvec_data(atom, CGA_BITVEC_CONTENT, content));
    EXPECT_TRUE(cga_current_interface()->set_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, width));
    if (clocked) m_driver_out->insert_fanout(NETLIST_BUILDER::in(atom, DB_CLOCK0));
    return atom;
  }
  // Ties the write enable (the input after the clock) to a constant.
  static void tie_write_enable(CDB_ATOM_NODE* atom, bool vcc) {
    CDB_ATOM_ITERM* enable = NETLIST_BUILDER::in(atom, DB_IPORT_CLOCK_ENABLE0);
    vcc ? enable->set_vcc() : enable->set_gnd();
  }

 private:
  NETLIST_BUILDER m_netlist;
  CDB_ATOM_NODE* m_driver = m_netlist.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* m_driver_out = NETLIST_BUILDER::out(m_driver, DB_COMB_OUT);
};

TEST(LutramMask, ContentGoesInReverseAddressOrderWithinTheDepthAndIsComplemented) {
  LUTRAMS r;
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(6, {0}), nullptr), 0x7FFFFFFFFFFFFFFFull);
  // Depth 16: bit i at 15-i; with lutram1 absent the upper half is 0 before the complement.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(4, {0, 3}), nullptr), ~(bit(15) | bit(12)));
  // Only lutram1, in the upper half: the lower 32 bits of the result are all ones.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(nullptr, r.lutram(5, {1})), ~bit(32 + 30));
}

TEST(LutramMask, WithoutAWritePortTheUpperHalfExchangesIndexBits2And3) {
  LUTRAMS r;
  // Bit 31 has index bits 2 and 3 both set and stays where it is.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(5, {0}, 0, false), r.lutram(5, {0}, 0, false)),
            ALL & ~bit(31) & ~bit(63));
  // Upper index 27 (content bit 4) moves to 23; the lower half never moves.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(5, {4}, 0, false), r.lutram(5, {4}, 0, false)),
            ~(bit(27) | bit(32 + 23)));
  // With the write port in use nothing moves.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(5, {4}), r.lutram(5, {4})),
            ~(bit(27) | bit(32 + 27)));
}

TEST(LutramMask, WriteModeFollowsTheClockAndTheWriteEnableTie) {
  LUTRAMS r;
  struct CASE {
    char const* what;
    int enable_tie;  // -1 open, 0 GND, 1 VCC
    bool write_mode;
  } const cases[] = {{"enable open", -1, true}, {"enable tied to VCC", 1, true}, {"enable tied to GND", 0, false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    CDB_ATOM_NODE* atom = r.lutram(5, {4}, 0, true);
    if (c.enable_tie >= 0) LUTRAMS::tie_write_enable(atom, c.enable_tie == 1);
    // Content bit 4 of lutram1 is upper index 27, which moves to 23 without a write port.
    std::uint64_t const upper = c.write_mode ? bit(32 + 27) : bit(32 + 23);
    EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(nullptr, atom), ~upper);
  }
}

TEST(LutramMask, InitialisedAsOneOnlyFileContentClearsBits) {
  LUTRAMS r;
  CFG_TEST_VALUE const as_one("MLAB_CONTENT_INITIALIZE_AS_ONE", "on");
  CDB_ATOM_NODE* no_file = r.lutram(6, {0});
  ASSERT_TRUE(cga_current_interface()->set_string_data(no_file, CGA_STRING_INIT_FILE, "NONE"));
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(no_file, nullptr), 0u);
  // From a file, clear content bit i clears mask bit 63-i before the complement.
  CDB_ATOM_NODE* from_file = r.lutram(6, {1});
  ASSERT_TRUE(cga_current_interface()->set_string_data(from_file, CGA_STRING_INIT_FILE, "ram.mif"));
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(from_file, nullptr), ~bit(62));
}

TEST(LutramMask, MisuseIsAnInternalError) {
  LUTRAMS r;
  CDB_ATOM_NODE* deep = r.lutram(6, {});
  CDB_ATOM_NODE* shallow = r.lutram(5, {});
  struct CASE {
    CDB_ATOM_NODE* lutram0;
    CDB_ATOM_NODE* lutram1;
    char const* error;
  } const cases[] = {
      {nullptr, nullptr, "lutram0 || lutram1"},
      {deep, shallow, "lutram_mode_0 == LUTRAM_32"},
      {nullptr, deep, "lutram1 cannot be in 64-deep mode"},
      {r.lutram(7, {}, 64), nullptr, "don't know how to handle address width for LUTRAM atom"},
      {nullptr, r.lutram(5, {}, 33), "size <= static_cast<unsigned int>(lutram_mode ? 0x40 : 0x20)"},
      // A set bit beyond the depth has no place in the mask.
      {r.lutram(3, {8}, 16), nullptr, "aligned_size >= i+1"},
      {shallow, r.lutram(5, {}, 0, false), "uses_write_port_lutram0 == uses_write_port_lutram1"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(c.lutram0, c.lutram1)), c.error);
  }
  // Clear bits beyond the depth are ignored.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutram_assembler_lutmask(r.lutram(3, {0}, 16), nullptr), ~bit(7));
}

TEST(LutramCounts, LutramsNeedOneCellAndLutRegistersTwo) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pellor = n.top()->create_node(CDB_PELLOR_LUTRAM_ENUM);
  CDB_ATOM_NODE* pgx = n.top()->create_node(CDB_PGX_LUTRAM_ENUM);
  CDB_ATOM_NODE* plain = n.top()->create_node(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  CDB_ATOM_NODE* ff = n.top()->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(pellor), 1u);
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(pgx), 1u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(plain)),
            "(atom->get_wysiwyg_type() == CDB_PELLOR_LUTRAM_ENUM) || (atom->get_wysiwyg_type() == CDB_PGX_LUTRAM_ENUM)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(ff)), "atom->is_lutram()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutram(nullptr)), "atom");
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutreg(ff), 2u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_num_lcell_combs_needed_for_lutreg(pellor)), "atom->is_ff()");
}

// The platform's store, except that the pair-exclusion parameter reads true for one atom.
class EXCLUDING_STORE : public DELEGATING_STORE {
 public:
  explicit EXCLUDING_STORE(CDB_ATOM_NODE const* excluded) : m_excluded(excluded) {}
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    if (atom != m_excluded || id != CGA_BOOL_SLM_PAIR_EXCLUDED) return base().get_bool_data(atom, id, value);
    *value = true;
    return true;
  }

 private:
  CDB_ATOM_NODE const* m_excluded;
};

// Wyvrel cells with data inputs a, b, ... driven, the first `inputs` of them.
class SLM_CELLS {
 public:
  CDB_ATOM_NODE* cell(unsigned inputs) {
    CDB_ATOM_NODE* atom = m_netlist.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    for (unsigned k = 0; k < inputs; ++k) {
      m_source_out->insert_fanout(NETLIST_BUILDER::in(atom, static_cast<DB_INPUT_PORT_TYPE>(DB_DATA_A + k)));
    }
    return atom;
  }

 private:
  NETLIST_BUILDER m_netlist;
  CDB_ATOM_OTERM* m_source_out =
      NETLIST_BUILDER::out(m_netlist.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_COMB_OUT);
};

TEST(SlmPair, PlainPairsNeedMoreThanNineInputs) {
  SLM_CELLS c;
  EXPECT_TRUE(CUT_LCELL_UTIL::is_slm_atoms_pair(c.cell(5), c.cell(5), cga_current_interface(), false));
  EXPECT_FALSE(CUT_LCELL_UTIL::is_slm_atoms_pair(c.cell(5), c.cell(4), cga_current_interface(), false));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::is_slm_atoms_pair(nullptr, c.cell(1), nullptr, false)), "alpha");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::is_slm_atoms_pair(c.cell(1), nullptr, nullptr, false)), "beta");
}

TEST(SlmPair, ExtendedPairsNeedDataEOrFAndNeitherExcluded) {
  SLM_CELLS c;
  CDB_ATOM_NODE* uses_e = c.cell(5);
  CDB_ATOM_NODE* small = c.cell(2);
  EXPECT_TRUE(CUT_LCELL_UTIL::is_slm_atoms_pair(small, uses_e, cga_current_interface(), true));
  EXPECT_FALSE(CUT_LCELL_UTIL::is_slm_atoms_pair(small, c.cell(4), cga_current_interface(), true));
  EXCLUDING_STORE excluding(small);
  EXPECT_FALSE(CUT_LCELL_UTIL::is_slm_atoms_pair(small, uses_e, &excluding, true));
  EXPECT_TRUE(CUT_LCELL_UTIL::is_slm_atoms_pair(c.cell(1), uses_e, &excluding, true));
}

}  // namespace
