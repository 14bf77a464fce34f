// The legality front end: the current one, the installed checker, the plug-in
// registry, error routing and the message limit.
#include "cut_atom_legality_sys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <boost/optional/optional_io.hpp>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "child_process.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_plugin.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_debug_output.h"
#include "cut_msgs.h"
#include "dsym/dsym.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_system.h"
#include "internal_error_catcher.h"
#include "legality_checker_scope.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "thr/thr_drl.h"

namespace {

// Answers a fixed verdict for its types and records the atoms it was handed.
class TEST_PLUGIN : public CUT_ATOM_LEGALITY_PLUGIN {
 public:
  // supported_atom_types points into m_types, so that vector must not grow or be replaced
  // afterwards. It is set in the body, once the types have been moved into place. An empty list
  // gives a count of 0.
  TEST_PLUGIN(std::vector<std::uint16_t> types, bool verdict) : m_types(std::move(types)), m_verdict(verdict) {
    supported_atom_types = m_types.data();
    num_supported_atom_types = static_cast<std::uint32_t>(m_types.size());
  }
  // The pair is recorded before the verdict is returned, so tests can check both which front end
  // called and which atom it passed.
  bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) override {
    seen.push_back({legality, atom});
    return m_verdict;
  }
  std::vector<std::pair<CUT_ATOM_LEGALITY*, CDB_ATOM_NODE*>> seen;

 private:
  std::vector<std::uint16_t> m_types;
  bool m_verdict;
};

// The registry is the process's for good, so its tests run in fresh processes.
void first_registration_fills_the_type_map() {
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 0u);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_type_count(), 0u);
  // The plug-in supports no type at all, so the growth of the type map seen below comes from the
  // registration itself and not from an entry being filled.
  CUT_ATOM_LEGALITY::add_plugin(new TEST_PLUGIN({}, false));
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 1u);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_type_count(), static_cast<std::size_t>(dsym_get_max_cdb_atom_type()));
  // An entry exists for this type now, but it holds no plug-in.
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM), nullptr);
}
// Registration happens during static initialisation, which a child process goes through as well,
// so the body can be found there by its name.
testing::Environment* const l_first_registration =
    register_child_process_body("first_registration", &first_registration_fills_the_type_map);

void plugin_checks_its_types() {
  auto* plugin = new TEST_PLUGIN({CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM}, true);
  CUT_ATOM_LEGALITY::add_plugin(plugin);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM), plugin);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM), plugin);
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* pad = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  int asked = 0;
  // The checker refuses whatever it is given and counts the calls, so an atom that passes cannot
  // have gone through it.
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return ++asked, false; });
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  // The order matters: the cell goes first and leaves a false verdict behind, so the pad's true
  // answer can be seen not to overwrite it.
  EXPECT_FALSE(legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_TRUE(legality.check_atom(pad, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_EQ(asked, 1) << "the visitor core's checker is not asked for a plug-in's atom";
  EXPECT_FALSE(legality.is_legal()) << "keeps the verdict of the last visitor-path atom";
  ASSERT_EQ(plugin->seen.size(), 1u);
  EXPECT_EQ(plugin->seen[0].first, &legality);
  EXPECT_EQ(plugin->seen[0].second, pad);
  // The IBUF type already belongs to the first plug-in, so a second claim is refused. The expected
  // text is the failed condition itself, spelled as in the registry's code, so renaming a variable
  // there changes this string.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_LEGALITY::add_plugin(new TEST_PLUGIN({CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM}, false))),
            "s_atom_plugin[supported_atom_types[j]] == 0");
}
testing::Environment* const l_plugin_checks = register_child_process_body("plugin_checks", &plugin_checks_its_types);

TEST(AtomLegality, TheFirstRegistrationGivesEveryTypeAnEntry) {
  PROGRAM_RESULT const child = run_child_process("first_registration");
  EXPECT_EQ(child.status, 0) << child.output;
}

TEST(AtomLegality, APluginAnswersForItsTypesAndATypeHasOnePlugin) {
  PROGRAM_RESULT const child = run_child_process("plugin_checks");
  EXPECT_EQ(child.status, 0) << child.output;
}

// A plug-in of the user's kind: the must-have-fan-out rule of the rule library decides.
class FANOUT_RULE_PLUGIN : public CUT_ATOM_LEGALITY_PLUGIN {
 public:
  // The array member has its default initialiser, which runs before this body, so the pointer set
  // here already refers to filled storage.
  FANOUT_RULE_PLUGIN() {
    supported_atom_types = m_types;
    num_supported_atom_types = 1;
  }
  bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) override {
    // The rule is a temporary, created and processed in one statement. A rule is bound to the
    // first atom it processes, so each evaluation needs its own.
    CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE(MSG_POST_ERROR).process(legality->get_impl(), atom);
    // The verdict is read from the front end's flag, which the rule clears when it raises an
    // error. That works because the flag is legal when the plug-in is entered.
    return legality->get_impl()->is_legal();
  }

 private:
  std::uint16_t const m_types[1] = {CDB_ATOM_WYVREL_IO_PAD_ENUM};
};

