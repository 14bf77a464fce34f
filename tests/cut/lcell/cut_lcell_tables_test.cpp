// Family tables, LUT input numbering, the first predicates and LUT-mask access.
#include <gtest/gtest.h>

#include <string>

#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

using lcell_fixture::CELLS;

namespace {

// Shared by the refusal tests below, since the utilities report an unknown cell type with one
// common text.
constexpr auto k_unsupported_type = "Family not supported in CUT_LCELL_UTIL";

// Support, LUT width and mask width are separate answers: family 37 is supported, yet asking for
// either width is an internal error. Where a mask width exists it is 6, the size of a 64-bit mask,
// even if the cell takes 7 or 8 LUT inputs.
TEST(LcellFamilies, WidthsAndSupportByFamily) {
  struct CASE {
    DEV_FAMILY_ENUM family;
    bool supported;
    unsigned lut_inputs;  // 0: an internal error
    bool has_lutmask_inputs;
    bool fk_id;
  };
  // Builds a family from its bare number for the rows that are not written with an enumerator.
  auto const family = [](int number) { return static_cast<DEV_FAMILY_ENUM>(number); };
  CASE const cases[] = {
      {DEV_FAMILY_OMBRISK10GX, true, 7, true, false}, {DEV_FAMILY_DUSKAVEL, true, 7, true, false},
      {DEV_FAMILY_WYVREL, true, 8, true, false},      {DEV_FAMILY_KESTRAMO_LX, true, 8, true, false},
      {DEV_FAMILY_KESTRAMO, true, 8, true, false},    {DEV_FAMILY_KESTRAMO_GX, true, 8, true, false},
      {DEV_FAMILY_FREYAMO, true, 8, true, false},     {DEV_FAMILY_KESTRAMO_TX, true, 8, true, false},
      {family(37), true, 0, false, false},            {family(38), true, 0, false, true},
      {family(40), true, 0, false, true},             {family(41), true, 0, false, false},
      {family(45), false, 0, false, false},       {family(49), false, 0, false, false},
      {family(50), true, 0, false, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    EXPECT_EQ(CUT_LCELL_UTIL::family_is_supported(c.family), c.supported);
    EXPECT_EQ(CUT_LCELL_UTIL::requires_fk_id(c.family), c.fk_id);
    // Zero is never an expected width here, so it can mark the rows where the call must raise an
    // error.
    if (c.lut_inputs) {
      EXPECT_EQ(CUT_LCELL_UTIL::max_lut_inputs(c.family), c.lut_inputs);
    } else {
      EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::max_lut_inputs(c.family)),
                "Family not supported by CUT_LCELL_UTIL::max_lut_inputs");
    }
    if (c.has_lutmask_inputs) {
      EXPECT_EQ(CUT_LCELL_UTIL::max_lutmask_inputs(c.family), 6u);
    } else {
      EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::max_lutmask_inputs(c.family)), "Unexpected family encountered");
    }
  }
}

// The index of a port is also the bit position of its mask constant: share-in has index 7 and mask
// 128, carry-in index 8 and mask 256. The two must stay in step, because code may build a table
// index from either. Data h has no index and raises the same error as any port missing from the
// lookup.
TEST(LcellInputs, VariableNumbersAndMasks) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    std::uint32_t mask;
    unsigned index;
  };
  CASE const cases[] = {{DB_DATA_A, c_dataa, 0}, {DB_DATA_B, c_datab, 1},     {DB_DATA_C, c_datac, 2},
                        {DB_DATA_D, c_datad, 3}, {DB_DATA_E, c_datae, 4},     {DB_DATA_F, c_dataf, 5},
                        {DB_DATA_G, c_datag, 6}, {DB_SHARE_IN, c_sharein, 7}, {DB_CARRY_IN, c_cin, 8}};
  for (CASE const& c : cases) {
    EXPECT_EQ(CUT_LCELL_UTIL::get_input_index(c.port), c.index) << c.port;
    EXPECT_EQ(c.mask, 1u << c.index) << c.port;
  }
  EXPECT_EQ(c_cin, 256u);
  EXPECT_EQ(c_sharein, 128u);
  // Seven is the count of data a to data g; share-in and carry-in have indices but are not part of
  // it.
  EXPECT_EQ(CUT_LCELL_MAX_LUT_INPUT_PORT_TYPES, 7u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_input_index(DB_DATA_H)), "found");
}

