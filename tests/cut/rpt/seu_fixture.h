#pragma once
// Fixtures of the soft-error counters and panels: counts as their owner creates them,
// and a compiled design with the SEU report switched on, its logic, RAMs, DSP blocks
// and pins placed on the current device of its family.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_chip_db_entry.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_seu_panel_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_create_asgn_info.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "rpt_logic_fixture.h"
#include "test_compilation.h"

namespace seu_fixture {

// Zero-filled, as its owner creates it, with the family and flux set.
inline CUT_SEU_VALUES values_of(DEV_FAMILY_ENUM device_family, double flux = 1.0) {
  CUT_SEU_VALUES values{};
  values.initialize_transistor_values();
  values.set_tech_type(device_family);
  values.set_neutron_flux(flux);
  return values;
}

inline DEV_DEVICE& current_device() { return *DMGR_UTILITY::get_current_device(); }

// A RAM of the medium block type with both ports of the widths given.
inline CDB_ATOM_NODE* medium_ram(rpt_logic_fixture::LOGIC& logic, CDB_ATOM_TYPE type, unsigned address_width,
                                 unsigned data_width) {
  CDB_ATOM_NODE* ram = logic.atom(type);
  CUT_RAM_UTIL::set_target_block_type(ram, CDB_RAM_BLOCK_TYPE_MEDIUM);
  for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
    CUT_RAM_UTIL::set_address_width(ram, port, address_width);
    CUT_RAM_UTIL::set_data_width(ram, port, data_width);
  }
  return ram;
}

// A compiled design on the typical device of the family, with the SEU report on and
// the neutron flux multiplier given.
class SEU_DESIGN {
 public:
  explicit SEU_DESIGN(DEV_FAMILY_ENUM family, char const* report = "ON", char const* flux = "2.5")
      : m_compilation(family), m_logic(m_compilation.netlist(), m_compilation.names()) {
    m_compilation.facade().set_family(family);
    if (DEV_DEVICE const* device = DMGR_UTILITY::get_current_device()) {
      m_compilation.chip()->set_device_name(
          DEV_PART_MANAGER::get_user_string_name(device->get_basic_info()->get_part_enum()));
    }
    HDB_SECTION* section =
        m_compilation.facade().get_design_namespace()->get_top_section()->add_section(HDB_SECTION_TYPE_SEU, "");
    for (auto const& [variable, value] :
         {std::pair{ACF_VARIABLE_SEU_REPORT, report}, std::pair{ACF_VARIABLE_SEU_NEUTRON_FLUX_MULTIPLIER, flux}})
      if (value) {
        EXPECT_NE(HDB_SECTION::create_assignment(section, {HDB_SECTION_TYPE_SEU, variable, value, ""}), nullptr);
      }
  }

  CMP_FACADE* facade() { return &m_compilation.facade(); }
  CDB_CHIP_DB_ENTRY* chip() const { return m_compilation.chip(); }
  CDB_ATOM_NETLIST* netlist() const { return m_compilation.netlist(); }
  rpt_logic_fixture::LOGIC& logic() { return m_logic; }

  // Placed atoms: a LUT at the fragment of the LAB at x 4, y 5, a register at a
  // register fragment, a block at its element's site.
  CDB_ATOM_NODE* placed_lut(unsigned inputs, unsigned fragment) {
    CDB_ATOM_NODE* lut = m_logic.lut(inputs);
    lut->set_location(DEV_ELEMENT_LCELL, static_cast<int>(rpt_logic_fixture::site_in_lab_at_4_5(die(), fragment)));
    return lut;
  }
  CDB_ATOM_NODE* placed_ff(unsigned fragment) {
    CDB_ATOM_NODE* ff = m_logic.ff(rpt_logic_fixture::k_lab_mark);
    ff->set_location(DEV_ELEMENT_FF, static_cast<int>(rpt_logic_fixture::site_in_lab_at_4_5(die(), fragment)));
    return ff;
  }
  CDB_ATOM_NODE* placed(CDB_ATOM_TYPE type, DEV_ELEMENT_ENUM element, int index) {
    CDB_ATOM_NODE* atom = m_logic.atom(type);
    atom->set_location(element, index);
    return atom;
  }

 private:
  static DYGR_DIE_INFO const& die() { return *current_device().get_die_info(); }
  TEST_COMPILATION m_compilation;
  rpt_logic_fixture::LOGIC m_logic;
};

}  // namespace seu_fixture