void plugin_rules_leave_the_visitor_verdict() {
  CUT_ATOM_LEGALITY::add_plugin(new FANOUT_RULE_PLUGIN());
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* cell = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  CDB_ATOM_NODE* pad = n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  // Only the cell is legal for this checker, so the pad's result depends on the plug-in alone and
  // the two paths cannot be confused.
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM) { return atom == cell; });
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_TRUE(legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER));
  // The pad was built without any fan-out, so the rule fails on it. The verdict is asserted inside
  // the lambda because stdout_of hands back only the text.
  std::string const output = stdout_of([&] { EXPECT_FALSE(legality.check_atom(pad, RBCGEN_FLOW_TYPE_MAPPER)); });
  EXPECT_NE(output.find("Error ("), std::string::npos) << output;
  EXPECT_TRUE(legality.is_legal()) << "the register's verdict, which the rule's error does not clear";
  EXPECT_TRUE(legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER));
  // The pad is refused a second time although the cell's check in between ended legal, so the
  // plug-in's verdict is worked out afresh on each call.
  EXPECT_FALSE(legality.check_atom(pad, RBCGEN_FLOW_TYPE_MAPPER)) << "the plug-in starts from a legal verdict";
}
testing::Environment* const l_plugin_rules =
    register_child_process_body("plugin_rules", &plugin_rules_leave_the_visitor_verdict);

TEST(AtomLegality, APluginsRulesLeaveTheVerdictOfTheVisitorCore) {
  PROGRAM_RESULT const child = run_child_process("plugin_rules");
  EXPECT_EQ(child.status, 0) << child.output;
}

// A front end whose plug-in library cannot be loaded says why and checks without
// plug-ins; none stays current once it ends, and the next front end tries the load again.
void failed_loads_leave_no_front_end() {
  // The directory has to be set before a front end is built, because the constructor is what
  // triggers the load.
  thr_drl_set_search_directory("/nonexistent");
  std::string const missing = "cannot find libperiph_kfam.so in /nonexistent";
  for (int attempt = 0; attempt < 2; ++attempt) {
    // The front end is an unnamed temporary, destroyed at the end of this statement, so the
    // queries below see the state it leaves behind. Both rounds expect the same error, which shows
    // that a failed load is not remembered as done.
    std::string const output = stdout_of([] { (void)CUT_ATOM_LEGALITY(DEV_FAMILY_WYVREL, boost::none); });
    EXPECT_NE(output.find("Error (25100): "), std::string::npos) << attempt << output;
    EXPECT_NE(output.find(missing), std::string::npos) << attempt << output;
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 0u);
  }
#if defined(__SANITIZE_ADDRESS__)
  // This call returns non-zero when the leak detector finds unreachable memory and lets the
  // process go on, so the result becomes an ordinary expectation. It is compiled only when the
  // address sanitizer is on.
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the failed front ends' implementations are freed";
#endif
}
testing::Environment* const l_failed_loads =
    register_child_process_body("failed_loads", &failed_loads_leave_no_front_end);

TEST(AtomLegalityLoad, AFailedLoadLeavesNoFrontEndAndIsTriedAgain) {
  PROGRAM_RESULT const child = run_child_process("failed_loads");
  EXPECT_EQ(child.status, 0) << child.output;
}

// Checking atoms while no plug-in is registered enters no type into the registry.
void checks_without_plugins() {
  // The body depends on the parent test having set this variable before starting the child; getenv
  // gives null otherwise.
  thr_drl_set_search_directory(std::getenv("LEGALITY_SEARCH_DIRECTORY"));
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* cell = n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell");
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_TRUE(legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), nullptr);
  // The count is read last, after both check_atom and get_plugin have looked the type up, so
  // neither lookup may create an entry.
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_type_count(), 0u);
}
testing::Environment* const l_without_plugins =
    register_child_process_body("without_plugins", &checks_without_plugins);

// The plug-in library is loaded by the first front end of a process, once.
void first_front_end_loads_the_plugin_library() {
  // The rest depends on no directory having been chosen yet, hence the fatal assertion.
  ASSERT_EQ(thr_drl_get_search_directory(), "");
  CUT_ATOM_LEGALITY first(DEV_FAMILY_WYVREL, boost::none);
  // This program holds the library's code, so the loader looks beside the program.
  EXPECT_EQ(thr_drl_get_search_directory(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 1u);
  // The directory now holds no library, so the plug-in counted below can only be the one the first
  // front end brought in.
  thr_drl_set_search_directory("/nonexistent");
  CUT_ATOM_LEGALITY second(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_plugin_count(), 1u);
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &second);
}
testing::Environment* const l_first_load =
    register_child_process_body("first_load", &first_front_end_loads_the_plugin_library);

