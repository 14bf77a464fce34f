// The equation files: the INI gates, the paths, the files of a fixture design loaded
// through the compiler facade against their checked-in copies, and the two faults of
// files that fail to be written and of names that carry markup.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cmp/cmp_facade.h"
#include "cut_debug_output.h"
#include "cut_eqn_writer.h"
#include "cut_eqn_writer_sys.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_design.h"
#include "khd/khd_root.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "ver/ver_version.h"

namespace {

namespace fs = std::filesystem;

fs::path const FIXTURE = fs::path(KORVANE_TEST_DATA) / "projects/equations";

// The fixture project copied to a directory of its own, loaded through the facade.
class LOADED_FIXTURE {
 public:
  LOADED_FIXTURE() {
    fs::copy(FIXTURE, m_dir.path(), fs::copy_options::recursive);
    fs::remove_all(m_dir.path() / "expected");
    m_facade.set_family(DEV_FAMILY_DUSKAVEL);
    KHD_ROOT* root = KHD_ROOT::get();
    EXPECT_TRUE(root->set_facade(&m_facade));
    KHD_DESIGN* design = root->get_design();
    EXPECT_TRUE(design->get_database_utils()->load_design(KHD_DATABASE_UTILS::get_latest_snapshot(),
                                                           KHD_LOAD_TYPE_FULL, {}))
        << design->get_last_error();
    m_facade.set_revision_namespace(design->get_top_partition()->get_current_state()->get_namespace(), false);
  }
  ~LOADED_FIXTURE() { KHD_ROOT::get()->reset(); }
  LOADED_FIXTURE(LOADED_FIXTURE const&) = delete;
  LOADED_FIXTURE& operator=(LOADED_FIXTURE const&) = delete;

  CMP_FACADE* facade() { return &m_facade; }
  CDB_ATOM_NETLIST* netlist() const {
    return KHD_ROOT::get()->get_design()->get_top_partition()->get_current_state()->get_atom_netlist();
  }
  fs::path file(std::string const& name) const { return m_dir.path() / name; }
  bool has(std::string const& name) const { return fs::exists(file(name)); }

 private:
  TEMP_DIR m_dir;
  CMP_FACADE m_facade{m_dir.file("equations"), ""};
};

// The switches of one run; an unset one keeps the store's default.
struct SWITCHES {
  char const* generate = "off";
  char const* skip = "off";
  char const* user_text = "off";
  char const* user_html = "on";
  char const* no_reports = "off";
};

class SWITCHES_SET {
 public:
  explicit SWITCHES_SET(SWITCHES const& s)
      : m_generate("cut_generate_equation_files", s.generate),
        m_skip("cut_skip_eqn_writer", s.skip),
        m_user_text("generate_equation_files", s.user_text),
        m_user_html("generate_html_equation_files", s.user_html),
        m_no_reports("rpl_no_reports", s.no_reports) {}

 private:
  CFG_TEST_VALUE m_generate, m_skip, m_user_text, m_user_html, m_no_reports;
};

TEST(EqnWriterFixture, WritesTheCheckedInTextAndHtmlFiles) {
  LOADED_FIXTURE fixture;
  SWITCHES_SET const on(SWITCHES{.generate = "on"});
  FIO_PATH const path = cut_write_equation_files(fixture.facade(), false);
  EXPECT_EQ(fs::path(path.fullpath()), fixture.file("equations.map.eqn"));
  EXPECT_EQ(read_file_text(fixture.file("equations.map.eqn")),
            read_file_text(FIXTURE / "expected/equations.map.eqn"));
  EXPECT_EQ(read_file_text(fixture.file("equations.map.eqn.htm")),
            read_file_text(FIXTURE / "expected/equations.map.eqn.htm"));
}

// Every link of the HTML file names an anchor of it; each term's anchor is there once, a
// sub-equation's once per term that writes it (every bit of a RAM block writes its own).
// The text file is the HTML file without its HTML-only items.
TEST(EqnWriterFixture, HtmlLinksNameItsAnchorsAndTheTextIsTheHtmlWithoutMarkup) {
  std::string const html = read_file_text(FIXTURE / "expected/equations.map.eqn.htm");
  std::string const text = read_file_text(FIXTURE / "expected/equations.map.eqn");
  ASSERT_FALSE(html.empty());
  std::set<std::string> terms;
  std::regex const term("<P> --([^ ]*) is ");
  for (std::sregex_iterator it(html.begin(), html.end(), term), end; it != end; ++it)
    EXPECT_TRUE(terms.insert((*it)[1]).second) << "term twice: " << (*it)[1];
  std::set<std::string> anchors;
  std::regex const anchor("<A NAME=\"([^\"]*)\">");
  for (std::sregex_iterator it(html.begin(), html.end(), anchor), end; it != end; ++it)
    EXPECT_TRUE(anchors.insert((*it)[1]).second || !terms.count((*it)[1])) << "term anchor twice: " << (*it)[1];
  std::regex const link("<A HREF=\"#([^\"]*)\">");
  int links = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it, ++links)
    EXPECT_EQ(anchors.count((*it)[1]), 1u) << "no anchor for " << (*it)[1];
  EXPECT_GT(links, 0);

