#pragma once
// Fixture netlists of logic atoms for the report counts: LUTs with a number of driven
// data inputs, wire LUTs, registers with their marks and kinds, LUT-RAMs. The inputs
// are driven by one block RAM, which no logic count takes in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "dev/dev_die_info.h"
#include "ksym/ksym.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"

namespace rpt_logic_fixture {

// The register modes a marked register has (ATOM_REGISTER_MODE_NAMESPACE).
inline constexpr char const* k_lab_mark = "LAB";
inline constexpr char const* k_vlrg_mark = "VLRG";

class LOGIC {
 public:
  explicit LOGIC(CDB_ATOM_TYPE lut_type = CDB_ATOM_WYVREL_LCELL_COMB_ENUM,
                 CDB_ATOM_TYPE ff_type = CDB_ATOM_WYVREL_FF_ENUM)
      : m_lut_type(lut_type), m_ff_type(ff_type) {
    make_source();
  }
  // Atoms made in a netlist of a compilation, named in its table.
  LOGIC(CDB_ATOM_NETLIST* top, HDB_NAME_TABLE* names)
      : m_n(top, names), m_lut_type(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), m_ff_type(CDB_ATOM_WYVREL_FF_ENUM) {
    make_source();
  }

  NETLIST_BUILDER& builder() { return m_n; }
  CDB_ATOM_NETLIST* top() const { return m_n.top(); }

  // A LUT whose first `inputs` data inputs (a, b, ...) are driven, with a mask that is
  // no single input's, so that it is no wire.
  CDB_ATOM_NODE* lut(unsigned inputs) {
    CDB_ATOM_NODE* cell = cell_with_mask(0x8000000000000000ull);
    for (unsigned i = 0; i < inputs; ++i) drive(cell, static_cast<DB_INPUT_PORT_TYPE>(DB_DATA_A + i));
    return cell;
  }
  // A LUT passing its data a input through.
  CDB_ATOM_NODE* wire_lut() {
    CDB_ATOM_NODE* cell = cell_with_mask(CDB_LUTMASK::imask(6, 0).get_value());
    drive(cell, DB_DATA_A);
    return cell;
  }
  // A register; a mark, when given, as the mapping onto the device gives it.
  CDB_ATOM_NODE* ff(char const* mark = nullptr, int kind = 0) {
    CDB_ATOM_NODE* r = m_n.atom(m_ff_type, next_name("r"));
    r->set_register_kind(kind);
    if (mark) {
      r->set_type_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"));
      r->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), mark));
    }
    return r;
  }
  // The LUT's combinational output drives the register's input of that port.
  static void feed(CDB_ATOM_NODE* lut, CDB_ATOM_NODE* reg, DB_INPUT_PORT_TYPE port = DB_DATA_IN) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(lut, DB_COMB_OUT), NETLIST_BUILDER::in(reg, port));
  }
  // The LUT's output of that port drives the register's data input.
  static void feed_from(CDB_ATOM_NODE* lut, DB_OUTPUT_PORT_TYPE port, CDB_ATOM_NODE* reg) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(lut, port), NETLIST_BUILDER::in(reg, DB_DATA_IN));
  }
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type) { return m_n.atom(type, next_name("a")); }

 private:
  void make_source() { m_source = NETLIST_BUILDER::out(m_n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "source"), DB_COMB_OUT); }
  CDB_ATOM_NODE* cell_with_mask(std::uint64_t mask) {
    CDB_ATOM_NODE* cell = m_n.atom(m_lut_type, next_name("lut"));
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, mask), false));
    NETLIST_BUILDER::out(cell, DB_COMB_OUT);
    return cell;
  }
  void drive(CDB_ATOM_NODE* cell, DB_INPUT_PORT_TYPE port) {
    NETLIST_BUILDER::connect(m_source, NETLIST_BUILDER::in(cell, port));
  }
  std::string next_name(char const* stem) { return std::string(stem).append(std::to_string(m_names++)); }

  NETLIST_BUILDER m_n;
  CDB_ATOM_TYPE m_lut_type;
  CDB_ATOM_TYPE m_ff_type;
  CDB_ATOM_OTERM* m_source = nullptr;
  int m_names = 0;
};

// A fragment site of the LAB at x 4, y 5, by its index.
inline unsigned site_in_lab_at_4_5(DYGR_DIE_INFO const& die, unsigned fragment) {
  DYGR_PLACE_INFO const& place = *die.get_place_info();
  std::vector<unsigned> const& labs = place.get_gids_of(DEV_ELEMENT_LAB);
  for (unsigned ordinal = 0; ordinal < labs.size(); ++ordinal) {
    DEV_LOCATION const& at = place.get_block(labs[ordinal])->get_location();
    if (at[DEV_LOCATION_X] == 4 && at[DEV_LOCATION_Y] == 5) return ordinal * die.get_fragments_per_lab() + fragment;
  }
  ADD_FAILURE() << "no LAB at x 4, y 5";
  return 0;
}

}  // namespace rpt_logic_fixture
