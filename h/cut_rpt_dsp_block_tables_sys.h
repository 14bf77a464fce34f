#pragma once
// What the DSP block report tables share: the register-packing record of a fixed-point
// DSP atom (is each data input's, pipeline stage's and output's own register used), the
// order of the data inputs in the detail table, the operand-sign parameters of the
// multipliers, and the name tables of the detail and summary tables and of the classic
// mode-by-width statistics. Every table is indexed by the numbers of its enumeration.
#include <vector>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

enum e_cut_rpt_dsp_atom_port_reg_pack_status_enum : int {
  DSP_REG_PACKED = 0,    // the port is used and so is its register inside the block
  DSP_REG_UNPACKED = 1,  // the port is used, its register inside the block is not
  DSP_REG_NO_PORT = 2,   // no such port, or its first term is missing or unconnected
};

inline constexpr int CUT_DSP_DATA_INPUT_COUNT = 14;

// One fixed-point DSP atom's register packing. The data inputs follow
// CUT_DSP_DATA_INPUTS; the output is RESULTA; one pipeline entry per pipeline stage.
struct s_cut_rpt_dsp_atoms_reg_pack_stats {
  CDB_ATOM_NODE* atom = nullptr;  // not owned
  e_cut_rpt_dsp_atom_port_reg_pack_status_enum port_status[CUT_DSP_DATA_INPUT_COUNT] = {};
  e_cut_rpt_dsp_atom_port_reg_pack_status_enum output_status = DSP_REG_NO_PORT;
  std::vector<e_cut_rpt_dsp_atom_port_reg_pack_status_enum> pipeline_status;
};

// A data input of a fixed-point DSP block and the detail table's heading of its register.
struct CUT_DSP_DATA_INPUT {
  DB_INPUT_PORT_TYPE port;
  char const* heading;
};
// AX, AY, AZ, BX, BY, BZ, CX, CY, DX, DY, EX, EY, FX, FY.
CUT_EXPORT extern CUT_DSP_DATA_INPUT const CUT_DSP_DATA_INPUTS[CUT_DSP_DATA_INPUT_COUNT];

// The multipliers of a fixed-point DSP block and the boolean parameters that say whether
// each of their two operands is signed.
enum CUT_DSP_MULTIPLIER : int {
  CUT_DSP_MULT_A,
  CUT_DSP_MULT_B,
  CUT_DSP_MULT_C,
  CUT_DSP_MULT_D,
  CUT_DSP_MULT_E,
  CUT_DSP_MULT_F,
  CUT_DSP_MULT_COUNT
};
struct CUT_DSP_MULTIPLIER_SIGNS {
  CGA_BOOL_DATA_ENUM x;
  CGA_BOOL_DATA_ENUM y;
};
CUT_EXPORT extern CUT_DSP_MULTIPLIER_SIGNS const CUT_DSP_MULTIPLIER_SIGN_PARAMS[CUT_DSP_MULT_COUNT];

// Mode names: fixed-point and floating-point DSP modes (one numbering), the tensor DSP
// modes of family 52, and those of families 67 and 44.
inline constexpr int CUT_DSP_MODE_COUNT = 37;
inline constexpr int CUT_DSP_PRIME_MODE_COUNT = 14;
inline constexpr int CUT_RK_DSP_PRIME_MODE_COUNT = 3;
CUT_EXPORT extern char const* const CUT_DSP_MODE_NAME[CUT_DSP_MODE_COUNT];
CUT_EXPORT extern char const* const CUT_DSP_PRIME_MODE_NAME[CUT_DSP_PRIME_MODE_COUNT];
CUT_EXPORT extern char const* const CUT_RK_DSP_PRIME_MODE_NAME[CUT_RK_DSP_PRIME_MODE_COUNT];

// The summary table's feature counters and their row names.
enum CUT_DSP_MISC_STAT : int {
  CUT_DSP_MISC_BLOCK,
  CUT_DSP_MISC_9_BIT_ELEMENT,
  CUT_DSP_MISC_18_BIT_ELEMENT,
  CUT_DSP_MISC_27_BIT_ELEMENT,
  CUT_DSP_MISC_SIGNED_MULT,
  CUT_DSP_MISC_UNSIGNED_MULT,
  CUT_DSP_MISC_MIXED_SIGN_MULT,
  CUT_DSP_MISC_VARIABLE_SIGN_MULT,
  CUT_DSP_MISC_SHIFT_REGISTER_CHAIN,
  CUT_DSP_MISC_PRE_ADDER,
  CUT_DSP_MISC_COEFFICIENT_STORAGE,
  CUT_DSP_MISC_OUTPUT_ADDER_CHAIN,
  CUT_DSP_MISC_OUTPUT_ACCUMULATOR,
  CUT_DSP_MISC_COUNT
};
CUT_EXPORT extern char const* const CUT_DSP_MISC_NAME[CUT_DSP_MISC_COUNT];