// With the directory the parent names as the host's search directory; the front end then
// checks an atom, and the child's status is the process's error count.
void front_end_loads_from_the_hosts_directory() {
  thr_drl_set_search_directory(std::getenv("LEGALITY_SEARCH_DIRECTORY"));
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  CDB_ATOM_NETLIST netlist;
  legality.check_atom(netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), RBCGEN_FLOW_TYPE_MAPPER);
  std::printf("checked; %zu plug-ins\n", CUT_ATOM_LEGALITY::get_plugin_count());
  // std::exit does not run the destructors of the locals above, so the status reflects what was
  // posted up to here: 0 when the library loaded without errors, 1 when the failed load was the
  // one error.
  std::exit(msg_error_count());
}
testing::Environment* const l_host_load =
    register_child_process_body("host_load", &front_end_loads_from_the_hosts_directory);

// The child inherits this process's environment.
PROGRAM_RESULT load_from(TEMP_DIR const& dir) {
  ::setenv("LEGALITY_SEARCH_DIRECTORY", dir.path().c_str(), 1);
  // The variable is set just around this call and removed afterwards, so children started by later
  // tests do not inherit a directory that is gone by then.
  PROGRAM_RESULT result = run_child_process("host_load");
  ::unsetenv("LEGALITY_SEARCH_DIRECTORY");
  return result;
}

TEST(AtomLegalityLoad, TheFirstFrontEndLoadsThePluginLibraryBesideTheLibrary) {
  PROGRAM_RESULT const child = run_child_process("first_load");
  EXPECT_EQ(child.status, 0) << child.output;
}

// A damaged installation is one error naming the library and the loader's reason; the
// front end goes on checking without plug-ins.
TEST(AtomLegalityLoad, ALibraryThatCannotBeLoadedIsAnErrorAndTheFrontEndChecksWithoutPlugins) {
  // Each `make` puts a different kind of obstacle at the library's path, or nothing at all for the
  // missing case. The lambdas capture nothing, which lets them convert to a plain function
  // pointer.
  struct CASE {
    char const* what;
    void (*make)(std::filesystem::path const& library);
    char const* reason;  // a part of the loader's reason
  } const cases[] = {
      {"missing", [](std::filesystem::path const&) {}, "cannot find libperiph_kfam.so in "},
      {"random bytes", [](std::filesystem::path const& library) { std::ofstream(library) << "\x7f" "ELF junk"; },
       "libperiph_kfam.so"},
      {"without the entry",
       [](std::filesystem::path const& library) { std::filesystem::copy_file(KORVANE_DRL_PROBE, library); },
       ": undefined symbol: kfam_load_cut_atom_legality_plugins"},
      {"a directory", [](std::filesystem::path const& library) { std::filesystem::create_directory(library); },
       "libperiph_kfam.so"},
      {"a named pipe", [](std::filesystem::path const& library) { ASSERT_EQ(::mkfifo(library.c_str(), 0644), 0); },
       "libperiph_kfam.so"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own directory because all of them use the same file name inside it.
    TEMP_DIR const dir;
    c.make(dir.path() / "libperiph_kfam.so");
    PROGRAM_RESULT const child = load_from(dir);
    // The child exits with its error count, so 1 means the load failure was reported exactly once
    // and checking the atom added no error.
    EXPECT_EQ(child.status, 1) << child.output;
    EXPECT_NE(child.output.find("The legality plug-in library \"periph_kfam\" cannot be loaded: "), std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find(c.reason), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("Atom legality checks run without plug-in checks"), std::string::npos) << child.output;
    // The child prints this after check_atom has returned, so it also proves that the front end
    // went on working and did not stop or hang on the damaged library.
    EXPECT_NE(child.output.find("checked; 0 plug-ins"), std::string::npos) << child.output;
    // Leaving off the first letter makes the search match "Internal" and "internal" alike.
    EXPECT_EQ(child.output.find("nternal"), std::string::npos) << child.output;
  }
}

TEST(AtomLegalityLoad, CheckingAtomsWithoutPluginsAddsNoRegistryEntries) {
  TEMP_DIR const dir;
  // Unlike the damaged cases above, this library is expected to load without an error and to leave
  // the registry empty.
  std::filesystem::copy_file(KORVANE_NO_PLUGINS, dir.path() / "libperiph_kfam.so");
  ::setenv("LEGALITY_SEARCH_DIRECTORY", dir.path().c_str(), 1);
  PROGRAM_RESULT const child = run_child_process("without_plugins");
  ::unsetenv("LEGALITY_SEARCH_DIRECTORY");
  EXPECT_EQ(child.status, 0) << child.output;
}

TEST(AtomLegalityLoad, TheHostsDirectoryHoldingTheLibraryIsKept) {
  TEMP_DIR const dir;
  std::filesystem::copy_file(KORVANE_KFAM_FOR_TESTS, dir.path() / "libperiph_kfam.so");
  PROGRAM_RESULT const child = load_from(dir);
  // Status 0 means no error was posted, so the library was found in the directory the host had
  // named.
  EXPECT_EQ(child.status, 0) << child.output;
}

TEST(AtomLegality, TheStaticErrorRoutineGoesThroughTheCurrentFrontEnd) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // The test keeps ownership and passes the same raw pointer twice below, so the routine must not
  // free the message.
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::MAC_PORT_FANOUT_EXCEED_ONE(atom->get_string_hpath(), "P"));
  std::string const text = error->get_msg_text();
  // With debug output on, an error that a front end holds back still shows up as a debug line,
  // which is how the test sees where it went.
  CUT_DEBUG_OUTPUT const debug;
  auto older = std::make_unique<CUT_ATOM_LEGALITY>(DEV_FAMILY_WYVREL, boost::none);
  CUT_ATOM_LEGALITY newer(DEV_FAMILY_WYVREL, boost::none);
  // Posting is switched off in the newer front end alone. The debug line expected below therefore
  // proves that the static routine used that one, as the older would have posted a real error.
  newer.set_dont_post_error_messages(true);
  EXPECT_EQ(stdout_of([&] { CUT_ATOM_LEGALITY::process_error_msg(error.get()); }),
            "Debug (CUT): atom check failure: " + text + "\n");
  // The older front end is destroyed while the newer one is still alive, and yet no front end is
  // current afterwards; the newer one does not stay or become current again.
  older.reset();
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
  // With no current front end the message is posted directly as an error, and the newer one's
  // switch no longer has a say.
  EXPECT_EQ(stdout_of([&] { CUT_ATOM_LEGALITY::process_error_msg(error.get()); }),
            "Error (" + std::to_string(error->get_id()) + "): " + text + "\n");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_LEGALITY::process_error_msg(nullptr)), "error_msg != 0");
}