TEST(LcellFkId, LogicCellsAndRegistersHaveNone) {
  CELLS cells;
  int const record = 0;
  // The pointer just has to be non-null to pass the argument check. It points at a plain int, so a
  // lookup that read through it for these atoms would break the test.
  auto const* info = reinterpret_cast<DEV_FK_INFO const*>(&record);  // never read
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* ram = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  EXPECT_EQ(CUT_LCELL_UTIL::get_fk_id_from_atom_properties(info, cells.cell(0), 3), -1);
  EXPECT_EQ(CUT_LCELL_UTIL::get_fk_id_from_atom_properties(info, ff, 0), -1);
  // A RAM atom is an error, while a register gets the answer -1, so the two must not be merged
  // into one "not a logic cell" branch.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_fk_id_from_atom_properties(info, ram, 0)),
            "get_fk_id_from_atom_properties() called for non LCELL atom");
  // With both arguments null the text names the cell, which fixes the order of the two checks: the
  // cell first, then the device record.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_fk_id_from_atom_properties(nullptr, nullptr, 0)), "lcell != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_fk_id_from_atom_properties(nullptr, ff, 0)), "dev_fk_info != 0");
}

// The three answers rest on different terms. Data inputs a to h count as LUT inputs, while
// carry-in and share-in do not. A connected carry-in or a driving carry output puts the cell in a
// chain. Arithmetic mode needs a driving sum or carry output, so a carry-in alone is in a chain
// without being arithmetic.
TEST(LcellPredicates, ChainArithmeticAndInputCount) {
  CELLS cells;
  struct CASE {
    char const* name;
    std::initializer_list<DB_INPUT_PORT_TYPE> driven;
    std::initializer_list<DB_OUTPUT_PORT_TYPE> loaded;
    unsigned lut_inputs;
    bool in_chain;
    bool arithmetic;
  };
  CASE const cases[] = {
      {"data a and carry-in, no loads", {DB_DATA_A, DB_CARRY_IN}, {}, 1, true, false},
      {"sum output driving", {DB_DATA_A, DB_DATA_B}, {DB_SUM_OUT}, 2, false, true},
      {"carry output driving", {DB_DATA_A}, {DB_CARRY_OUT}, 1, true, true},
      {"eight data inputs and share-in", {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F,
                                          DB_DATA_G, DB_DATA_H, DB_SHARE_IN}, {DB_COMB_OUT, DB_SHARE_OUT}, 8, false, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* cell = cells.cell(0);
    cells.drive(cell, c.driven);
    // An output counts for these predicates through what it drives, so the ports under test are
    // given a load.
    for (DB_OUTPUT_PORT_TYPE port : c.loaded) cells.load(cell, port);
    EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(cell), c.lut_inputs);
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(cell), c.in_chain);
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(cell), c.arithmetic);
  }
}

// A term counts when it is connected and its usage is a data input. Of the five terms here, a, b
// and the tied e count; c is open, and d sits on a data port but is used as carry-in. That leaves
// 3.
TEST(LcellPredicates, InputsCountByTheirUse) {
  CELLS cells;
  CDB_ATOM_NODE* cell = cells.cell(0);
  cells.drive(cell, {DB_DATA_A, DB_DATA_B});
  CELLS::input(cell, DB_DATA_C);  // not connected
  cells.drive(cell, DB_DATA_D)->set_usage_as(DB_CARRY_IN);
  CELLS::tie(cell, DB_DATA_E, true);
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(cell), 3u);
  EXPECT_TRUE(CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(cell));
  // A register is a valid argument that gets false or zero, unlike a null pointer, which is an
  // internal error.
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(ff));
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(ff), 0u);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(ff));
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(ff));
}

