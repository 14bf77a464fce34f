// The framework object's handlers, checks and catalogue, called directly.
#include <gtest/gtest.h>

#include <memory>

#include "cfg/cfg.h"
#include "internal_error_catcher.h"
#include "katm_cmd.h"
#include "katm_msgs.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_index.h"
#include "msg/msg_system.h"

namespace {

// Calls the framework object's option handlers, argument check and message catalogue directly,
// without running the program. The handlers take raw option text, and their effect is read back
// from the object's public fields. Everything goes through one shared object and one default
// message index, so what a test sets can still be there in the next. Tests therefore set the
// fields they depend on first, compare against a count taken beforehand, or put flags,
// suppressions and debug settings back when done.
KATM_FRAMEWORK& fw() { return *KATM_FRAMEWORK::instance(); }

// The words are taken by value so that data() gives writable, null-terminated text, as a C argv
// needs. An empty list passes a count of 0, without even a program name.
void set_command_line(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  kexe_set_command_line(static_cast<int>(argv.size()), argv.data());
}

TEST(KatmOptions, OnOffValuesIgnoreCaseAndSomeOnlyEverSet) {
  // Starting from true, "on" must leave the flag alone and "OFF" must clear it, which also shows
  // that letter case is ignored.
  fw().m_read_settings_files = true;
  katm_process_read_assignment_option(ACF_VARIABLE_NONE, "on");
  EXPECT_TRUE(fw().m_read_settings_files);
  katm_process_read_assignment_option(ACF_VARIABLE_NONE, "OFF");
  EXPECT_FALSE(fw().m_read_settings_files);

  // This option can only set its flag: from false, "on" makes it true and a later "off" leaves it
  // true.
  fw().m_split_demo = false;
  katm_process_split_option(ACF_VARIABLE_NONE, "on");
  katm_process_split_option(ACF_VARIABLE_NONE, "off");
  EXPECT_TRUE(fw().m_split_demo);

  katm_fit_to_asm_option(ACF_VARIABLE_NONE, "On");
  EXPECT_TRUE(fw().m_compare_fit_to_asm);
  katm_fit_to_asm_option(ACF_VARIABLE_NONE, "off");
  EXPECT_FALSE(fw().m_compare_fit_to_asm);
}

TEST(KatmOptions, LastValueWinsAndRcfAddsItsAssignment) {
  // The second file name replaces the first and is not added to it.
  katm_process_write_atom_file_option(ACF_VARIABLE_NONE, "a.atm");
  katm_process_write_atom_file_option(ACF_VARIABLE_NONE, "b.atm");
  EXPECT_EQ(fw().m_atom_file, "b.atm");

  // Earlier calls may have left assignments in the shared object, so the test checks growth by one
  // and looks for the new pair at the back.
  auto const before = fw().get_assignments().size();
  EXPECT_TRUE(katm_process_rcf_option(ACF_VARIABLE_NONE, "out.rcf"));
  EXPECT_EQ(fw().m_rcf_file, "out.rcf");
  ASSERT_EQ(fw().get_assignments().size(), before + 1);
  EXPECT_EQ(fw().get_assignments().back().first, 1023);
  EXPECT_EQ(fw().get_assignments().back().second, "NORMAL");
}

TEST(KatmOptions, PartitionSources) {
  // Unlike the atom file name, the first value given for a partition wins: "top=source" is
  // accepted but "top" stays "post_fit". Text with two equals signs, with none, or empty is
  // refused and adds no entry, so the size stays 1.
  EXPECT_TRUE(katm_process_partition_source_option(ACF_VARIABLE_NONE, "top=post_fit"));
  EXPECT_TRUE(katm_process_partition_source_option(ACF_VARIABLE_NONE, "top=source"));
  EXPECT_FALSE(katm_process_partition_source_option(ACF_VARIABLE_NONE, "a=b=c"));
  EXPECT_FALSE(katm_process_partition_source_option(ACF_VARIABLE_NONE, "no_equals"));
  EXPECT_FALSE(katm_process_partition_source_option(ACF_VARIABLE_NONE, ""));
  ASSERT_NE(fw().m_partition_sources, nullptr);
  EXPECT_EQ(fw().m_partition_sources->size(), 1u);
  EXPECT_EQ(fw().m_partition_sources->at("top"), "post_fit");
}

// The answer follows the blanks between words, not the dashes. Two words have one blank and give
// false even though the second is an option; three words have two blanks and give true.
TEST(KatmFramework, CommandLineHasOptionsCountsBlanksOnly) {
  set_command_line({"korvane_cdb", "--update_mif"});
  EXPECT_FALSE(fw().cmdline_has_options());
  set_command_line({"korvane_cdb", "proj", "--update_mif"});
  EXPECT_TRUE(fw().cmdline_has_options());
  // One word with two tabs inside has no blank, so it gives false although it looks like three
  // words.
  set_command_line({"korvane_cdb\tproj\t--update_mif"});
  EXPECT_FALSE(fw().cmdline_has_options());
  set_command_line({});
  EXPECT_FALSE(fw().cmdline_has_options());
}

TEST(KatmFramework, TclModeWithoutProjectPassesAndSetsUpTheUpdateFlow) {
  fw().set_tcl_mode(true);
  fw().m_script_handoff = false;
  fw().m_update_mif = true;
  EXPECT_TRUE(fw().post_check_arguments());
  EXPECT_EQ(fw().get_flow(), 73);

  // Only the hand-off flag differs from the passing call above. The error count is cleared first
  // so that the 1 expected below belongs to this check alone.
  fw().m_script_handoff = true;
  msg_reset_error_count();
  EXPECT_FALSE(fw().post_check_arguments());
  EXPECT_EQ(msg_error_count(), 1);
  fw().m_script_handoff = false;
  fw().m_update_mif = false;
  fw().set_tcl_mode(false);
}

TEST(KatmFramework, LaterStagesAnswerTrue) {
  EXPECT_TRUE(fw().write_reports(false, nullptr));
  EXPECT_TRUE(fw().write_databases(false));
  EXPECT_TRUE(fw().release_databases());
}

TEST(KatmCatalogue, EveryIdIsRegisteredWithItsType) {
  auto* index = MSG_INDEX::get_default_index();
  EXPECT_EQ(index->get_registered_type(39100), MSG_POST_ERROR);
  EXPECT_EQ(index->get_registered_type(39020), MSG_POST_INFO);
  EXPECT_EQ(index->get_registered_type(18414), MSG_POST_WARNING);
  EXPECT_EQ(index->get_registered_type(12882), MSG_POST_ERROR);
  // An id that was not registered gives an empty optional, not some default type.
  EXPECT_FALSE(index->get_registered_type(39030).has_value());
}

TEST(KatmCatalogue, SuppressedWarningIsANullMessageButErrorsAreNever) {
  auto* index = MSG_INDEX::get_default_index();
  index->set_suppressed(16579, true);
  index->set_suppressed(39100, true);
  // Suppression is looked up when a message is created. Both are built while suppressed, and
  // lifting it afterwards does not revive the warning.
  std::unique_ptr<MSG_W> warning(MSG_KATM::W::INCOMPATIBLE_WITH_KHD());
  std::unique_ptr<MSG_E> error(MSG_KATM::E::NO_OPTION_SPECIFIED());
  index->set_suppressed(16579, false);
  index->set_suppressed(39100, false);
  EXPECT_TRUE(warning->is_null());
  EXPECT_EQ(warning->get_id(), 0u);
  // Callers post without testing for null, so a null message must accept the call.
  warning->post();
  EXPECT_FALSE(error->is_null());
  EXPECT_EQ(error->get_id(), 39100u);
}

TEST(KatmCatalogue, TextsKeysLevelsAndArguments) {
  std::unique_ptr<MSG_W> edition(MSG_KATM::W::ONLY_PIN_DEVICE_BACK_ANNOTATION_IN_KHD());
  EXPECT_EQ(edition->get_severity_level(), 1);
  // The key is the type's letter, then "KATM_", then the message's name.
  EXPECT_EQ(edition->get_key(), "WKATM_ONLY_PIN_DEVICE_BACK_ANNOTATION_IN_KHD");
  EXPECT_EQ(edition->get_msg_text(),
            "Only the the pin_device back annotation mode is supported in the Korvane Solen "
            "Vantor Edition (VE) software");

  std::unique_ptr<MSG_I> done(MSG_KATM::I::SUCCESSFUL_BACK_ANNOTATION("pin_device"));
  EXPECT_EQ(done->get_severity_level(), 0);
  EXPECT_EQ(done->get_msg_text(),
            "Successfully back-annotated assignments using demotion type pin_device");

  // The one argument fills both places in the text.
  std::unique_ptr<MSG_E> twice(MSG_KATM::E::CANNOT_SPECIFY_OTHER_OPTIONS("update_mif"));
  EXPECT_EQ(twice->get_msg_text(),
            "Option --update_mif must be used alone: remove the other options given with "
            "--update_mif");

  std::unique_ptr<MSG_W> rcf(MSG_KATM::W::FAMILY_HAS_NO_RCF_SUPPORT("Duskavel"));
  EXPECT_NE(rcf->get_msg_text().find("To use  --back_annotate=routing"), std::string::npos);
  EXPECT_EQ(rcf->get_key(), "WKATM_FAMILY_HAS_NO_RCF_SUPPORT");
  // A name that already begins with "KATM_" still gets the prefix, so it appears twice in the key.
  std::unique_ptr<MSG_E> prefixed(MSG_KATM::E::KATM_FK_IMPORTED_NETLIST_IS_NOT_POST_FIT());
  EXPECT_EQ(prefixed->get_key(), "EKATM_KATM_FK_IMPORTED_NETLIST_IS_NOT_POST_FIT");
}

}  // namespace

namespace {

TEST(KatmFramework, ShortcutBannerIsWrittenOnlyWithKatmDebugOutputOn) {
  msg_initialize();
  testing::internal::CaptureStdout();
  katm_write_hack_banner(494, "back_annotation needs to be cleanup", 411604);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  cfg_set_value("debug_msg_modules", "KATM:2");
  // A changed setting takes effect only after a reload, which is why the reload follows both the
  // set here and the unset at the end.
  msg_reload_debug_settings();
  testing::internal::CaptureStdout();
  katm_write_hack_banner(494, "back_annotation needs to be cleanup", 411604);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Debug (KATM): ****** HACK WARNING ******\n"
            "Debug (KATM): \tkatm_cmd(494) contains a hack by the database team and is tracked by "
            "case 411604\n"
            "Debug (KATM): \tDescription: back_annotation needs to be cleanup.\n"
            "Debug (KATM): **** END HACK WARNING ****\n");
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
}

}  // namespace
