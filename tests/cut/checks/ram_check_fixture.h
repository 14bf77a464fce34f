#pragma once
// Block-RAM atoms for the tests of the families' RAM checks: a fresh RAM "top|ramN" with
// its modes and widths, input terms driven by logic cells of their own, and a run of the
// legality check on it.
#include <initializer_list>
#include <string>

#include "checks_fixture.h"
#include "cut_atom_legality_impl.h"
#include "cut_ram_util_sys.h"
#include "hut/hut_util.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace checks_fixture {

class RAM_ATOMS {
 protected:
  explicit RAM_ATOMS(DEV_FAMILY_ENUM family) : m_impl(family, boost::none) {}
  ~RAM_ATOMS() { HUT_UTIL::forget_all_inames(); }

  // A fresh RAM of the type, mapped onto the per-port element when `per_port` says (its
  // widths are then the per-port pairs): port A's mode holds the kind and `port_a`, port
  // B's holds `port_b`; both data widths, address widths of 1, no byte enables and no
  // ECC pipeline stage. Nothing is connected.
  void make(CDB_ATOM_TYPE type, bool per_port, CDB_RAM_FLAG_ENUM kind, unsigned width_a, unsigned width_b,
            std::initializer_list<CDB_RAM_FLAG_ENUM> port_a, std::initializer_list<CDB_RAM_FLAG_ENUM> port_b) {
    m_ram = chip.atom(type, "top|ram" + std::to_string(++m_rams));
    if (per_port) m_ram->set_device_element({DEV_ELEMENT_PER_PORT_EAB});
    CUT_RAM_UTIL::copy_ram_mode(m_ram, CDB_RAM_PORT_A, CUT_RAM_MODE{kind});
    CUT_RAM_UTIL::copy_ram_mode(m_ram, CDB_RAM_PORT_B, CUT_RAM_MODE());
    for (CDB_RAM_FLAG_ENUM flag : port_a) CUT_RAM_UTIL::set_ram_mode(m_ram, CDB_RAM_PORT_A, flag);
    for (CDB_RAM_FLAG_ENUM flag : port_b) CUT_RAM_UTIL::set_ram_mode(m_ram, CDB_RAM_PORT_B, flag);
    for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
      CUT_RAM_UTIL::set_address_width(m_ram, port, 1);
      CUT_RAM_UTIL::set_byte_enable_mask_width(m_ram, port, 0);
    }
    CUT_RAM_UTIL::set_ecc_pipeline_stage_enabled(m_ram, CDB_ECC_PIPELINE_STAGE_ENABLED_FALSE);
    CUT_RAM_UTIL::set_data_width(m_ram, CDB_RAM_PORT_A, width_a);
    CUT_RAM_UTIL::set_data_width(m_ram, CDB_RAM_PORT_B, width_b);
  }

  CDB_ATOM_ITERM* in(DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    return NETLIST_BUILDER::in(m_ram, port, index);
  }
  void drive(DB_INPUT_PORT_TYPE port, unsigned short index = 0) { NETLIST_BUILDER::connect(source(), in(port, index)); }
  void drive_bus(DB_INPUT_PORT_TYPE port, unsigned width) {
    for (unsigned i = 0; i < width; ++i) drive(port, static_cast<unsigned short>(i));
  }
  CDB_ATOM_OTERM* source() {
    return NETLIST_BUILDER::out(chip.lcell(numbered("src", ++m_sources)), DB_COMB_OUT);
  }
  std::string name() const { return m_ram->get_instance_name()->get_short_hpath(); }
  // The check's output; the verdict goes to m_legal.
  std::string check() {
    return stdout_of([&] { m_legal = m_impl.check_atom(m_ram, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  CHIP chip;
  CDB_ATOM_NODE* m_ram = nullptr;
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl;
  bool m_legal = false;
  int m_rams = 0;
  int m_sources = 0;
};

}  // namespace checks_fixture
