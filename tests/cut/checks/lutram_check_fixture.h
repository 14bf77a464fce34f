#pragma once
// LUT-RAM atoms for the tests of the LUT-RAM checks: a writable cell "top|mlabN" of 32
// words of one bit, its write data from a register on the write clock, its five address
// bits of each port driven, and runs of the family's check on it.
#include <memory>
#include <string>

#include "cga/cga_interface.h"
#include "checks_fixture.h"
#include "cut_atom_legality_impl.h"
#include "cut_cga_util_sys.h"
#include "cut_ram_util_sys.h"
#include "hut/hut_util.h"
#include "ktl_bool_vector_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace checks_fixture {

class LUTRAM_ATOMS {
 protected:
  ~LUTRAM_ATOMS() { HUT_UTIL::forget_all_inames(); }

  static CDB_ATOM_TYPE type_of(DEV_FAMILY_ENUM family) {
    switch (family) {
      case DEV_FAMILY_DUSKAVEL: return CDB_ATOM_DUSKAVEL_LUTRAM_ENUM;
      case DEV_FAMILY_WYVREL: return CDB_ATOM_WYVREL_LUTRAM_ENUM;
      case DEV_FAMILY_KESTRAMO: return CDB_ATOM_KESTRAMO_LUTRAM_ENUM;
      default: return CDB_ATOM_FREYAMO_LUTRAM_ENUM;
    }
  }

  // A fresh writable cell of the family, with a check front end of that family.
  void make(DEV_FAMILY_ENUM family) {
    m_impl = std::make_unique<CUT_ATOM_LEGALITY_VISITOR_CORE>(family, boost::none);
    m_clock = source();
    m_ram = chip.atom(type_of(family), "top|mlab" + std::to_string(++m_rams));
    set(CGA_UINT_LOGICAL_RAM_DEPTH, 32);
    set(CGA_UINT_LOGICAL_RAM_WIDTH, 1);
    set(CGA_UINT_DATA_WIDTH, 1);
    set(CGA_UINT_ADDRESS_WIDTH, 5);
    set(CGA_UINT_BYTE_ENABLE_MASK_WIDTH, 0);
    set(CGA_UINT_FIRST_ADDRESS, 0);
    set(CGA_UINT_LAST_ADDRESS, 31);
    set_flags({});
    NETLIST_BUILDER::connect(m_clock, in(DB_CLOCK0));
    NETLIST_BUILDER::connect(reg(m_clock), in(DB_IPORT_PORT_A_DATA_IN));
    for (unsigned short i = 0; i < 5; ++i) {
      NETLIST_BUILDER::connect(source(), in(DB_IPORT_PORT_A_ADDRESS, i));
      NETLIST_BUILDER::connect(source(), in(DB_IPORT_PORT_B_ADDRESS, i));
    }
  }

  void set(CGA_UINT_DATA_ENUM id, unsigned value) { cut_get_cga()->set_uint_data(m_ram, id, value); }
  void set_flags(std::initializer_list<CDB_RAM_FLAG_ENUM> flags) {
    KTL_BOOL_VECTOR bits(CDB_RAM_FLAG_COUNT);
    for (CDB_RAM_FLAG_ENUM flag : flags) bits.set(flag, true);
    cut_get_cga()->set_flag_data(m_ram, CGA_FLAG_RAM_FLAGS, bits);
  }

  CDB_ATOM_ITERM* in(DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    return NETLIST_BUILDER::in(m_ram, port, index);
  }
  void drive(DB_INPUT_PORT_TYPE port, unsigned short index = 0) { NETLIST_BUILDER::connect(source(), in(port, index)); }
  CDB_ATOM_OTERM* source() {
    return NETLIST_BUILDER::out(chip.lcell("top|s" + std::to_string(++m_atoms)), DB_COMB_OUT);
  }
  // A register clocked by the source (unclocked for null), its data from a cell.
  CDB_ATOM_NODE* reg_atom(CDB_ATOM_OTERM* clock, bool inverted = false) {
    CDB_ATOM_NODE* ff = chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "top|r" + std::to_string(++m_atoms));
    if (clock) NETLIST_BUILDER::connect(clock, NETLIST_BUILDER::in(ff, DB_CLOCK));
    NETLIST_BUILDER::in(ff, DB_CLOCK)->set_invert(inverted);
    NETLIST_BUILDER::connect(source(), NETLIST_BUILDER::in(ff, DB_DATA_IN));
    return ff;
  }
  CDB_ATOM_OTERM* reg(CDB_ATOM_OTERM* clock, bool inverted = false) {
    return NETLIST_BUILDER::out(reg_atom(clock, inverted), DB_REG_OUT);
  }
  std::string name() const { return m_ram->get_instance_name()->get_short_hpath(); }
  // The check's output; the verdict goes to m_legal.
  std::string check() {
    return stdout_of([&] { m_legal = m_impl->check_atom(m_ram, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  CHIP chip;
  std::unique_ptr<CUT_ATOM_LEGALITY_VISITOR_CORE> m_impl;
  CDB_ATOM_NODE* m_ram = nullptr;
  CDB_ATOM_OTERM* m_clock = nullptr;
  bool m_legal = false;
  int m_rams = 0;
  int m_atoms = 0;
};

}  // namespace checks_fixture