  std::string const head = "<html>\n<head>\n<TITLE>HTML file for equations </TITLE>\n</head>\n<body>\n<p>\n";
  ASSERT_EQ(html.substr(0, head.size()), head);
  ASSERT_TRUE(html.ends_with("</body></html>"));
  std::string stripped = html.substr(head.size(), html.size() - head.size() - std::string("</body></html>").size());
  stripped = std::regex_replace(stripped, std::regex("<P><A NAME=\"[^\"]*\">|<A HREF=\"#[^\"]*\">|</A>|<br>|<P> "), "");
  EXPECT_EQ(stripped, text);
  EXPECT_TRUE(text.starts_with(std::string("-- ") + ver_get_copyright_string() + "\n"));
}

// The banner line that ends in three blanks keeps one.
TEST(EqnWriterFixture, BannerLinesKeepOneTrailingBlank) {
  std::string const text = read_file_text(FIXTURE / "expected/equations.map.eqn");
  EXPECT_NE(text.find("-- It is meant to be read by people; tools should not rely on its layout. \n"), std::string::npos);
}

struct GATE_CASE {
  char const* what;
  SWITCHES switches;
  bool text_written;
  bool html_written;
  char const* debug_line;  // one the run writes
};

TEST(EqnWriterGates, TheInitialisationSwitchesDecideWhatIsWritten) {
  GATE_CASE const cases[] = {
      {"generate wins over skip and the user switch", {.generate = "on", .skip = "on", .user_text = "off"}, true, true,
       "Enabling EQN writer by INI"},
      {"skip", {.skip = "on", .user_text = "on"}, false, false, "Skipped EQN writing by INI"},
      {"user switch off", {}, false, false, "Skipped EQN writing by User INI"},
      {"user switch on", {.user_text = "on"}, true, true, "Start equations.map.eqn.htm generation..."},
      {"no html without its switch", {.user_text = "on", .user_html = "off"}, true, false,
       "Skipping HTML equation file generation: equations.map.eqn.htm"},
      {"no reports", {.generate = "on", .no_reports = "on"}, true, false,
       "Skipping HTML equation file generation: equations.map.eqn.htm"},
  };
  for (GATE_CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    LOADED_FIXTURE fixture;
    SWITCHES_SET const set(c.switches);
    CUT_DEBUG_OUTPUT const debug;
    FIO_PATH path;
    std::string const out = stdout_of([&] { path = cut_write_equation_files(fixture.facade(), false); });
    EXPECT_EQ(path.fullpath().empty(), !c.text_written);
    EXPECT_EQ(fixture.has("equations.map.eqn"), c.text_written);
    EXPECT_EQ(fixture.has("equations.map.eqn.htm"), c.html_written);
    EXPECT_EQ(occurrences(out, c.debug_line), 1) << out;
    EXPECT_EQ(occurrences(out, "seconds writing EQNs"), c.text_written ? 1 : 0) << out;
  }
}

TEST(EqnWriterPaths, StageNamesTheFileAndAnEmptyTextPathMeansBothDefaults) {
  LOADED_FIXTURE fixture;
  CUT_EQN_WRITER const writer(fixture.facade());
  EXPECT_EQ(writer.get_partition_extension(), "");
  EXPECT_EQ(writer.get_eqn_output_path(true).filename(), "equations.fit.eqn");
  EXPECT_EQ(writer.get_eqn_htm_output_path(true).filename(), "equations.fit.eqn.htm");
  EXPECT_EQ(fs::path(writer.get_eqn_output_path(false).fullpath()), fixture.file("equations.map.eqn"));

  cut_write_equation_to_files(fixture.facade(), true, false, FIO_PATH(), FIO_PATH(fixture.file("ignored.htm")));
  EXPECT_TRUE(fixture.has("equations.map.eqn"));
  EXPECT_TRUE(fixture.has("equations.map.eqn.htm"));
  EXPECT_FALSE(fixture.has("ignored.htm"));

  cut_write_equation_to_files(fixture.facade(), false, true, FIO_PATH(fixture.file("chosen.eqn")),
                              FIO_PATH(fixture.file("chosen.htm")));
  EXPECT_TRUE(fixture.has("chosen.eqn"));
  EXPECT_FALSE(fixture.has("chosen.htm"));
}