TEST(LcellPredicates, DependedInputsMustBeConnected) {
  CELLS cells;
  // Data a is 0xAA and data c is 0xF0 in each byte of the mask, so their AND is 0xA0 and the
  // function depends on both inputs.
  std::uint64_t const a_and_c = lcell_fixture::input_mask(0) & lcell_fixture::input_mask(2);
  CDB_ATOM_NODE* half = cells.cell(a_and_c);
  cells.drive(half, DB_DATA_A);
  // The term for data c exists but has no source, so the test tells a connected input from one
  // that is merely present.
  CELLS::input(half, DB_DATA_C);
  CDB_ATOM_NODE* both = cells.cell(a_and_c);
  cells.drive(both, {DB_DATA_A, DB_DATA_C});
  // A constant mask depends on no input, so a cell without any input terms still passes.
  CDB_ATOM_NODE* constant = cells.cell(~std::uint64_t{0});
  EXPECT_FALSE(CUT_LCELL_UTIL::all_lutmask_inputs_connected(half));
  EXPECT_TRUE(CUT_LCELL_UTIL::all_lutmask_inputs_connected(both));
  EXPECT_TRUE(CUT_LCELL_UTIL::all_lutmask_inputs_connected(constant));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::all_lutmask_inputs_connected(nullptr)), "atom != nullptr");
}

TEST(LcellMasks, SettersAndGettersGoThroughTheAtom) {
  CELLS cells;
  CDB_ATOM_NODE* cell = cells.cell(0);
  ASSERT_TRUE(CUT_LCELL_UTIL::set_sum_lutmask(cell, CDB_LUTMASK(6, 0x1234ull), false));
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell), 0x1234ull);
  // Written after the sum mask to show that the later call replaces the earlier value: 0x1234
  // becomes 0xF0F0.
  ASSERT_TRUE(CUT_LCELL_UTIL::set_lutmask(cell, CDB_LUTMASK(6, 0xF0F0ull), true));
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell), 0xF0F0ull);
  // The mask passed as the second argument is zero, yet the atom's own value comes back.
  EXPECT_EQ(CUT_LCELL_UTIL::get_lutmask(cell, CDB_LUTMASK(6, 0)), 0xF0F0ull);
  ASSERT_TRUE(CUT_LCELL_UTIL::set_carry_lutmask(cell, CDB_LUTMASK(5, 0x96969696ull), false));
  // A five-input mask has 32 bits, so 0x96969696 fills it completely and any lost or shifted bit
  // would show.
  EXPECT_EQ(CUT_LCELL_UTIL::get_adder_lutmask(cell, true), 0x96969696ull);
  for (std::string const& text :
       {INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_lutmask(nullptr)),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_lutmask(nullptr, CDB_LUTMASK())),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_adder_lutmask(nullptr, true)),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_share_lutmask(nullptr)),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::set_lutmask(nullptr, CDB_LUTMASK(), false)),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::set_sum_lutmask(nullptr, CDB_LUTMASK(), false)),
        INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::set_carry_lutmask(nullptr, CDB_LUTMASK(), false))}) {
    EXPECT_EQ(text, "node");
  }
}