TEST(AtomLegality, TheLatestFrontEndIsCurrentWhileItLives) {
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
  {
    CUT_ATOM_LEGALITY first(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &first);
    {
      // The literal 3 converts to a boost::optional<int> holding 3, where the other front ends
      // pass boost::none for no limit.
      CUT_ATOM_LEGALITY second(DEV_FAMILY_DUSKAVEL, 3);
      EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &second);
      EXPECT_EQ(second.get_family(), DEV_FAMILY_DUSKAVEL);
      EXPECT_EQ(second.get_message_limit(), boost::optional<int>(3));
    }
    // Destroying any front end leaves none current.
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
  }
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
}

TEST(AtomLegality, ModesStartAsTheIniSwitchesSay) {
  {
    CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_FALSE(legality.is_post_fit_mode());
    EXPECT_FALSE(legality.is_always_post_warnings());
    EXPECT_FALSE(legality.is_dont_post_error_messages());
    EXPECT_FALSE(legality.is_post_clkbuf_merge_mode());
    legality.set_post_clkbuf_merge_mode(true);
    EXPECT_TRUE(legality.is_post_clkbuf_merge_mode());
  }
  // The switches are set before the second front end is built, and the first one has already gone,
  // so the expected values are those a new object starts with.
  CFG_TEST_VALUE const post_fit("cut_atom_legality_post_fit_mode", "on");
  CFG_TEST_VALUE const always("cut_atom_legality_always_post_warnings", "on");
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_TRUE(legality.is_post_fit_mode());
  EXPECT_TRUE(legality.is_always_post_warnings());
}

TEST(AtomLegality, EveryAtomIsLegalWithoutAChecker) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  // The flag is already legal before any atom has been checked.
  EXPECT_TRUE(legality.is_legal());
  EXPECT_TRUE(legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER));
}

TEST(AtomLegality, TheInstalledCheckerAnswersForEveryFrontEnd) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* good = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* bad = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CUT_ATOM_LEGALITY* seen_front_end = nullptr;
  // An optional tells "the checker was not asked" apart from every real flow value, which a plain
  // enum variable could not do.
  std::optional<RBCGEN_FLOW_TYPE_ENUM> seen_flow;
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY& legality, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
    seen_front_end = &legality;
    seen_flow = flow;
    return atom != bad;
  });
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_FALSE(legality.check_atom(bad, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_FALSE(legality.is_legal());
  EXPECT_EQ(seen_front_end, &legality);
  EXPECT_EQ(seen_flow, RBCGEN_FLOW_TYPE_MAPPER);
  // The legal atom is checked after the illegal one, so is_legal has to go from false back to
  // true: it holds the latest verdict and does not accumulate.
  EXPECT_TRUE(legality.check_atom(good, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_TRUE(legality.is_legal());
}

TEST(AtomLegality, TheDetailMessageLimitIsSetting1667OfTheNamespace) {
  HDB_NAMESPACE ns("design");
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(&ns), boost::none);
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(nullptr), boost::none);
  ns.get_assignments().add_assignment(ACF_VARIABLE_MAX_FANOUT_LIMIT, "25");
  // The setting is stored as the text "25" and comes back as the integer 25; a missing setting and
  // a null namespace both gave boost::none above.
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(&ns), boost::optional<int>(25));
}

