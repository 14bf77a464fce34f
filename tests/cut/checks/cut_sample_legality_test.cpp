// The bundled sample is a design the library's own checks accept: every atom of it
// passes the legality front end, with the plug-in checks, and posts nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

TEST(BundledSample, EveryAtomPassesTheLegalityFrontEnd) {
  TEMP_DIR dir;
  std::filesystem::copy(std::filesystem::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  CMP_FACADE facade(dir.file("sample"), "");
  KHD_ROOT* root = KHD_ROOT::get();
  ASSERT_TRUE(root->set_facade(&facade));
  KHD_DESIGN* design = root->get_design();
  ASSERT_TRUE(design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(),
                                                         KHD_LOAD_TYPE_FULL, {}))
      << design->get_last_error();
  CDB_ATOM_NETLIST* netlist = design->get_top_partition()->get_current_state()->get_atom_netlist();
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_DUSKAVEL, boost::none);
  std::vector<std::string> refused;  // each atom the check refused, with its internal error if any
  int checked = 0;
  std::string const posted = stdout_of([&] {
    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      ++checked;
      bool legal = false;
      std::string const internal_error =
          INTERNAL_ERROR_TEXT(legal = legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER));
      if (!legal || !internal_error.empty()) refused.push_back(atom->get_string_hpath() + " " + internal_error);
    }
  });
  EXPECT_EQ(checked, 22);
  EXPECT_EQ(refused, std::vector<std::string>{});
  EXPECT_EQ(posted, "");
  root->reset();
}

}  // namespace