// A partition netlist's files carry its path below the top: '|' as '_', and '_', ':',
// '%', '/' and control characters as '%' and two hexadecimal digits, so that paths that
// differ give files that differ and no name makes a path of its own.
TEST(EqnWriterPaths, APartitionNetlistNamesItsPathOneToOneInOneFileName) {
  struct CASE {
    char const* path;
    char const* extension;
  } const cases[] = {{"", ""},  // the root, the whole design
                     {"top|a|b", ".top_a_b"},
                     {"top|a_b", ".top_a%5Fb"},
                     {"top|a:b", ".top_a%3Ab"},
                     {"a:b:c", ".a%3Ab%3Ac"},
                     {"u1|core", ".u1_core"},
                     {"u2|core", ".u2_core"},
                     {"x/../../../outside/victim", ".x%2F..%2F..%2F..%2Foutside%2Fvictim"},
                     {"a%5Fb", ".a%255Fb"},
                     {"line\nend\x7f", ".line%0Aend%7F"}};
  LOADED_FIXTURE fixture;
  fs::create_directory(fixture.file("equations.x"));  // what the path would climb out of
  SWITCHES_SET const on(SWITCHES{.generate = "on"});
  HDB_INSTANCE_NAME* const previous = fixture.netlist()->get_instance_name();
  std::set<std::string> expected{"equations.x"};
  for (auto const& entry : fs::directory_iterator(fixture.file(""))) expected.insert(entry.path().filename());
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.path);
    fixture.netlist()->set_instance_name(
        fixture.facade()->get_design_namespace()->get_name_table()->create_path(c.path));
    CUT_EQN_WRITER const writer(fixture.facade());
    EXPECT_EQ(writer.get_partition_extension(), c.extension);
    EXPECT_EQ(writer.get_eqn_output_path(true).filename(), std::string("equations") + c.extension + ".fit.eqn");
    EXPECT_EQ(writer.get_eqn_htm_output_path(false).filename(), std::string("equations") + c.extension + ".map.eqn.htm");
    EXPECT_FALSE(cut_write_equation_files(fixture.facade(), false).fullpath().empty());
    for (char const* kind : {".map.eqn", ".map.eqn.htm"}) expected.insert(std::string("equations") + c.extension + kind);
  }
  fixture.netlist()->set_instance_name(previous);
  // Every file written lies in the project's directory, one a path.
  std::set<std::string> found;
  for (auto const& entry : fs::directory_iterator(fixture.file(""))) found.insert(entry.path().filename());
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(fs::is_empty(fixture.file("equations.x")));
}

// The files of the fixture's directory whose names hold the text.
std::vector<std::string> files_named(LOADED_FIXTURE const& fixture, std::string const& part) {
  std::vector<std::string> names;
  for (auto const& entry : fs::directory_iterator(fixture.file("")))
    if (entry.path().filename().string().find(part) != std::string::npos)
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened (a directory stands at its path) gives back no path, so
// the caller does not take a missing or empty file for the equations; the other file
// is not made either.
TEST(EqnWriterFaults, AFileThatDoesNotOpenGivesBackNoPath) {
  for (char const* blocked : {"equations.map.eqn", "equations.map.eqn.htm"}) {
    SCOPED_TRACE(blocked);
    LOADED_FIXTURE fixture;
    fs::create_directory(fixture.file(blocked));
    SWITCHES_SET const on(SWITCHES{.generate = "on"});
    CUT_DEBUG_OUTPUT const debug;
    FIO_PATH path;
    std::string const out = stdout_of([&] { path = cut_write_equation_files(fixture.facade(), false); });
    EXPECT_EQ(path.fullpath(), "");
    EXPECT_EQ(occurrences(out, "Open failed: " + fixture.file(blocked).string()), 1) << out;
    EXPECT_EQ(occurrences(out, "End of equations.map.eqn generation"), 1) << out;
    EXPECT_EQ(occurrences(out, "End of equations.map.eqn.htm generation"), 1) << out;
    EXPECT_EQ(files_named(fixture, ".eqn"), std::vector<std::string>{blocked});
  }
}

// A file the system takes only part of (a file-size limit stops its flush at the close)
// gives back no path either, and leaves the files of an earlier run as they were.
TEST(EqnWriterFaults, AFileThatDoesNotCloseWholeGivesBackNoPath) {
  LOADED_FIXTURE fixture;
  SWITCHES_SET const on(SWITCHES{.generate = "on"});
  std::ofstream(fixture.file("equations.map.eqn")) << "earlier text\n";
  std::ofstream(fixture.file("equations.map.eqn.htm")) << "earlier html\n";
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto const previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  FIO_PATH const path = cut_write_equation_files(fixture.facade(), false);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_EQ(path.fullpath(), "");
  EXPECT_EQ(read_file_text(fixture.file("equations.map.eqn")), "earlier text\n");
  EXPECT_EQ(read_file_text(fixture.file("equations.map.eqn.htm")), "earlier html\n");
  EXPECT_EQ(files_named(fixture, ".eqn"), (std::vector<std::string>{"equations.map.eqn", "equations.map.eqn.htm"}));
}

}  // namespace
