// The legality plug-in library as a program linked to the shared libatomkit loads it:
// from libatomkit's own directory, once per process.
#include <gtest/gtest.h>

#include <filesystem>

#include "cut_atom_legality_sys.h"
#include "dsym/dsym.h"
#include "thr/thr_drl.h"

namespace {

TEST(LegalityPluginLibrary, TheFirstFrontEndLoadsItFromLibatomkitsDirectory) {
  ASSERT_EQ(thr_drl_get_search_directory(), "");
  CUT_ATOM_LEGALITY first(DEV_FAMILY_DUSKAVEL, boost::none);
  EXPECT_EQ(thr_drl_get_search_directory(), std::filesystem::canonical(KORVANE_LIB_DIR).string());
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 1u);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_type_count(), static_cast<std::size_t>(dsym_get_max_cdb_atom_type()));

  thr_drl_set_search_directory("/nonexistent");
  CUT_ATOM_LEGALITY second(DEV_FAMILY_DUSKAVEL, boost::none);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 1u);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &second);
}

}  // namespace
