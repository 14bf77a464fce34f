#pragma once
// A compilation on a Duskavel part with transceiver channels, with helpers to set the
// user's rail voltages and the device's allowed voltages, and to capture what a call
// prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmp/cmp_facade.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "stdout_capture.h"
#include "test_compilation.h"

namespace power_fixture {

class POWER_TEST : public testing::Test {
 protected:
  POWER_TEST() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_DUS_M953_U484_X6));
    facade()->set_part(DEV_PART_DUS_M953_U484_X6);
  }

  static DEV_DEVICE* device() { return DMGR_UTILITY::get_current_device(); }
  static DEV_POWER_SUPPLY_DESC* desc(DEV_POWER_SUPPLY_ENUM supply) {
    return device()->get_power_supply_info()->get_power_supply_desc(supply);
  }
  static void allow(DEV_POWER_SUPPLY_ENUM supply, std::vector<int> millivolts) {
    desc(supply)->set_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, std::move(millivolts));
  }

  CMP_FACADE* facade() { return &m_compilation.facade(); }
  CDB_CHIP_DB_ENTRY* chip() const { return m_compilation.chip(); }
  HDB_NAMESPACE* settings() { return facade()->get_revision_namespace(); }
  // A setting of the design; the core voltage goes into the operating-conditions section.
  void set(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
    HDB_ASGN_CONTAINER& container =
        variable == ACF_VARIABLE_CORE_SUPPLY_VOLTAGE
            ? settings()->get_top_section()->add_section(HDB_SECTION_TYPE_OPERATING_CONDITIONS, "")->get_assignments()
            : settings()->get_assignments();
    ASSERT_NE(container.add_assignment(variable, value), nullptr);
  }

 private:
  TEST_COMPILATION m_compilation;
};

}  // namespace power_fixture
