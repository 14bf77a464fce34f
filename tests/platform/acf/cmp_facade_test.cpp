/*
 * Checks what the compilation facade answers from its settings: an instance's optimisation
 * technique, the device families, and the settings file and project directory that other code
 * reads through free functions. Each test builds its own facade, but the current namespace is
 * shared state and has to be set before the technique is asked for.
 */
#include <gtest/gtest.h>

#include "hdb/acf_variables.h"
#include "cmp/cmp_facade.h"
#include "dev/dev_part_manager.h"
#include "gen/gen_log.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"

namespace {

// Looks values up by settings text, so the expectations need no enumerator for each technique.
int value_of(char const* text) { return acf_string_to_enum_type_enum(text); }

TEST(CmpFacade, OptimisationTechniqueOfAnInstance) {
  CMP_FACADE facade("/work/designs/chip", "");
  auto* ns = new HDB_NAMESPACE("chip");
  facade.set_revision_namespace(ns, true);
  HDB_NAME_TABLE names("design");
  HDB_INSTANCE_NAME const* fast = names.create_path("top|fast|adder");
  HDB_INSTANCE_NAME const* plain = names.create_path("top|plain");
  // Set on the parent, top|fast, so that the adder below it can get SPEED just by inheritance.
  ns->get_assignments().add_assignment(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, "SPEED", "top|fast");
  hdb_set_current_namespace(ns);

  EXPECT_EQ(facade.get_optimization_technique(fast, false, true), value_of("SPEED"));  // inherited
  EXPECT_EQ(facade.get_optimization_technique(fast, true, false), ACF_ENUM_VALUE_INVALID);
  EXPECT_EQ(facade.get_optimization_technique(plain, false, true), value_of("BALANCED"));
  // With the last argument false there is no fallback to BALANCED, so a missing value shows as
  // invalid.
  EXPECT_EQ(facade.get_optimization_technique(plain, false, false), ACF_ENUM_VALUE_INVALID);
  ns->get_assignments().add_assignment(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, "AREA");  // the design's own
  EXPECT_EQ(facade.get_optimization_technique(plain, false, true), value_of("AREA"));
  // The design-wide AREA replaces the default but not the closer assignment on top|fast.
  EXPECT_EQ(facade.get_optimization_technique(fast, false, true), value_of("SPEED"));
  // Clears the shared pointer so that later tests don't start with this namespace.
  hdb_set_current_namespace(nullptr);
}

TEST(CmpFacade, NetlistsTakeTheCompilationsFamilyAndTheSettingsFileIsCurrent) {
  CMP_FACADE facade("/work/designs/chip.kpf", "rev2");
  facade.set_family(DEV_FAMILY_ENUM(3));
  EXPECT_EQ(facade.get_family(nullptr), DEV_FAMILY_ENUM(3));
  // The name joins the project's directory with the revision, rev2, not with the project's own
  // name, chip.
  EXPECT_EQ(gen_get_ase_filename().fullpath(), "/work/designs/rev2.ksf");
  EXPECT_EQ(gen_get_project_dir_path(), "/work/designs") << "debug files go beside the project";
}

TEST(CmpFacade, UserBaseAndDeviceFamilies) {
  CMP_FACADE facade("/work/designs/chip.kpf", "rev");
  facade.set_family(DEV_FAMILY_DESSALY_V_GX);
  EXPECT_EQ(facade.get_user_family(), DEV_FAMILY_DESSALY_V_GX);
  EXPECT_EQ(facade.get_base_family(), DEV_FAMILY_DESSALY_V);
  EXPECT_EQ(facade.get_device_family(), DEV_FAMILY_DESSALY_V_GX) << "no part: the user's family";
  facade.set_part(DEV_PART_WYV_A5_F484_C6);
  EXPECT_EQ(facade.get_device_family(), DEV_PART_MANAGER::get_family_of(DEV_PART_WYV_A5_F484_C6));
  // Makes sure the part's family differs from the user's; otherwise the check above would pass
  // even if set_part had no effect.
  EXPECT_NE(facade.get_device_family(), DEV_FAMILY_DESSALY_V_GX);
}

}  // namespace