// Posts through a front end's post_msg_without_duplicates and answers what reached stdout.
class AtomLegalityDeduplication : public testing::Test {
 protected:
  // The boolean that post_msg_without_duplicates returns is dropped here; a test that needs it
  // calls the method directly. The default limit of 0 means no limit.
  static std::string post(CUT_ATOM_LEGALITY& legality, MSG_POST* msg, CDB_ATOM_NODE* atom, int limit = 0) {
    return stdout_of([&] { legality.get_impl()->post_msg_without_duplicates(msg, atom, limit); });
  }
  CDB_ATOM_NETLIST m_netlist;
  // Each call creates a new atom, so a test that wants to repeat a message on the same atom must
  // keep the returned pointer.
  CDB_ATOM_NODE* atom() { return m_netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM); }
};

TEST_F(AtomLegalityDeduplication, AnErrorIsPostedOncePerAtomForTheProcess) {
  CDB_ATOM_NODE* const cell = atom();
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_RAM_USE_SAME_CLOCK_FOR_ALL_INPUT_REGS("r", "p"));
  std::string const line = "Error (15006): " + error->get_msg_text() + "\n";
  {
    CUT_ATOM_LEGALITY first(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_EQ(post(first, error.get(), cell), line);
  }
  CUT_ATOM_LEGALITY second(DEV_FAMILY_WYVREL, boost::none);
  // The front end that posted the error has been destroyed, so the record that silences this call
  // is kept outside any front end.
  EXPECT_EQ(post(second, error.get(), cell), "");
  // The return value is false when the message was held back as a duplicate.
  EXPECT_FALSE(second.get_impl()->post_msg_without_duplicates(error.get(), cell, 0));
  EXPECT_EQ(post(second, error.get(), atom()), line) << "another atom gets it";
}

TEST_F(AtomLegalityDeduplication, AnAtomMadeOnAFreedIdIsAnotherAtom) {
  CDB_ATOM_NODE* const first = atom();
  // The id is copied now because the node is destroyed before the comparison.
  std::uint32_t const id = first->get_id();
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_VV_RAM_UNSUPPORTED_RBW_MODE("a", "b", "c", "d"));
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_NE(post(legality, error.get(), first), "");
  m_netlist.destroy_node(first);
  CDB_ATOM_NODE* const second = atom();
  // The test means something only if the new atom has the old id. A record keyed on the id alone
  // would then silence the second post.
  ASSERT_EQ(second->get_id(), id) << "the fixture must reuse the id";
  EXPECT_NE(post(legality, error.get(), second), "");
}

TEST_F(AtomLegalityDeduplication, AlwaysPostedWarningsAreNotRecorded) {
  CDB_ATOM_NODE* const cell = atom();
  std::unique_ptr<MSG_W> const warning(MSG_CUT::W::PLL_LVDS_NOT_FEEDING_SERDES_CONVERTED("pll"));
  std::string const line = "Warning (15052): " + warning->get_msg_text() + "\n";
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  legality.set_always_post_warnings(true);
  EXPECT_EQ(post(legality, warning.get(), cell), line);
  EXPECT_EQ(post(legality, warning.get(), cell), line);
  legality.set_always_post_warnings(false);
  // This post shows that the two before it left no record. It makes the record itself, now that
  // the mode is off, and so the fourth one is silent.
  EXPECT_EQ(post(legality, warning.get(), cell), line);
  EXPECT_EQ(post(legality, warning.get(), cell), "");
}

TEST_F(AtomLegalityDeduplication, ALimitStopsFurtherAtomsAndZeroOrLessIsNone) {
  // No other test in this fixture posts this message, so the atoms counted against the limit are
  // those created below.
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::VV_MLAB_ILLEGAL_WIDTH_WITH_FIX("m", "p", 3, 4));
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_NE(post(legality, error.get(), atom(), 0), "");
  EXPECT_NE(post(legality, error.get(), atom(), -1), "");
  // Limits of 0 and -1 let two atoms through, so a limit of 2 is used up and the third atom gets
  // nothing.
  EXPECT_EQ(post(legality, error.get(), atom(), 2), "") << "two atoms have it already";
  // The refused atom was not counted: two atoms still have the message, 2 is below 3, and this one
  // is posted. The next call passes with three atoms on record because 0 sets no limit.
  EXPECT_NE(post(legality, error.get(), atom(), 3), "");
  EXPECT_NE(post(legality, error.get(), atom(), 0), "");
}

