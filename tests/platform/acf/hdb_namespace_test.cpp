/*
 * Checks how a namespace keeps names, source files, sections, assignments and IP records, and how
 * lookups by instance name reach them. Many tests parse a settings text, copy its assignments into
 * a namespace and create the instance paths before asking for options. Names from a namespace's
 * own table find its settings without a current namespace, while the static calls of the name
 * manager need one to be set. Sections keep assignments and flags apart from the chip's, so
 * lookups and resets have to say which they mean. The source file tests need no namespace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "hdb/hdb_ip.h"
#include "hdb/hdb_location_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

TEST(HdbNamespace, CompileStatusBits) {
  HDB_NAMESPACE ns("top");
  EXPECT_EQ(ns.get_name(), "top");
  EXPECT_FALSE(ns.test_compile_status(4));
  ns.set_compile_status(4);
  // Statuses 0 to 63 are bits of one 64-bit word. Status 4 contributes 16 and status 63 the top
  // bit, so the 1 in the expected value has to be widened before it is shifted.
  ns.set_compile_status(63);
  EXPECT_TRUE(ns.test_compile_status(4));
  EXPECT_EQ(ns.get_compile_status_bits(), (std::uint64_t{1} << 63) | 16u);
  // The second argument clears the bit instead of setting it.
  ns.set_compile_status(4, false);
  EXPECT_FALSE(ns.test_compile_status(4));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(ns.test_compile_status(64)), "status >= 0 && status < 64");
}

TEST(HdbNamespace, SourceFilesInOrderWithRemovedOnesEmpty) {
  HDB_NAMESPACE ns("top");
  HDB_SOURCE_FILE* a = ns.add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "a.mif", "/p");
  HDB_SOURCE_FILE* v = ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v", "/p");
  HDB_SOURCE_FILE* b = ns.add_source_file(HDB_SOURCE_FILE_TYPE_HEX, "b.hex", "/p");
  // Removal leaves an empty slot, so the files behind it keep their positions. Code that walks the
  // range has to expect null entries, as between a and b here.
  ns.remove_source_file(v);
  std::vector<HDB_SOURCE_FILE*> const walked(ns.begin_source_file(), ns.end_source_file());
  EXPECT_EQ(walked, (std::vector<HDB_SOURCE_FILE*>{a, nullptr, b}));
  EXPECT_EQ(a->get_type(), 12);
  EXPECT_EQ(b->get_type(), 13);
  EXPECT_EQ(b->get_unmodified_filename(), "b.hex");
  // The slot is already empty, so removing the same file again is an internal error.
  EXPECT_NE(INTERNAL_ERROR_TEXT(ns.remove_source_file(v)), "");
}

// A namespace holding the assignments of a settings text, with the names given.
class SettingsNamespace {
 public:
  // The parsed file is local to the constructor, so its assignments are copied into the namespace
  // to outlast it. Names are created in the order of the paths, which lets the tests address
  // names[i] by the position of its path.
  SettingsNamespace(std::string const& settings, std::vector<std::string> const& paths) {
    ACF_SETTINGS_FILE file;
    std::string error;
    // A parse failure is reported with the parser's message but does not stop the test, because
    // gtest's fatal assertions cannot be used in a constructor.
    EXPECT_TRUE(file.parse(settings, "t.ksf", &error)) << error;
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { ns.get_assignments().add_copy(a); });
    for (std::string const& path : paths) names.push_back(ns.get_name_table()->create_path(path));
  }
  // Declared before the names because the pointers below refer to entries of this namespace's name
  // table.
  HDB_NAMESPACE ns{"top"};
  std::vector<HDB_INSTANCE_NAME*> names;
};

TEST(HdbNamespace, PointToPointAssignmentsPreferAnExactSourceOverAPattern) {
  struct CASE {
    char const* what;
    char const* settings;
    std::vector<std::pair<std::string, std::string>> expected;  // (source, value)
  };
  // Take the two exact cases: a|x matches just the pattern and gets ON, while a|y matches both and
  // gets OFF from the exact source, whichever line comes first. The order of addition does not
  // decide here, unlike between two equally good matches.
  CASE const cases[] = {
      {"pattern only", "BLOCK_MERGE_FROM = ON -from \"a|*\" -to \"b\"\n", {{"a|x", "ON"}, {"a|y", "ON"}}},
      {"exact after the pattern",
       "BLOCK_MERGE_FROM = ON -from \"a|*\" -to \"b\"\nBLOCK_MERGE_FROM = OFF -from \"a|y\" -to \"b\"\n",
       {{"a|x", "ON"}, {"a|y", "OFF"}}},
      {"exact before the pattern",
       "BLOCK_MERGE_FROM = OFF -to b -from a|y\nBLOCK_MERGE_FROM = ON -from \"a|*\" -to \"b\"\n",
       {{"a|x", "ON"}, {"a|y", "OFF"}}},
      {"pattern targets as well", "BLOCK_MERGE_FROM = ON -from \"a|?\" -to \"b*\"\n", {{"a|x", "ON"}, {"a|y", "ON"}}},
      {"other targets and sourceless ones do not count",
       "BLOCK_MERGE_FROM = ON -from \"a|*\" -to \"c\"\nBLOCK_MERGE_FROM = ON -to \"b\"\n", {}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsNamespace fixture(c.settings, {"a|x", "a|y", "c|z", "b"});
    // The first three names are the sources and the fourth, "b", is the target. Source c|z fits
    // none of the assignments and so never appears among the expected pairs.
    std::vector<HDB_INSTANCE_NAME*> const sources(fixture.names.begin(), fixture.names.begin() + 3);
    HDB_PT_TO_PT_PAIRS pairs;
    // The result tells whether a pair was found, so it has to be false exactly when the expected
    // list is empty.
    EXPECT_EQ(fixture.ns.get_pt_to_pt_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, sources, fixture.names[3], pairs),
              !c.expected.empty());
    std::vector<std::pair<std::string, std::string>> got;
    // The pairs follow the order of the sources passed in, not that of the assignments, so they
    // can be compared as a list.
    for (auto const& [name, assignment] : pairs) got.emplace_back(name->get_hierarchy_path(), assignment->get_value_text());
    EXPECT_EQ(got, c.expected);
  }
}

TEST(HdbNamespace, OptionsNameTheInstanceAtTheirSource) {
  SettingsNamespace fixture("BLOCK_MERGE_FROM = ON -from \"a|x\" -to \"b\"\n"
                            "BLOCK_MERGE_FROM = ON -from \"a|*\" -to \"b\"\n"
                            "BLOCK_MERGE_FROM = ON -from \"gone\" -to \"b\"\n",
                            {"a|x", "b"});
  // Asks for the target "b". The three options come in the order of the settings lines, which the
  // indices below rely on.
  auto const options =
      HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_all_options(fixture.names[1], ACF_VARIABLE_BLOCK_MERGE_FROM, false);
  ASSERT_EQ(options.size(), 3u);
  // A source turns into an instance when it is the path of an existing name. The pattern "a|*"
  // matches a|x but is not a name itself, and "gone" was never created, so both give null.
  EXPECT_EQ(options[0]->cast_source_to_iname(&fixture.ns), fixture.names[0]);
  EXPECT_EQ(options[1]->cast_source_to_iname(&fixture.ns), nullptr);
  EXPECT_EQ(options[2]->cast_source_to_iname(&fixture.ns), nullptr);
  EXPECT_EQ(options[0]->cast_source_to_iname(), nullptr);  // no current namespace
}

TEST(HdbNamespace, LocationOptionsAndTheChipsFlagReset) {
  SettingsNamespace fixture("LOCATION = PIN_A3 -to \"pin\"\nLOCATION = PIN_B1 -to \"top|*\"\n",
                            {"pin", "top|q", "top", "other"});
  // Holds "pin" twice, a name without a location and a null entry. The result has just two
  // options: the repeated name adds nothing new, and the last two entries are skipped.
  std::vector<HDB_INSTANCE_NAME const*> const names{fixture.names[0], fixture.names[1], fixture.names[0],
                                                    fixture.names[3], nullptr};
  std::vector<HDB_LOCATION_OPTION::OPTION*> options;
  HDB_LOCATION_OPTION::get_all_location_opt(names, options);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->get_value(), "PIN_A3");
  EXPECT_EQ(options[1]->get_value(), "PIN_B1");
  // The pattern "top|*" needs the bar, so "top" itself has no location although its child top|q
  // does.
  EXPECT_EQ(HDB_LOCATION_OPTION::get_option(fixture.names[2], false), nullptr);
  EXPECT_EQ(HDB_LOCATION_OPTION::get_option(fixture.names[1], false), options[1]);

  // Flags belong to the assignment behind an option: USED is set through the assignment here and
  // MATCHED through the option below, and the reset has to clear both.
  for (auto* option : options) option->get_assignment()->set_flag(HDB_ASSIGNMENT::FLAG_USED);
  options[0]->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
  fixture.ns.get_chip()->reset_assignment_flags(0);
  for (auto* option : options) {
    EXPECT_FALSE(option->test_flag(HDB_ASSIGNMENT::FLAG_USED));
    EXPECT_FALSE(option->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  }
}

TEST(HdbNamespace, SectionsByKindAndNameWithTheirOwnFlagReset) {
  HDB_NAMESPACE ns("top");
  HDB_SECTION* top = ns.get_top_section();
  HDB_SECTION* instances = top->add_section(HDB_SECTION_TYPE_INSTANCE, "");
  HDB_SECTION* load_18 = top->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "1.8 V");
  HDB_SECTION* load_33 = top->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "3.3-V LVTTL");
  // Adding a section of a kind and name that already exist returns the existing one, so repeated
  // calls cannot split its assignments over two sections.
  EXPECT_EQ(top->add_section(HDB_SECTION_TYPE_INSTANCE, ""), instances);
  EXPECT_EQ(HDB_SECTION::find_section(top, HDB_SECTION_TYPE_INSTANCE, ""), instances);
  // Kind and name both have to match. A null starting section is accepted and simply finds
  // nothing.
  EXPECT_EQ(HDB_SECTION::find_section(top, HDB_SECTION_TYPE_INSTANCE, "x"), nullptr);
  EXPECT_EQ(HDB_SECTION::find_section(nullptr, HDB_SECTION_TYPE_INSTANCE, ""), nullptr);
  // Sections of the same kind are told apart by name and listed in the order they were created.
  EXPECT_EQ(top->get_sections(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD), (std::vector<HDB_SECTION*>{load_18, load_33}));

  HDB_OPTION* in_section = instances->get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A3", "pin");
  HDB_OPTION* on_chip = ns.get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_A4", "pin");
  in_section->set_flag(HDB_ASSIGNMENT::FLAG_USED);
  on_chip->set_flag(HDB_ASSIGNMENT::FLAG_USED);
  // The two assignments have the same variable and target but live in different containers. The
  // chip's reset leaves the section's flag standing, and the section has to be reset by its own
  // call.
  ns.get_chip()->reset_assignment_flags(0);
  EXPECT_TRUE(in_section->test_flag(HDB_ASSIGNMENT::FLAG_USED));
  EXPECT_FALSE(on_chip->test_flag(HDB_ASSIGNMENT::FLAG_USED));
  instances->reset_assignment_flags(0);
  EXPECT_FALSE(in_section->test_flag(HDB_ASSIGNMENT::FLAG_USED));

  HDB_SOURCE_COMPONENT* component = ns.add_source_component("top.ksf");
  EXPECT_EQ(*ns.get_source_components(), (HDB_SOURCE_COMPONENTS{component}));
  EXPECT_EQ(component->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "")->get_type(), 37);
}

TEST(HdbNamespace, TheInstanceSectionAnswersOnlyWhenAskedAndAfterTheChip) {
  HDB_NAMESPACE ns("top");
  HDB_INSTANCE_NAME* pin = ns.get_name_table()->create_path("pin");
  HDB_INSTANCE_NAME* other = ns.get_name_table()->create_path("other");
  HDB_ASGN_CONTAINER& section = ns.get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "")->get_assignments();
  HDB_OPTION* in_section = section.add_assignment(ACF_VARIABLE_PLACE_REGION, "R1", "pin");
  HDB_OPTION* other_in_section = section.add_assignment(ACF_VARIABLE_PLACE_REGION, "R2", "other");
  HDB_OPTION* on_chip = ns.get_assignments().add_assignment(ACF_VARIABLE_PLACE_REGION, "R3", "other");
  auto const lookup = [](HDB_INSTANCE_NAME const* name, int flags) {
    return HDB_OPTION::get_option(name, ACF_VARIABLE_PLACE_REGION, false, flags);
  };
  // Without the flag, an assignment in the instance section is invisible even though its target is
  // exactly the name asked for.
  EXPECT_EQ(lookup(pin, 0), nullptr);
  EXPECT_EQ(lookup(pin, HDB_OPTION_LOOKUP_INSTANCE_SECTION), in_section);
  // Both the chip and the section have a region for "other". The section is asked after the chip,
  // so it fills gaps but does not override: R3 wins over R2.
  EXPECT_EQ(lookup(other, HDB_OPTION_LOOKUP_INSTANCE_SECTION), on_chip);
  EXPECT_NE(lookup(other, HDB_OPTION_LOOKUP_INSTANCE_SECTION), other_in_section);
}

TEST(HdbNamespace, TheNameManagerAnswersTheCurrentNamespace) {
  HDB_NAMESPACE ns("top", "design");
  HDB_INSTANCE_NAME* pin = ns.get_name_table()->create_path("top|pin");
  // With no current namespace there is no manager, and the static lookup by id returns null even
  // for an id that exists.
  EXPECT_EQ(hdb_get_current_name_mgr(), nullptr);
  EXPECT_EQ(HDB_NAME_MGR::get_iname(pin->get_id()), nullptr);
  hdb_set_current_namespace(&ns);
  HDB_NAME_MGR* manager = hdb_get_current_name_mgr();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->get_cap(), &ns);
  EXPECT_EQ(manager->get_cap_inst(), &ns);
  EXPECT_EQ(manager->get_top_section(), ns.get_top_section());
  EXPECT_EQ(HDB_NAME_MGR::get_iname(pin->get_id()), pin);
  // An id that belongs to no name gives null, so the caller has to check the result.
  EXPECT_EQ(HDB_NAME_MGR::get_iname(9999), nullptr);
  // Cleared before the namespace goes out of scope. The checks below work on the namespace and its
  // names directly and do not need it.
  hdb_set_current_namespace(nullptr);
  EXPECT_EQ(ns.get_rooted_at(), *ns.get_names().begin());
  // The tree's short name is the second constructor argument, "design", and not the namespace's
  // own name "top".
  EXPECT_EQ(ns.get_action_pt_tree()->get_short_name_symbol().view(), "design");
  EXPECT_EQ(pin->get_table()->get_namespace(), &ns);
}

TEST(HdbNamespace, NamesUseTheirOwnNamespacesSettings) {
  SettingsNamespace fixture("IO_STANDARD = \"1.8 V\" -to \"top|pin\"\n", {"top|pin"});
  // No current namespace is set, yet the name finds the setting, because it comes from the
  // namespace's own table.
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(fixture.names[0], ACF_VARIABLE_IO_STANDARD, false);
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->get_value(), "1.8 V");
}

TEST(HdbNamespace, DuplicatedNamesGetCopiesOfTheAssignmentsMadeToTheOriginal) {
  SettingsNamespace fixture("IO_STANDARD = \"1.8 V\" -to \"p\"\nBLOCK_MERGE_FROM = ON -from \"s\" -to \"p\"\n"
                            "FAMILY = Duskavel\nIO_STANDARD = LVDS -to \"p*\"\n",
                            {"p", "p(n)"});
  std::vector<HDB_ASSIGNMENT*> created;
  // Copies what was assigned to exactly "p": the IO standard and the merge, whose source "s" is
  // kept. The global FAMILY is left alone, and so is the pattern "p*", which covers p(n) anyway.
  // Four assignments plus two copies make 6.
  fixture.ns.mk_options_for_duplicated_names({{fixture.names[0], fixture.names[1]}}, &created);
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0]->get_target(), "p(n)");
  EXPECT_EQ(created[0]->get_value_text(), "1.8 V");
  EXPECT_EQ(created[1]->get_source(), "s");
  EXPECT_EQ(fixture.ns.get_assignments().size(), 6u);
  // Duplicating the root copies nothing, so global settings do not turn into settings of p(n). The
  // output list may be null.
  fixture.ns.mk_options_for_duplicated_names({{fixture.ns.get_rooted_at(), fixture.names[1]}}, nullptr);
  EXPECT_EQ(fixture.ns.get_assignments().size(), 6u);
}

TEST(HdbAssignment, ArgumentValuesQualifyAnAssignment) {
  HDB_ASGN_CONTAINER settings;
  HDB_OPTION* option = settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_A3", "p");
  EXPECT_FALSE(option->get_argument_value(ACF_ARGUMENT_RISE));
  settings.set_argument_value(option, ACF_ARGUMENT_RISE, "1");
  // Setting the same argument again replaces its value, so "2" is read back. The value pointer is
  // optional and can be left out to ask just whether the argument is there.
  settings.set_argument_value(option, ACF_ARGUMENT_RISE, "2");
  std::string value;
  EXPECT_TRUE(option->get_argument_value(ACF_ARGUMENT_RISE, &value));
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(option->get_argument_value(ACF_ARGUMENT_FALL, &value));
  // A copy made for another target carries the argument values with it.
  EXPECT_TRUE(settings.add_copy(*option, "q")->get_argument_value(ACF_ARGUMENT_RISE));
}

TEST(HdbSourceFile, FullPathAndExistence) {
  TEMP_DIR dir;
  dir.write("a.mif", "x");
  struct CASE {
    std::string name;
    std::string directory;
    std::string full_path;
    bool exists;
  } const cases[] = {
      {"a.mif", dir.path(), dir.file("a.mif"), true},
      {"./sub/../a.mif", dir.path(), dir.file("a.mif"), true},
      {dir.file("a.mif"), "/elsewhere", dir.file("a.mif"), true},
      {"missing.mif", dir.path(), dir.file("missing.mif"), false},
      {"", dir.path(), dir.path().string() + "/", false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    HDB_SOURCE_FILE const file(HDB_SOURCE_FILE_TYPE_MIF, c.name, c.directory);
    std::string full_path;
    // The path is filled in whether or not the file exists; the result tells just about existence.
    // "./sub/.." is folded away although no such directory was made, an absolute name ignores the
    // directory, and an empty name yields the directory itself, which does not count as an
    // existing file.
    EXPECT_EQ(file.get_fullpath(full_path), c.exists);
    EXPECT_EQ(full_path, c.full_path);
  }
}

TEST(HdbSourceFile, DigestAndTimeStamp) {
  HDB_SOURCE_FILE file(HDB_SOURCE_FILE_TYPE_HEX, "b.hex", "/p");
  // Digest and time stamp are plain stored values: empty and 0 until set, then returned as given,
  // without a file on disk.
  EXPECT_EQ(file.get_md5_digest(), "");
  EXPECT_EQ(file.get_time_stamp(), 0);
  file.set_md5_digest("d41d8cd98f00b204e9800998ecf8427e");
  file.set_time_stamp(1700000000);
  EXPECT_EQ(file.get_md5_digest(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(file.get_time_stamp(), 1700000000);
}

TEST(HdbSourceFile, TypeCatalogue) {
  EXPECT_EQ(HDB_SOURCE_FILE::get_first_extension(HDB_SOURCE_FILE_TYPE_SETTINGS), "ksf");
  EXPECT_EQ(HDB_SOURCE_FILE::get_first_extension(20), "ksf");
  // Extensions are indexed from 0. An index past the end of a type's list, or an unknown type such
  // as 999, gives an empty string and no error.
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(HDB_SOURCE_FILE_TYPE_VERILOG, 1), "vlg");
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(HDB_SOURCE_FILE_TYPE_VERILOG, 3), "");
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(999, 0), "");
  EXPECT_STREQ(HDB_SOURCE_FILE::get_type_name(12), "MIF");
  // Upper-case "MIF" is recognised as well, and an unknown extension gives type 0.
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("MIF"), 12);
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("vhdl"), HDB_SOURCE_FILE_TYPE_VHDL);
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("doc"), 0);
}

}  // namespace

namespace {

TEST(HdbIp, RecordsAreKeptByTheNamesNamespace) {
  HDB_NAMESPACE ns("top");
  HDB_INSTANCE_NAME* core = ns.get_name_table()->create_path("sub|core");
  HDB_INSTANCE_NAME* other = ns.get_name_table()->create_path("sub|other");
  EXPECT_FALSE(HDB_IP::get_basic_ip_info(core, true).has_ip_info());

  HDB_IP_BASIC_INFO record;
  record.m_ip_reference = "ip/fifo.kip";
  record.m_component_name = "fifo";
  record.m_author = "Korvane";
  // The record belongs to this one name. Neither the sibling "sub|other" nor the parent "sub" sees
  // it, and a null name, like one without a record, gets an empty one back.
  HDB_IP::set_basic_ip_info(core, record);
  EXPECT_EQ(HDB_IP::get_basic_ip_info(core, true), record);
  EXPECT_EQ(HDB_IP::get_basic_ip_info(core, false).m_component_name, "fifo");
  EXPECT_FALSE(HDB_IP::get_basic_ip_info(other, true).has_ip_info());
  EXPECT_FALSE(HDB_IP::get_basic_ip_info(core->get_parent(), true).has_ip_info());
  EXPECT_FALSE(HDB_IP::get_basic_ip_info(nullptr, true).has_ip_info());

  // Another namespace's name of the same id has its own record.
  HDB_NAMESPACE elsewhere("other");
  HDB_INSTANCE_NAME* twin = elsewhere.get_name_table()->create_path("sub|core");
  // The path is the first one created in both tables, so the ids agree. This has to hold for the
  // next check to mean something: with different ids it would pass even if records were kept by id
  // alone.
  ASSERT_EQ(twin->get_id(), core->get_id());
  EXPECT_FALSE(HDB_IP::get_basic_ip_info(twin, true).has_ip_info());
}

}  // namespace
