// Numbers the rest of the system relies on, each with the name or role the catalogue
// must give it. A row of the catalogue that drifts from one of these fails here first.
// This table is the one place outside the catalogue that spells catalogue numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_kind.h"
#include "dsym/dsym.h"
#include "ksym/ksym.h"
#include "wys/dbs_translator.h"
#include "wys/wys_catalogue.h"

namespace {

// The same number means different things in different tables: 41 is DB_IPORT_CLOCK_ENABLE0 as an
// input port, DB_PORT_A_DATA_OUT as an output port and CDB_ATOM_BITS_VIRTUAL_IO as an atom bit.
// The enumerator says which enumeration name_in_catalogue casts to, so a new one needs its own
// case there.
enum class TABLE { INPUT_PORT, OUTPUT_PORT, BASIC_TYPE, ATOM_TYPE, WYSIWYG_TYPE, ATOM_BIT, NAMESPACE };

// One number and the exact text the catalogue must print for it. In the table below the name
// points to a string literal, which lives as long as the program, so a pair owns nothing and can
// be copied freely.
struct NAMED_PAIR {
  TABLE table;
  int number;
  char const* name;
};

// Rows are checked one by one, so their order carries no meaning and a repeated row is merely
// checked twice. A row needs the catalogue's own name and not an alias: port 6 prints as
// DB_IPORT_CLEAR, and DB_CLEAR would fail although it has the same number. WYSIWYG types print as
// their lower-case word, such as wyvrel_lcell_comb for 45. A name like DB_IPORT_3207 still proves
// that the number has a row, since a number without one prints as bare digits.
std::vector<NAMED_PAIR> const l_named_pairs = {
    {TABLE::INPUT_PORT, 2, "DB_CARRY_IN"},
    {TABLE::INPUT_PORT, 6, "DB_IPORT_CLEAR"},
    {TABLE::INPUT_PORT, 7, "DB_CLOCK"},
    {TABLE::INPUT_PORT, 11, "DB_NDATA"},
    {TABLE::INPUT_PORT, 12, "DB_DATA_A"},
    {TABLE::INPUT_PORT, 18, "DB_DATA_G"},
    {TABLE::INPUT_PORT, 20, "DB_DATA_IN"},
    {TABLE::INPUT_PORT, 22, "DB_OUTPUT_ENABLE"},
    {TABLE::INPUT_PORT, 30, "DB_IPORT_SCLR"},
    {TABLE::INPUT_PORT, 35, "DB_CLOCK0"},
    {TABLE::INPUT_PORT, 41, "DB_IPORT_CLOCK_ENABLE0"},
    {TABLE::INPUT_PORT, 42, "DB_IPORT_CLOCK_ENABLE1"},
    {TABLE::INPUT_PORT, 43, "DB_IPORT_CLOCK_ENABLE2"},
    {TABLE::INPUT_PORT, 44, "DB_IPORT_CLOCK_ENABLE3"},
    {TABLE::INPUT_PORT, 110, "DB_IPORT_PORT_B_ADDRESS"},
    {TABLE::INPUT_PORT, 273, "DB_SHARE_IN"},
    {TABLE::INPUT_PORT, 3687, "DB_IPORT_LOGIC_MODULE_3687"},
    {TABLE::INPUT_PORT, 3697, "DB_IPORT_LOGIC_MODULE_3697"},
    // Transceiver ports.
    {TABLE::INPUT_PORT, 242, "DB_IPORT_QUAD_PLL_RESET"},
    {TABLE::INPUT_PORT, 243, "DB_IPORT_QUAD_PLL_ENABLE"},
    {TABLE::INPUT_PORT, 460, "DB_IPORT_RECONFIG_FROMGXB0"},
    {TABLE::INPUT_PORT, 461, "DB_IPORT_RECONFIG_FROMGXB2"},
    {TABLE::INPUT_PORT, 462, "DB_IPORT_PCLKIN"},
    {TABLE::INPUT_PORT, 468, "DB_IPORT_CMU_CLOCK_IN"},
    {TABLE::INPUT_PORT, 539, "DB_IPORT_RECONFIG_FROMGXB1"},
    // The DSP blocks' ports.
    {TABLE::INPUT_PORT, 244, "DB_IPORT_SCANIN"},
    {TABLE::INPUT_PORT, 408, "DB_IPORT_AX"},
    {TABLE::INPUT_PORT, 409, "DB_IPORT_AY"},
    {TABLE::INPUT_PORT, 410, "DB_IPORT_BX"},
    {TABLE::INPUT_PORT, 411, "DB_IPORT_BY"},
    {TABLE::INPUT_PORT, 412, "DB_IPORT_CX"},
    {TABLE::INPUT_PORT, 413, "DB_IPORT_CY"},
    {TABLE::INPUT_PORT, 414, "DB_IPORT_DX"},
    {TABLE::INPUT_PORT, 415, "DB_IPORT_DY"},
    {TABLE::INPUT_PORT, 416, "DB_IPORT_EX"},
    {TABLE::INPUT_PORT, 417, "DB_IPORT_EY"},
    {TABLE::INPUT_PORT, 418, "DB_IPORT_FX"},
    {TABLE::INPUT_PORT, 419, "DB_IPORT_FY"},
    {TABLE::INPUT_PORT, 184, "DB_IPORT_PLL_SCAN_RECONFIG"},
    {TABLE::INPUT_PORT, 548, "DB_IPORT_PLL_PHASE_RECONFIG"},
    {TABLE::INPUT_PORT, 549, "DB_IPORT_PLL_SCAN_DATA"},
    {TABLE::INPUT_PORT, 550, "DB_IPORT_PLL_SCAN_ENABLE"},
    {TABLE::INPUT_PORT, 551, "DB_IPORT_CHAININ"},
    {TABLE::INPUT_PORT, 3051, "DB_IPORT_AZ"},
    {TABLE::INPUT_PORT, 3052, "DB_IPORT_MODE_SWITCH"},
    {TABLE::INPUT_PORT, 3053, "DB_IPORT_COEFSELA"},
    {TABLE::INPUT_PORT, 3055, "DB_IPORT_NEGATE"},
    {TABLE::INPUT_PORT, 3056, "DB_IPORT_COEFSELB"},
    {TABLE::INPUT_PORT, 3204, "DB_IPORT_LOADCONST"},
    {TABLE::INPUT_PORT, 3205, "DB_IPORT_ACCUMULATE"},
    {TABLE::INPUT_PORT, 3206, "DB_IPORT_SUB"},
    {TABLE::INPUT_PORT, 3207, "DB_IPORT_3207"},
    {TABLE::INPUT_PORT, 3372, "DB_IPORT_BZ"},
    {TABLE::INPUT_PORT, 3374, "DB_IPORT_ALL_PORTS"},
    {TABLE::INPUT_PORT, 3612, "DB_IPORT_DFXLFSRENA"},
    {TABLE::INPUT_PORT, 3613, "DB_IPORT_DFXMISRENA"},
    {TABLE::INPUT_PORT, 3677, "DB_IPORT_FP32_ADDER_A"},
    {TABLE::INPUT_PORT, 3678, "DB_IPORT_FP32_ADDER_B"},
    {TABLE::INPUT_PORT, 3679, "DB_IPORT_FP32_MULT_A"},
    {TABLE::INPUT_PORT, 3680, "DB_IPORT_FP32_MULT_B"},
    {TABLE::INPUT_PORT, 3681, "DB_IPORT_FP16_MULT_TOP_A"},
    {TABLE::INPUT_PORT, 3682, "DB_IPORT_FP16_MULT_TOP_B"},
    {TABLE::INPUT_PORT, 3683, "DB_IPORT_FP16_MULT_BOT_A"},
    {TABLE::INPUT_PORT, 3684, "DB_IPORT_FP16_MULT_BOT_B"},
    {TABLE::INPUT_PORT, 3685, "DB_IPORT_DISABLE_SCANIN"},
    {TABLE::INPUT_PORT, 3686, "DB_IPORT_DISABLE_CHAINOUT"},
    {TABLE::INPUT_PORT, 14758, "DB_IPORT_CASCADE_DATA_IN"},
    {TABLE::INPUT_PORT, 14759, "DB_IPORT_CASCADE_WEIGHT_IN"},
    {TABLE::INPUT_PORT, 14761, "DB_IPORT_FEED_SEL"},
    {TABLE::INPUT_PORT, 14762, "DB_IPORT_LOAD_BB_ONE"},
    {TABLE::INPUT_PORT, 14763, "DB_IPORT_LOAD_BB_TWO"},
    {TABLE::INPUT_PORT, 14764, "DB_IPORT_LOAD_BUF_SEL"},
    {TABLE::INPUT_PORT, 14765, "DB_IPORT_SHARED_EXPONENT"},
    {TABLE::OUTPUT_PORT, 0, "DB_CARRY_OUT"},
    {TABLE::OUTPUT_PORT, 3, "DB_DATA_OUT"},
    {TABLE::OUTPUT_PORT, 8, "DB_SUM_OUT"},
    {TABLE::OUTPUT_PORT, 9, "DB_COMB_OUT"},
    {TABLE::OUTPUT_PORT, 10, "DB_REG_OUT"},
    {TABLE::OUTPUT_PORT, 13, "DB_OPORT_LOCKED"},
    {TABLE::OUTPUT_PORT, 16, "DB_OPORT_16"},
    {TABLE::OUTPUT_PORT, 41, "DB_PORT_A_DATA_OUT"},
    {TABLE::OUTPUT_PORT, 42, "DB_PORT_B_DATA_OUT"},
    {TABLE::OUTPUT_PORT, 111, "DB_OPORT_PLL_CLKBAD"},
    {TABLE::OUTPUT_PORT, 112, "DB_OPORT_PLL_ENABLE0"},
    {TABLE::OUTPUT_PORT, 113, "DB_OPORT_PLL_ENABLE1"},
    {TABLE::OUTPUT_PORT, 354, "DB_OPORT_PLL_SCLKOUT"},
    {TABLE::OUTPUT_PORT, 490, "DB_OPORT_PLL_FEEDBACK_OUT"},
    {TABLE::OUTPUT_PORT, 4151, "DB_OPORT_PLL_DPA_CLOCK"},
    {TABLE::OUTPUT_PORT, 256, "DB_SHARE_OUT"},
    {TABLE::OUTPUT_PORT, 227, "DB_OPORT_SCANOUT"},
    {TABLE::OUTPUT_PORT, 367, "DB_OPORT_RESULTA"},
    {TABLE::OUTPUT_PORT, 368, "DB_OPORT_RESULTB"},
    {TABLE::OUTPUT_PORT, 400, "DB_OPORT_PCLKOUT"},
    {TABLE::OUTPUT_PORT, 402, "DB_OPORT_CMU_CLOCK_DIVIDER_OUT"},
    {TABLE::OUTPUT_PORT, 809, "DB_OPORT_CHAINOUT"},
    {TABLE::OUTPUT_PORT, 4797, "DB_OPORT_INVALID"},
    {TABLE::OUTPUT_PORT, 4798, "DB_OPORT_OVERFLOW"},
    {TABLE::OUTPUT_PORT, 4799, "DB_OPORT_UNDERFLOW"},
    {TABLE::OUTPUT_PORT, 4800, "DB_OPORT_INEXACT"},
    {TABLE::OUTPUT_PORT, 4845, "DB_OPORT_FP32_RESULT"},
    {TABLE::OUTPUT_PORT, 4854, "DB_OPORT_FP16_MULT_TOP_OVERFLOW"},
    {TABLE::OUTPUT_PORT, 4855, "DB_OPORT_FP16_MULT_TOP_UNDERFLOW"},
    {TABLE::OUTPUT_PORT, 4856, "DB_OPORT_FP16_MULT_TOP_INFINITE"},
    {TABLE::OUTPUT_PORT, 4857, "DB_OPORT_FP16_MULT_TOP_ZERO"},
    {TABLE::OUTPUT_PORT, 4860, "DB_OPORT_FP16_MULT_BOT_OVERFLOW"},
    {TABLE::OUTPUT_PORT, 4861, "DB_OPORT_FP16_MULT_BOT_UNDERFLOW"},
    {TABLE::OUTPUT_PORT, 4862, "DB_OPORT_FP16_MULT_BOT_INFINITE"},
    {TABLE::OUTPUT_PORT, 4863, "DB_OPORT_FP16_MULT_BOT_ZERO"},
    {TABLE::OUTPUT_PORT, 4866, "DB_OPORT_FP16_ADDER_OVERFLOW"},
    {TABLE::OUTPUT_PORT, 4867, "DB_OPORT_FP16_ADDER_UNDERFLOW"},
    {TABLE::OUTPUT_PORT, 4868, "DB_OPORT_FP16_ADDER_INFINITE"},
    {TABLE::OUTPUT_PORT, 4869, "DB_OPORT_FP16_ADDER_ZERO"},
    {TABLE::OUTPUT_PORT, 15415, "DB_OPORT_CASCADE_DATA_OUT"},
    {TABLE::OUTPUT_PORT, 15416, "DB_OPORT_CASCADE_WEIGHT_OUT"},
    {TABLE::BASIC_TYPE, 2, "CDB_ATOM_BLACKBOX_ENUM"},
    {TABLE::BASIC_TYPE, 4, "CDB_ATOM_CLKBUF_ENUM"},
    {TABLE::BASIC_TYPE, 11, "CDB_ATOM_CMU_FPLL_ENUM"},
    {TABLE::BASIC_TYPE, 29, "CDB_ATOM_LCELL_COMB_ENUM"},
    {TABLE::BASIC_TYPE, 31, "CDB_ATOM_FF_ENUM"},
    {TABLE::BASIC_TYPE, 36, "CDB_ATOM_MAC_ENUM"},
    {TABLE::BASIC_TYPE, 121, "CDB_ATOM_HSSI_PX2_PMA_RX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 126, "CDB_ATOM_HSSI_PX2_PMA_TX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 136, "CDB_ATOM_HSSI_PX_PMA_RX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 139, "CDB_ATOM_HSSI_PX_PMA_TX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 155, "CDB_ATOM_HSSI_PIPE_GEN1_2_ENUM"},
    {TABLE::BASIC_TYPE, 161, "CDB_ATOM_HSSI_PMA_CDR_PLL_ENUM"},
    {TABLE::BASIC_TYPE, 167, "CDB_ATOM_HSSI_PMA_LC_PLL_ENUM"},
    {TABLE::BASIC_TYPE, 170, "CDB_ATOM_HSSI_PMA_RX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 175, "CDB_ATOM_HSSI_PMA_TX_BUF_ENUM"},
    {TABLE::BASIC_TYPE, 179, "CDB_ATOM_HSSI_REFCLK_DIVIDER_ENUM"},
    {TABLE::BASIC_TYPE, 199, "CDB_ATOM_IOPLL_ENUM"},
    {TABLE::BASIC_TYPE, 203, "CDB_ATOM_IO_IBUF_ENUM"},
    {TABLE::BASIC_TYPE, 204, "CDB_ATOM_IO_OBUF_ENUM"},
    {TABLE::BASIC_TYPE, 205, "CDB_ATOM_IO_PAD_ENUM"},
    {TABLE::BASIC_TYPE, 228, "CDB_ATOM_PLL_ENUM"},
    {TABLE::BASIC_TYPE, 229, "CDB_ATOM_BOUNDARY_PORT_ENUM"},
    {TABLE::BASIC_TYPE, 231, "CDB_ATOM_PSEUDO_DIFF_OUT_ENUM"},
    {TABLE::ATOM_TYPE, 1, "CDB_ATOM_HIER_BLACKBOX_ENUM"},
    {TABLE::ATOM_TYPE, 3, "CDB_ATOM_VELTRONAV_PLL_ENUM"},
    {TABLE::ATOM_TYPE, 5, "CDB_ATOM_DUSKAVEL_IO_PAD_ENUM"},
    {TABLE::ATOM_TYPE, 10, "CDB_ATOM_DUSKAVEL_LUTRAM_ENUM"},
    {TABLE::ATOM_TYPE, 11, "CDB_ATOM_DUSKAVEL_RAM_ENUM"},
    {TABLE::ATOM_TYPE, 95, "CDB_ATOM_KESTRAMO_HPS_HPS_ENUM"},
    {TABLE::ATOM_TYPE, 97, "CDB_ATOM_KESTRAMO_HPS_MPFE_ENUM"},
    {TABLE::ATOM_TYPE, 104, "CDB_ATOM_KESTRAMO_SOC_HPS_ENUM"},
    {TABLE::ATOM_TYPE, 169, "CDB_ATOM_WYVREL_HSSI_K1100A_ENUM"},
    {TABLE::ATOM_TYPE, 206, "CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM"},
    {TABLE::ATOM_TYPE, 247, "CDB_ATOM_WYVREL_HSSI_K2677A_ENUM"},
    {TABLE::ATOM_TYPE, 297, "CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM"},
    {TABLE::ATOM_TYPE, 298, "CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM"},
    {TABLE::ATOM_TYPE, 358, "CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM"},
    {TABLE::ATOM_TYPE, 361, "CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM"},
    {TABLE::ATOM_TYPE, 363, "CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM"},
    {TABLE::ATOM_TYPE, 368, "CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM"},
    {TABLE::ATOM_TYPE, 380, "CDB_ATOM_DUSKAVEL_IOPLL_ENUM"},
    {TABLE::WYSIWYG_TYPE, 9, "duskavel_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 45, "wyvrel_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 10011, "fermold_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 10106, "veltrona_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 10362, "pellor_lutram"},
    {TABLE::WYSIWYG_TYPE, 10380, "pgx_lutram"},
    {TABLE::WYSIWYG_TYPE, 10401, "fermold_ii_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 10492, "rudezevavive_hssi_cmu_clock_divider"},
    {TABLE::WYSIWYG_TYPE, 10495, "rudezevavive_hssi_cmu_pll"},
    {TABLE::WYSIWYG_TYPE, 10498, "veltrona_ii_lcell_comb"},
    {TABLE::WYSIWYG_TYPE, 20000, "wyvrel_logical_pll_single_clock"},
    {TABLE::ATOM_BIT, 4, "CDB_ATOM_BITS_INPUT"},
    {TABLE::ATOM_BIT, 5, "CDB_ATOM_BITS_OUTPUT"},
    {TABLE::ATOM_BIT, 41, "CDB_ATOM_BITS_VIRTUAL_IO"},
    {TABLE::ATOM_BIT, 46, "CDB_ATOM_BITS_POST_FIT"},
    {TABLE::NAMESPACE, 4, "A2C_ATOM_METADATA_NAMESPACE"},
    {TABLE::NAMESPACE, 7, "CGA_PARAM_NAMESPACE"},
    {TABLE::NAMESPACE, 8, "DB_INPUT_PORT_TYPE_NAMESPACE"},
    {TABLE::NAMESPACE, 9, "DB_OUTPUT_PORT_TYPE_NAMESPACE"},
    {TABLE::NAMESPACE, 10, "CDB_ATOM_TYPE_NAMESPACE"},
    {TABLE::NAMESPACE, 11, "ATOM_REGISTER_TYPE_NAMESPACE"},
    {TABLE::NAMESPACE, 12, "DEV_LOCATION_ELEMENT_NAMESPACE"},
    {TABLE::NAMESPACE, 13, "ATOM_REGISTER_MODE_NAMESPACE"},
    {TABLE::NAMESPACE, 14, "CGA_ENUM_DATA_VALUE_NAMESPACE"},
};

// Casts the number to its table's enumeration and prints it, so the check runs from number to name
// and not back. A number with no row comes out as its decimal text, as input port 3357 does, and
// the failure then shows digits in place of a name.
std::string name_in_catalogue(NAMED_PAIR const& pair) {
  int const n = pair.number;
  switch (pair.table) {
    case TABLE::INPUT_PORT:
      return dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(n));
    case TABLE::OUTPUT_PORT:
      return dsym_enum_to_string(static_cast<DB_OUTPUT_PORT_TYPE>(n));
    case TABLE::BASIC_TYPE:
      return dsym_enum_to_string(static_cast<CDB_ATOM_BASIC_TYPE>(n));
    case TABLE::ATOM_TYPE:
      return dsym_enum_to_string(static_cast<CDB_ATOM_TYPE>(n));
    case TABLE::WYSIWYG_TYPE:
      return dsym_enum_to_string(static_cast<CDB_WYSIWYG_TYPE>(n));
    case TABLE::ATOM_BIT:
      return dsym_enum_to_string(static_cast<CDB_ATOM_BITS_ENUM>(n));
    case TABLE::NAMESPACE:
      // Namespaces belong to the symbol layer, which has its own function for their names; the
      // other six tables go through dsym_enum_to_string.
      return ksym_get_debug_string(static_cast<KSYM_NAMESPACE_ENUM>(n));
  }
  // The switch has a case for each enumerator, so this return serves only a table value outside
  // them.
  return "";
}

TEST(FoundPairs, EveryNumberHasItsName) {
  for (NAMED_PAIR const& pair : l_named_pairs) {
    // EXPECT lets the loop run on, so one run reports every pair that has drifted. The left side
    // is a std::string, so the comparison is by content. The message adds the number, and the
    // expected name shows which table the row belongs to.
    EXPECT_EQ(name_in_catalogue(pair), pair.name) << "number " << pair.number;
  }
}

// Atom types with the basic type, WYSIWYG type and predicates they are used by.
TEST(FoundPairs, AtomTypesAndTheirKinds) {
  struct CASE {
    int atom_type;
    int basic_type;
    int wysiwyg;
  };
  // In each of these rows the WYSIWYG number equals the atom type number, because the entry is the
  // type's own primitive. The basic type is numbered apart: atom type 9 has basic type 29,
  // CDB_ATOM_LCELL_COMB_ENUM, and 380 has 199, CDB_ATOM_IOPLL_ENUM. A cast between atom type and
  // WYSIWYG type would work here, but not for the further primitives tested next.
  CASE const cases[] = {{1, 2, 1},     {3, 228, 3},     {5, 205, 5},     {6, 203, 6},     {7, 204, 7},
                        {9, 29, 9},    {10, 34, 10},    {22, 231, 22},   {297, 11, 297},  {358, 161, 358},
                        {361, 167, 361}, {363, 170, 363}, {368, 175, 368}, {380, 199, 380}};
  for (CASE const& c : cases) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(static_cast<CDB_ATOM_TYPE>(c.atom_type));
    EXPECT_EQ(static_cast<int>(info.basic_type), c.basic_type) << "atom type " << c.atom_type;
    EXPECT_EQ(static_cast<int>(info.wysiwyg), c.wysiwyg) << "atom type " << c.atom_type;
  }
  struct FURTHER {
    int wysiwyg;
    int atom_type;
  };
  // Several WYSIWYG types lead to one atom type: 10011, 10106, 10401 and 10498 to 9, and 10362 and
  // 10380 to 10. The translator has to be asked for the atom type, since a number such as 10011
  // lies beyond the atom type bound of 390, and the way back is not unique.
  FURTHER const further[] = {{10011, 9}, {10106, 9}, {10362, 10}, {10380, 10}, {10401, 9}, {10498, 9}};
  for (FURTHER const& f : further) {
    // Both sides are compared as int so that a failure prints numbers, which is what this table is
    // written in.
    EXPECT_EQ(static_cast<int>(DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(static_cast<CDB_WYSIWYG_TYPE>(f.wysiwyg))),
              f.atom_type)
        << "WYSIWYG type " << f.wysiwyg;
  }
  // Valid values lie below the bound, so it has to exceed 10009 for that basic type to count as
  // valid.
  EXPECT_GT(static_cast<int>(dsym_get_max_cdb_atom_basic_type()), 10009) << "basic types 259 and 10009 are valid";
  // The atom type bound is pinned exactly: 389 is the last number inside the enumeration and 390
  // is refused by wys_atom_type_info, so enlarging the enumeration means changing this line too.
  EXPECT_EQ(static_cast<int>(dsym_get_max_cdb_atom_type()), 390);
}

// The I/O ports of pads and buffers, by direction, port type and port-map name.
TEST(FoundPairs, InputOutputPortMaps) {
  // input selects the enumeration in which port_type is read, since the two directions are
  // numbered apart and a number such as 10 is a port in both.
  struct PORT {
    int wysiwyg;
    bool input;
    int port_type;
    char const* name;
  };
  // The same name can belong to different ports: i is input 10 on types 6 and 43 but input 9 on
  // types 7 and 44, so a name alone does not identify a port number. Type 7 has its pair as
  // outputs, o at 114 and obar at 115, while type 6 has its pair as inputs, i at 10 and ibar at
  // 11.
  PORT const ports[] = {
      {5, true, 25, "padin"},   {5, false, 116, "padout"}, {6, true, 10, "i"},    {6, true, 11, "ibar"},
      {6, false, 114, "o"},     {7, true, 9, "i"},         {7, true, 22, "oe"},   {7, true, 577, "dynamicterminationcontrol"},
      {7, false, 114, "o"},     {7, false, 115, "obar"},   {42, true, 25, "padin"}, {42, false, 116, "padout"},
      {43, true, 10, "i"},      {43, false, 114, "o"},     {44, true, 9, "i"},    {44, false, 115, "obar"},
  };
  for (PORT const& p : ports) {
    WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(static_cast<CDB_WYSIWYG_TYPE>(p.wysiwyg));
    // A missing entry or row ends the test, as the lines after each assertion read through the
    // pointer.
    ASSERT_NE(info, nullptr) << p.wysiwyg;
    CDB_WYSIWYG_PORT_MAP const* row = p.input ? info->find_input_port(p.port_type) : info->find_output_port(p.port_type);
    ASSERT_NE(row, nullptr) << p.wysiwyg << " port " << p.port_type;
    EXPECT_STREQ(row->port_name, p.name) << p.wysiwyg << " port " << p.port_type;
    // The same question is put by a second route: the catalogue has just been searched by number,
    // and now a newly created node is asked through implements. Both must know the port, so a port
    // map and a node that disagree show up here.
    CDB_ATOM_NODE const* atom = CDB_ATOM_FACTORY::create_node(static_cast<CDB_WYSIWYG_TYPE>(p.wysiwyg));
    // implements is called with either of the two port enumerations, so the cast picks the
    // direction and has to follow the same input flag as the lookup above.
    bool const implemented = p.input ? atom->implements(static_cast<DB_INPUT_PORT_TYPE>(p.port_type))
                                     : atom->implements(static_cast<DB_OUTPUT_PORT_TYPE>(p.port_type));
    EXPECT_TRUE(implemented) << p.wysiwyg << " port " << p.port_type;
  }
}

// Parameter ids by kind and the names they are listed as.
TEST(FoundPairs, ParameterNames) {
  // An id means something only together with its kind, which is why both are passed to
  // cga_get_param_name.
  struct PARAM {
    CGA_KIND kind;
    int id;
    char const* name;
  };
  // Small ids are rows like the larger ones, so 0 must not be taken to mean unset: BITVEC 0 is
  // content and HDBID 5 is logical_name_id. The neighbours ENUM 324 and 325 have unlike names, so
  // ids shifted by one show up at once.
  PARAM const params[] = {{CGA_KIND_BOOL, 625, "is_latch"},         {CGA_KIND_ENUM, 41, "vref_type"},
                          {CGA_KIND_ENUM, 324, "latch_enable_mode"}, {CGA_KIND_ENUM, 325, "rdb_wrb_mode"},
                          {CGA_KIND_HDBID, 5, "logical_name_id"},   {CGA_KIND_BITVEC, 0, "content"},
                          {CGA_KIND_UINT, 470, "port_a_logical_ram_depth"}};
  // EXPECT_STREQ compares the characters and treats a null name as a mismatch, so an id that gave
  // null would fail the check and not crash it.
  for (PARAM const& p : params) EXPECT_STREQ(cga_get_param_name(p.kind, p.id), p.name) << p.id;
}

}  // namespace
