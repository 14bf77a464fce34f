#pragma once
// Test helper: a compilation whose chip entry is a hand-made state of the design
// database (an empty netlist in a namespace of its own), with the facade handed to
// the database's root and, when a family is given, a current device of that family.
#include <gtest/gtest.h>

#include <memory>

#include "cmp/cmp_facade.h"
#include "dmgr/dmgr_utility.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"

class TEST_COMPILATION {
 public:
  explicit TEST_COMPILATION(DEV_FAMILY_ENUM family = DEV_FAMILY_INVALID) {
    KHD_ROOT::get()->set_facade(&m_facade);
    auto state = std::make_unique<KHD_PARTITION_STATE>("design");
    m_state = state.get();
    KHD_ROOT::get()->get_design()->get_top_partition()->set_state(std::move(state));
    m_facade.set_revision_namespace(m_state->get_namespace(), false);
    if (family != DEV_FAMILY_INVALID) {
      EXPECT_TRUE(DMGR_UTILITY::create_typical_device(family));
    }
  }
  ~TEST_COMPILATION() {
    KHD_ROOT::get()->reset();
    DMGR_UTILITY::destroy_device();
  }
  TEST_COMPILATION(TEST_COMPILATION const&) = delete;
  TEST_COMPILATION& operator=(TEST_COMPILATION const&) = delete;

  CMP_FACADE& facade() { return m_facade; }
  CDB_CHIP_DB_ENTRY* chip() const { return m_state->get_chip_entry(); }
  CDB_ATOM_NETLIST* netlist() const { return m_state->get_atom_netlist(); }
  HDB_NAME_TABLE* names() const { return m_state->get_name_table(); }

 private:
  CMP_FACADE m_facade{"/nonexistent/chip", ""};
  KHD_PARTITION_STATE* m_state = nullptr;
};