// Operand signedness of a multiplier; the detail table never shows "Variable".
enum CUT_DETAIL_SIGN : int { CUT_DETAIL_SIGNED, CUT_DETAIL_UNSIGNED, CUT_DETAIL_MIXED, CUT_DETAIL_VARIABLE,
                             CUT_DETAIL_SIGN_COUNT };
CUT_EXPORT extern char const* const CUT_DETAIL_SIGN_NAME[CUT_DETAIL_SIGN_COUNT];
// "No", "Yes" and "": read by no table.
CUT_EXPORT extern char const* const CUT_DETAIL_HAS_CHAIN[3];

// The classic mode-by-width statistics: modes, operand widths, the feature names (of
// blocks of 9-bit elements, of 18-bit elements, and of embedded multipliers), which
// widths each mode allows and how many elements a mode and a width take (the product of
// the two factors; the second tables for blocks of 18-bit elements).
enum CUT_CLASSIC_MODE : int {
  CUT_CLASSIC_SIMPLE_MULT,
  CUT_CLASSIC_MULT_ACCUM,
  CUT_CLASSIC_MULT_ACCUM_CHAIN_OUT,
  CUT_CLASSIC_TWO_MULT_ADD,
  CUT_CLASSIC_LOOPBACK,
  CUT_CLASSIC_FOUR_MULT_ADD,
  CUT_CLASSIC_FOUR_MULT_ADD_CHAIN_OUT,
  CUT_CLASSIC_DYNAMIC,
  CUT_CLASSIC_SHIFT,
  CUT_CLASSIC_DOUBLE,
  CUT_CLASSIC_MODE_COUNT
};
enum CUT_CLASSIC_WIDTH : int {
  CUT_CLASSIC_WIDTH_9,
  CUT_CLASSIC_WIDTH_12,
  CUT_CLASSIC_WIDTH_18,
  CUT_CLASSIC_WIDTH_32,
  CUT_CLASSIC_WIDTH_36,
  CUT_CLASSIC_WIDTH_COUNT
};
enum CUT_CLASSIC_MISC_STAT : int {
  CUT_CLASSIC_MISC_BLOCK_SLICE,
  CUT_CLASSIC_MISC_BLOCK,
  CUT_CLASSIC_MISC_ELEMENT,  // of 9 bits, or of 18 bits
  CUT_CLASSIC_MISC_SIGNED_MULT,
  CUT_CLASSIC_MISC_UNSIGNED_MULT,
  CUT_CLASSIC_MISC_MIXED_SIGN_MULT,
  CUT_CLASSIC_MISC_VARIABLE_SIGN_MULT,
  CUT_CLASSIC_MISC_SHIFT_REGISTER_CHAIN,
  CUT_CLASSIC_MISC_OUTPUT_ADDER_CHAIN,
  CUT_CLASSIC_MISC_STAT_COUNT
};
CUT_EXPORT extern char const* const CUT_MODE_NAME[CUT_CLASSIC_MODE_COUNT];
CUT_EXPORT extern char const* const CUT_WIDTH_NAME[CUT_CLASSIC_WIDTH_COUNT];
CUT_EXPORT extern char const* const CUT_MISC_STAT_NAME[CUT_CLASSIC_MISC_STAT_COUNT];
CUT_EXPORT extern char const* const CUT_MISC_STAT_NAME_18_BIT[CUT_CLASSIC_MISC_STAT_COUNT];
CUT_EXPORT extern char const* const CUT_MISC_STAT_NAME_OMBRISKII[CUT_CLASSIC_MISC_STAT_COUNT];
CUT_EXPORT extern bool const CUT_MODE_WIDTH_IS_VALID[CUT_CLASSIC_MODE_COUNT][CUT_CLASSIC_WIDTH_COUNT];
CUT_EXPORT extern int const CUT_MODE_MAC_ELEMENT_COUNT[CUT_CLASSIC_MODE_COUNT];
CUT_EXPORT extern int const CUT_WIDTH_MAC_ELEMENT_COUNT[CUT_CLASSIC_WIDTH_COUNT];
CUT_EXPORT extern int const CUT_MODE_MAC_18_BIT_ELEMENT_COUNT[CUT_CLASSIC_MODE_COUNT];
CUT_EXPORT extern int const CUT_WIDTH_MAC_18_BIT_ELEMENT_COUNT[CUT_CLASSIC_WIDTH_COUNT];