TEST(LcellMasks, MaskBehindEachOutput) {
  CELLS cells;
  struct CASE {
    CDB_ATOM_TYPE type;
    DB_OUTPUT_PORT_TYPE port;
    unsigned inputs;
  };
  // The input count follows the port: the combinational output uses the whole 64-bit mask (6
  // inputs), sum and carry the 32-bit adder mask (5), and share a 16-bit mask (4).
  CASE const cases[] = {{CDB_ATOM_WYVREL_LCELL_COMB_ENUM, DB_COMB_OUT, 6},
                        {CDB_ATOM_WYVREL_LCELL_COMB_ENUM, DB_SUM_OUT, 5},
                        {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, DB_CARRY_OUT, 5},
                        {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, DB_SHARE_OUT, 4}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.port);
    CDB_ATOM_NODE* cell = cells.cell(0xFEDCBA9876543210ull, c.type);
    ASSERT_TRUE(cell->set_carry_lutmask(CDB_LUTMASK(5, 0x6996ull), false));
    ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0xFEDCBA9876543210ull), false));  // the carry mask wrote F0, F2
    // A load is required, because asking for the mask behind an output without fanout is an
    // internal error.
    cells.load(cell, c.port);
    CDB_LUTMASK const mask = CUT_LCELL_UTIL::get_lutmask_at_oterm(cell->get_output_term_by_type(c.port, 0));
    EXPECT_EQ(mask.get_num_inputs(), c.inputs);
    // The sum, carry and share values are read back from the cell, so the test fixes which getter
    // belongs to which port and not how the cell derives those masks.
    std::uint64_t const expected = c.port == DB_COMB_OUT    ? 0xFEDCBA9876543210ull
                                   : c.port == DB_SHARE_OUT ? cell->get_share_lutmask()
                                                            : cell->get_adder_lutmask(true);
    EXPECT_EQ(mask.get_value(), expected);
  }
}

TEST(LcellMasks, MaskBehindAnOutputRefusesMisuse) {
  CELLS cells;
  CDB_ATOM_NODE* idle = cells.cell(0);
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // The register output is loaded so that the missing-fanout error cannot hide the one about the
  // atom's kind.
  cells.load(ff, DB_REG_OUT);
  CDB_ATOM_NODE* odd = cells.cell(0);
  cells.load(odd);
  // Changes the usage but not the port, so the lookup by DB_COMB_OUT still finds the term and the
  // call has to reject it by its usage.
  odd->get_output_term_by_type(DB_COMB_OUT, 0)->set_usage_as(DB_REG_OUT);
  CDB_ATOM_NODE* other = cells.netlist().create_node(CDB_FERMOLD_LCELL_COMB_ENUM);
  cells.load(other, DB_COMB_OUT);
  auto const at = [](CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) {
    return INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_lutmask_at_oterm(atom->get_output_term_by_type(port, 0)));
  };
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_lutmask_at_oterm(nullptr)),
            "CUT_LCELL_UTIL::get_lutmask_at_oterm(..) was passed a null oterm pointer");
  EXPECT_EQ(at(idle, DB_COMB_OUT),
            "When calling CUT_LCELL_UTIL::get_lutmask_at_oterm(..), it should only be called for oterms with fanout, "
            "due to lutmask mapping issues");
  EXPECT_EQ(at(ff, DB_REG_OUT), "CUT_LCELL_UTIL::get_lutmask_at_oterm(..) called for a non-lcell oterm");
  EXPECT_EQ(at(odd, DB_COMB_OUT), "Unexpected Duskavel Lcell oterm usage encountered in CUT_LCELL_UTIL");
  EXPECT_EQ(at(other, DB_COMB_OUT), k_unsupported_type);
}

TEST(LcellMasks, OtherLogicCellTypesAreRefused) {
  CELLS cells;
  CDB_ATOM_NODE* other = cells.netlist().create_node(CDB_FERMOLD_LCELL_COMB_ENUM);
  // Makes sure the cell does count as a combinational logic cell, so the refusals below come from
  // its type and not from it being some other atom.
  ASSERT_TRUE(other->is_lcell_comb());
  // The wire test needs another type here: it accepts Fermold cells, which the arithmetic, chain
  // and inverter tests refuse.
  CDB_ATOM_NODE* no_wire_test = cells.netlist().create_node(CDB_VELTRONA_LCELL_COMB_ENUM);
  for (std::string const& text : {INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(other)),
                                 INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(other)),
                                 INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_wire_lut_iterm(no_wire_test)),
                                 INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_inverter_lut_iterm(other))}) {
    EXPECT_EQ(text, k_unsupported_type);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(nullptr)),
            "CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(nullptr)),
            "CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(nullptr)),
            "CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_num_lut_inputs(nullptr)),
            "CUT_LCELL_UTIL::get_num_lut_inputs(..) was passed a null atom pointer");
}

}  // namespace