TEST_F(AtomLegalityDeduplication, WithErrorPostingOffTheAtomIsStillRecorded) {
  CDB_ATOM_NODE* const cell = atom();
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_RAM_USE_SAME_CLOCK_FOR_ALL_INPUT_REGS("quiet", "p"));
  CUT_DEBUG_OUTPUT const debug;
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  legality.set_dont_post_error_messages(true);
  EXPECT_EQ(post(legality, error.get(), cell), "Debug (CUT): atom check failure: " + error->get_msg_text() + "\n");
  legality.set_dont_post_error_messages(false);
  // The error reached only the debug output, but the atom was recorded then, so switching posting
  // back on does not bring the error out later.
  EXPECT_EQ(post(legality, error.get(), cell), "");
}

TEST_F(AtomLegalityDeduplication, NullArgumentsAreInternalErrors) {
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  std::unique_ptr<MSG_E> const error(MSG_CUT::E::CUT_RAM_USE_SAME_CLOCK_FOR_ALL_INPUT_REGS("n", "p"));
  // One condition covers both arguments, so a null message and a null atom give the same text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.get_impl()->post_msg_without_duplicates(nullptr, atom(), 0)),
            "msg!=0 && atom!=0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.get_impl()->post_msg_without_duplicates(error.get(), nullptr, 0)),
            "msg!=0 && atom!=0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.get_impl()->process_error_msg(nullptr)), "error_msg != 0");
}

// The visitor core: what runs for which atom.
TEST(AtomLegalityVisitor, FastMifGenerationSkipsTheAtomCheckerAndABlackBoxIsLegal) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* const box = netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM);
  CDB_ATOM_NODE* const cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  int asked = 0;
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return ++asked, false; });
  {
    // The switch is limited to this block. Both atoms are legal while it is on although the
    // checker would refuse them, and the front end built after the block meets the checker again.
    CFG_TEST_VALUE const fast("fast_mif_generation", "on");
    CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_TRUE(legality.check_atom(box, RBCGEN_FLOW_TYPE_MAPPER));
    EXPECT_TRUE(legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER));
    EXPECT_EQ(asked, 0);
  }
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_FALSE(legality.check_atom(box, RBCGEN_FLOW_TYPE_MAPPER)) << "a black box still meets the atom checker";
  // The count goes from 0 to 1, so the refusal of the black box came from the installed checker
  // and not from the visitor core.
  EXPECT_EQ(asked, 1);
}

TEST(AtomLegalityVisitor, TheGenericPllPassesToTheAtomChecker) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* const pll = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  // Being generic is the premise of this test; the next test shows that another generic type is
  // refused with an internal error.
  ASSERT_TRUE(pll->is_generic());
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  // An empty text means that no internal error was raised. The verdict is asserted inside the
  // macro's argument, so both facts come from one call.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(EXPECT_TRUE(legality.check_atom(pll, RBCGEN_FLOW_TYPE_MAPPER))), "");
  // The checker is installed after the front end was built and is still asked, so it is looked up
  // when an atom is checked and not when the front end is constructed.
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return false; });
  EXPECT_FALSE(legality.check_atom(pll, RBCGEN_FLOW_TYPE_MAPPER));
}

TEST(AtomLegalityVisitor, AnyOtherGenericAtomIsAnInternalError) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* const clkbuf = netlist.create_node(CDB_ATOM_VELTRONAV_CLKBUF_ENUM);
  ASSERT_TRUE(clkbuf->is_generic());
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.check_atom(clkbuf, RBCGEN_FLOW_TYPE_MAPPER)), "generic atoms are removed");
}

// In a fresh process: the first atom of a type without a check writes the debug line.
void unchecked_types_are_reported_once() {
  CUT_DEBUG_OUTPUT const debug;
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* const pll = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  CDB_ATOM_NODE* const vlrg = netlist.create_node(CDB_ATOM_WYVREL_FF_VLRG_ENUM);
  // The PLL is checked four times, twice by each of two front ends, and one line is expected, so
  // the record of reported types outlives a front end.
  for (int front_end = 0; front_end < 2; ++front_end) {
    CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
    legality.check_atom(pll, RBCGEN_FLOW_TYPE_MAPPER);
    legality.check_atom(pll, RBCGEN_FLOW_TYPE_MAPPER);
    // This type must stay silent: the parent test counts the debug lines of the whole output and
    // allows just the one for the PLL.
    legality.check_atom(vlrg, RBCGEN_FLOW_TYPE_MAPPER);
  }
}
testing::Environment* const l_unchecked_types =
    register_child_process_body("unchecked_types", &unchecked_types_are_reported_once);

