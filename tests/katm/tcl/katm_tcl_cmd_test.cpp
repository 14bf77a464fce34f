// The package's commands called in this process's interpreter.
#include <gtest/gtest.h>

#include "dbm/dbm_info.h"
#include "internal_error_catcher.h"
#include "katm_tcl.h"
#include "katm_tcl_args_auto.h"
#include "run_program.h"
#include "ver/ver_version.h"

namespace {

// The static initialiser runs package require once per process, on the first call, and later calls
// check the stored code again. result() asks for the interpreter anew and still has to find what
// eval() left there, so the tests rely on getting the same one each time.
Tcl_Interp* interp() {
  Tcl_Interp* interp = btcl_initialize_interpreter();
  static int const loaded = Tcl_Eval(interp, "package require ::korvane::database_manager");
  EXPECT_EQ(loaded, TCL_OK) << Tcl_GetStringResult(interp);
  return interp;
}

int eval(char const* script) { return Tcl_Eval(interp(), script); }
std::string result() { return Tcl_GetStringResult(interp()); }

TEST(DbmPackage, RequireProvidesTheVersionAndExportsTheFourCommands) {
  EXPECT_EQ(eval("package require ::korvane::database_manager"), TCL_OK);
  EXPECT_EQ(result(), "1.0");
  EXPECT_EQ(eval("lsort [namespace eval ::korvane::database_manager {namespace export}]"), TCL_OK);
  EXPECT_EQ(
      result(),
      "check_netlist_for_import_database is_database_compatible read_message_file update_mif");
}

bool l_update_answer = false;
int l_update_calls = 0;
bool fake_update() {
  ++l_update_calls;
  return l_update_answer;
}

TEST(DbmUpdateMif, FailsWhenTheUpdateFails) {
  // The hook belongs to the process, not to the test, so the old function is kept and put back at
  // the end.
  KATM_UPDATE_MIF_FN const previous = katm_tcl_set_update_mif_function(&fake_update);
  l_update_answer = false;
  EXPECT_EQ(eval("::korvane::database_manager::update_mif"), TCL_ERROR);
  EXPECT_EQ(result(), "ERROR: The update of memory-initialisation files failed.");
  l_update_answer = true;
  EXPECT_EQ(eval("::korvane::database_manager::update_mif"), TCL_OK);
  EXPECT_EQ(result(), "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(eval("::korvane::database_manager::update_mif -h"), TCL_OK);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Usage: update_mif [-h | -help | -long_help]\n");
  EXPECT_EQ(eval("::korvane::database_manager::update_mif extra"), TCL_ERROR);
  // Two calls are the failing one and the succeeding one: neither -h nor the surplus word reaches
  // the update function.
  EXPECT_EQ(l_update_calls, 2);
  katm_tcl_set_update_mif_function(previous);
}

TEST(DbmIsDatabaseCompatible, SetsAFreshResultWhenTheOldOneIsShared) {
  TEMP_DIR dir;
  std::string const path = (dir.path() / "v.db_info").string();
  ASSERT_TRUE(DBM_INFO::write_version_file(path, ver_get_current_version_index_number()));
  Tcl_Obj* shared = Tcl_NewStringObj("keep", -1);
  Tcl_IncrRefCount(shared);
  // The test's own reference plus the interpreter's makes the object shared, and Tcl forbids
  // changing a shared object in place. The command therefore has to set a new result object, and
  // "keep" has to survive.
  Tcl_SetObjResult(interp(), shared);
  char const* argv[] = {"is_database_compatible", path.c_str()};
  EXPECT_EQ(katm_is_database_compatible(nullptr, interp(), 2, argv), TCL_OK);
  EXPECT_EQ(result(), "1");
  EXPECT_STREQ(Tcl_GetString(shared), "keep");
  Tcl_DecrRefCount(shared);
}

TEST(DbmConvertToVector, SplitsTclLists) {
  // The stale entry shows that the call replaces the contents of the vector: three elements come
  // out, not four.
  std::vector<char const*> list{"stale"};
  char const** array = katm_convert_to_vector(interp(), "a {b c} \"d\"", &list);
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[1], "b c");
  EXPECT_STREQ(list[2], "d");
  // The caller owns the returned array and releases it with Tcl_Free, here after the last read of
  // the list.
  Tcl_Free(reinterpret_cast<char*>(array));

  list = {"stale"};
  // A null return covers an empty list, null text and malformed text alike, and the vector is
  // emptied; for the malformed text the interpreter's result holds Tcl's reason.
  EXPECT_EQ(katm_convert_to_vector(interp(), "", &list), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(katm_convert_to_vector(interp(), nullptr, &list), nullptr);
  EXPECT_EQ(katm_convert_to_vector(interp(), "{open", &list), nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(result(), "unmatched open brace in list");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(katm_convert_to_vector(interp(), "a", nullptr)),
            "string_vector != NULL");
}

}  // namespace