TEST(AtomLegalityVisitor, ATypeWithoutACheckIsReportedOncePerProcess) {
  PROGRAM_RESULT const child = run_child_process("unchecked_types");
  ASSERT_EQ(child.status, 0) << child.output;
  EXPECT_EQ(occurrences(child.output, "Debug (CUT): "), 1) << child.output;
  // The newline is part of the searched text, so the type number must match in full and not merely
  // as the start of a longer one.
  EXPECT_EQ(occurrences(child.output, "Debug (CUT): Legality checking not implemented for CDB_ATOM_TYPE #" +
                                          std::to_string(CDB_ATOM_VELTRONAV_PLL_ENUM) + "\n"),
            1);
}

// The bus-width check, on a Wyvrel RAM block: its ECC parity input is 8 bits wide, its
// byte-enable input 4, its ECC status output 2, its write enable 1.
class AtomLegalityBusWidth : public testing::Test {
 protected:
  // The RAM block's own rules stay out.
  CFG_TEST_VALUE const m_skip_ram_rules{"wy_m20k_skip_cut_legality_checks", "on"};
  CDB_ATOM_NODE* ram(std::string const& name) { return m_builder.atom(CDB_ATOM_WYVREL_RAM_ENUM, name); }
  static void input_bits(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, std::vector<unsigned short> const& bits) {
    for (unsigned short bit : bits) NETLIST_BUILDER::in(atom, port, bit);
  }
  // The last bit is included: bits_to(9) gives bits 0 to 9, which is ten connections.
  static std::vector<unsigned short> bits_to(unsigned short last) {
    std::vector<unsigned short> bits;
    for (unsigned short bit = 0; bit <= last; ++bit) bits.push_back(bit);
    return bits;
  }
  // The expected text is built by the same message factory the check is expected to use, with the
  // block's type name fixed, so rewording the message does not break these tests.
  static std::string too_many(std::string const& atom, std::string const& port, int connections, int width) {
    std::unique_ptr<MSG_E> const msg(MSG_CUT::E::CUT_ATOM_BUS_WIDTH_TOO_MANY_CONNECTIONS(atom, port, "wyvrel_ram", connections, width));
    return msg->get_msg_text();
  }
  NETLIST_BUILDER m_builder;
};

TEST_F(AtomLegalityBusWidth, ABusWiderThanItsPortIsAnError) {
  CDB_ATOM_NODE* const atom = ram("r");
  input_bits(atom, DB_IPORT_ECC_ENCODER_PARITY, bits_to(9));
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  // Without the check the atom would simply pass, so the test stops here if it is off.
  ASSERT_TRUE(cut_visitor_core(legality).is_bus_width_check_on());
  std::string const out = stdout_of([&] { EXPECT_FALSE(legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER)); });
  EXPECT_NE(out.find(too_many("r", "eccencparity", 10, 8)), std::string::npos) << out;
  // This line spells out the number and the start of the text, which the comparison above, built
  // from the factory, would not pin down.
  EXPECT_NE(out.find("Error (15332): Port eccencparity of "), std::string::npos) << out;
  EXPECT_FALSE(legality.is_legal());
}

TEST_F(AtomLegalityBusWidth, CountingStopsAtTheFirstMissingBitAndSingleBitPortsAreNotExamined) {
  CDB_ATOM_NODE* const atom = ram("gap");
  // The port is 8 bits wide, so bits 0 to 7 fit and bit 8 is the first that would be too many. Bit
  // 8 is not connected, so the count ends there and bit 9 goes unnoticed.
  input_bits(atom, DB_IPORT_ECC_ENCODER_PARITY, {0, 9});
  // The port is 1 bit wide and has two connections, which would be too many if ports of that width
  // were examined.
  input_bits(atom, DB_IPORT_PORT_A_WRITE_ENABLE, {0, 1});
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_TRUE(cut_visitor_core(legality).check_wysiwyg_bus_width(atom));
}

TEST_F(AtomLegalityBusWidth, TwoWidePortsGiveTwoErrorsInputsFirst) {
  CDB_ATOM_NODE* const atom = ram("two");
  // The outputs are connected before the input, so the order of the errors below cannot come from
  // the order of building.
  NETLIST_BUILDER::out(atom, DB_ECCSTATUS, 2);
  NETLIST_BUILDER::out(atom, DB_ECCSTATUS, 3);
  // Only bit 4 is connected, yet the error below speaks of 5 connections. The number is the
  // highest bit reached plus one, counted on from the port's width of 4, and missing lower bits do
  // not reduce it. For the status output, bits 2 and 3 on a width of 2 give 4 in the same way.
  input_bits(atom, DB_IPORT_PORT_A_BYTE_ENABLE, {4});
  CUT_DEBUG_OUTPUT const debug;
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  legality.set_dont_post_error_messages(true);
  // Equality on the whole output fixes the number of errors and their order, and shows that the
  // check goes on to the outputs after a port has failed.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(cut_visitor_core(legality).check_wysiwyg_bus_width(atom)); }),
            "Debug (CUT): Too many connections found for port portabyteenamasks of atom two\n"
            "Debug (CUT): atom check failure: " + too_many("two", "portabyteenamasks", 5, 4) + "\n"
            "Debug (CUT): Too many connections found for port eccstatus of atom two\n"
            "Debug (CUT): atom check failure: " + too_many("two", "eccstatus", 4, 2) + "\n");
}

TEST_F(AtomLegalityBusWidth, TheSwitchOrAFamilyWithoutTheTraitTurnsTheCheckOff) {
  CDB_ATOM_NODE* const atom = ram("off");
  // Ten connections on an 8-bit port are an error when the check is on, so the two passes below
  // mean that it did not run.
  input_bits(atom, DB_IPORT_ECC_ENCODER_PARITY, bits_to(9));
  {
    CFG_TEST_VALUE const disabled("disable_wysiwyg_bus_width_check", "on");
    CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_TRUE(legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER));
  }
  // The disabling switch ended with the block above, so here the family alone keeps the check off.
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_KESTRAMO_GX, boost::none);
  EXPECT_FALSE(cut_visitor_core(legality).is_bus_width_check_on());
  EXPECT_TRUE(legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER));
}

TEST_F(AtomLegalityBusWidth, PortAtomsAndBlackBoxesPassAndANullAtomIsAnInternalError) {
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  CDB_ATOM_NODE* const box = m_builder.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  CDB_ATOM_NODE* const port = m_builder.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "port");
  EXPECT_TRUE(cut_visitor_core(legality).check_wysiwyg_bus_width(box));
  EXPECT_TRUE(cut_visitor_core(legality).check_wysiwyg_bus_width(port));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_visitor_core(legality).check_wysiwyg_bus_width(nullptr)), "atom != NULL");
}

// In a fresh process: a plug-in for the RAM block that answers true, writing a marker.
class MARKING_PLUGIN : public TEST_PLUGIN {
 public:
  MARKING_PLUGIN() : TEST_PLUGIN({CDB_ATOM_WYVREL_RAM_ENUM}, true) {}
  // The marker goes to stdout before the base class answers, so its place in the output shows when
  // the plug-in ran relative to a posted error.
  bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) override {
    std::printf("[plugin]\n");
    return TEST_PLUGIN::evaluate_atom(legality, atom);
  }
};

void plugin_atoms_meet_the_bus_width_check() {
  CUT_ATOM_LEGALITY::add_plugin(new MARKING_PLUGIN);
  NETLIST_BUILDER builder;
  CDB_ATOM_NODE* const ram = builder.atom(CDB_ATOM_WYVREL_RAM_ENUM, "r");
  for (unsigned short bit = 0; bit <= 9; ++bit) NETLIST_BUILDER::in(ram, DB_IPORT_ECC_ENCODER_PARITY, bit);
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  // The plug-in answers true for this atom, so the refusal can come only from the bus-width check:
  // bits 0 to 9 make ten connections on an 8-bit port.
  EXPECT_FALSE(legality.check_atom(ram, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_TRUE(legality.is_legal()) << "a plug-in's atom leaves the verdict as it was";
  std::fflush(stdout);
}
testing::Environment* const l_plugin_bus_width =
    register_child_process_body("plugin_bus_width", &plugin_atoms_meet_the_bus_width_check);

TEST_F(AtomLegalityBusWidth, APluginAtomWithAWideBusIsIllegalAndTheErrorComesFirst) {
  PROGRAM_RESULT const child = run_child_process("plugin_bus_width");
  ASSERT_EQ(child.status, 0) << child.output;
  auto const error = child.output.find(
      "Error (15332): Port eccencparity of wyvrel_ram \"r\" has 10 connections, but the maximum bus width of port "
      "eccencparity is 8. Disconnect the extra connections from the specified port. The Tarnex FPGA Knowledge "
      "Database contains many articles with specific details on how to resolve this error. Visit the Knowledge "
      "Database and search for this specific error message number.\n");
  auto const plugin = child.output.find("[plugin]\n");
  ASSERT_NE(error, std::string::npos) << child.output;
  // Both offsets refer to the same captured output, so the smaller one was written first: the
  // width error precedes the plug-in's marker, and the plug-in is still asked after the width
  // check has failed.
  EXPECT_LT(error, plugin) << child.output;
}

}  // namespace
