// The internal scripts, run by the built program: the options that hand the run to
// them, on copies of the fixture project "small".
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

namespace fs = std::filesystem;

void write_file(fs::path const& path, std::string const& text) { std::ofstream(path, std::ios::binary) << text; }

std::string replaced(std::string text, std::string const& from, std::string const& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A design file's atoms with the connections named by atom names instead of file
// numbers, fan-outs sorted, in name order: equal for designs that differ only in the
// order of atoms and fan-outs.
std::vector<std::string> connections_of(std::string const& design) {
  std::vector<nlohmann::json> atoms;
  std::map<int, std::string> names;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json record = nlohmann::json::parse(line);
    if (!record.contains("atom")) continue;
    names[record["atom"].get<int>()] = record["name"].get<std::string>();
    atoms.push_back(std::move(record));
  }
  std::vector<std::string> result;
  for (nlohmann::json& atom : atoms) {
    atom.erase("atom");
    for (nlohmann::json& term : atom["out"]) {
      if (term.size() < 3 || !term[2].contains("fanout")) continue;
      for (nlohmann::json& sink : term[2]["fanout"]) sink[0] = names[sink[0].get<int>()];
      std::sort(term[2]["fanout"].begin(), term[2]["fanout"].end());
    }
    result.push_back(atom.dump());
  }
  std::sort(result.begin(), result.end());
  return result;
}

// A copy of the fixture project "small" (revision small, the design's block "mem"
// holds a RAM and a LUT-RAM), with a second revision "r" made from it.
class HANDOFF : public testing::Test {
 protected:
  HANDOFF() {
    fs::copy(fs::path(KORVANE_TEST_DATA) / "projects" / "small", m_dir.path() / "small", fs::copy_options::recursive);
  }

  fs::path file(std::string const& name) const { return m_dir.path() / "small" / name; }
  fs::path design_file(std::string const& revision = "small") const {
    return file("db/" + revision + ".final.kdb");
  }
  std::string project() const { return (m_dir.path() / "small" / "small").string(); }

  void add_revision_r() {
    write_file(file("small.kpf"), "REVISION = \"small\"\nREVISION = \"r\"\n");
    write_file(file("r.ksf"), read_file_text(file("small.ksf")));
    write_file(file("db/r.snapshots"), "final\n");
    write_file(file("db/r.db_info"), read_file_text(file("db/small.db_info")));
    write_file(design_file("r"), replaced(read_file_text(design_file()), "\"namespace\": \"small\"", "\"namespace\": \"r\""));
  }

  static std::string internal_script(char const* name) {
    return (fs::path(KORVANE_BIN_DIR).parent_path() / "share/korvane/common/tcl/internal" / (std::string(name) + ".tcl"))
        .string();
  }
  PROGRAM_RESULT cdb(std::vector<std::string> const& args) const {
    return run_program(korvane_cdb_path(), args, m_dir.path());
  }

  TEMP_DIR m_dir;
};

TEST_F(HANDOFF, AnExportedDesignImportsBackAsItWas) {
  std::string const design = read_file_text(design_file());
  std::string const settings = read_file_text(file("small.ksf"));

  PROGRAM_RESULT const exported = cdb({project(), "--export_design"});
  ASSERT_EQ(exported.status, 0) << exported.output;
  EXPECT_NE(exported.output.find("Info: Exported the design of project " + project() + " to " +
                                 (m_dir.path() / "small" / "small.kexp").string()),
            std::string::npos)
      << exported.output;
  // The report is a message of the run's message file too: an info without a number.
  std::string const messages = read_file_text(file("small.cdb.kmsg"));
  ASSERT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
  nlohmann::json const report = nlohmann::json::parse(messages);
  EXPECT_EQ(report["type"], 1);
  EXPECT_EQ(report["id"], 0);
  EXPECT_EQ(report["key"], "");
  EXPECT_EQ(report["text"], "Exported the design of project " + project() + " to " + file("small.kexp").string());
  nlohmann::json const header = nlohmann::json::parse(read_file_text(file("small.kexp")).substr(0, read_file_text(file("small.kexp")).find('\n')));
  EXPECT_EQ(header["format"], "korvane design export");
  EXPECT_EQ(header["revision"], "small");
  EXPECT_EQ(header["settings"], settings);

  write_file(file("small.ksf"), "FAMILY = \"Wyvrel\"\n");
  write_file(design_file(), replaced(design, "\"PIN_A3\"", "\"PIN_B9\""));
  PROGRAM_RESULT const imported = cdb({project(), "--import_design"});
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(read_file_text(design_file()), design);
  EXPECT_EQ(read_file_text(file("small.ksf")), settings);
}

TEST_F(HANDOFF, ExportBlockRunsTheBlockScriptForTheRevisionGiven) {
  add_revision_r();
  PROGRAM_RESULT const result = cdb({project(), "--rev=r", "--export_block=mem"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Info: Exported block mem of revision r of project " + project() + " to " +
                               file("mem.kblk").string()),
            std::string::npos)
      << result.output;
  std::string const text = read_file_text(file("mem.kblk"));
  nlohmann::json const header = nlohmann::json::parse(text.substr(0, text.find('\n')));
  EXPECT_EQ(header["block"], "mem");
  EXPECT_EQ(header["revision"], "r");
}

TEST_F(HANDOFF, ExportBlockNamedBeforeTheRevisionStillExportsThatRevision) {
  add_revision_r();
  PROGRAM_RESULT const result = cdb({project(), "--export_block=mem", "--rev=r"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Info: Exported block mem of revision r of project " + project()), std::string::npos)
      << result.output;
}

TEST_F(HANDOFF, AnImportedBlockReplacesTheBlockAndIsConnectedAgain) {
  add_revision_r();
  std::vector<std::string> const before = connections_of(read_file_text(design_file()));
  ASSERT_EQ(cdb({project(), "--export_block=mem"}).status, 0);
  // Revision r's block differs; importing small's block makes r's design small's again.
  write_file(design_file("r"), replaced(read_file_text(design_file("r")), "\"location\": [3, 1]", "\"location\": [3, 7]"));

  PROGRAM_RESULT const result = cdb({project(), "--rev=r", "--import_block=mem"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(connections_of(read_file_text(design_file("r"))), before);

  std::string const block = read_file_text(file("mem.kblk"));
  ASSERT_EQ(cdb({project(), "--rev=r", "--export_block=mem"}).status, 0);
  EXPECT_EQ(read_file_text(file("mem.kblk")),
            replaced(replaced(block, "\"revision\":\"small\"", "\"revision\":\"r\""), "\"namespace\": \"small\"",
                     "\"namespace\": \"r\""))
      << "an imported block exports as it was";
}

// Each constraint target of a design file as "<group>: <kind> <atom name> [port index]".
std::vector<std::string> constraint_targets_of(std::string const& design) {
  std::map<int, std::string> names;
  std::vector<std::string> targets;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json const record = nlohmann::json::parse(line);
    if (record.contains("atom")) names[record["atom"].get<int>()] = record.value("name", std::string("?"));
    if (!record.contains("constraints")) continue;
    for (nlohmann::json const& constraint : record["list"])
      for (nlohmann::json const& group : constraint["targets"])
        for (nlohmann::json const& t : group[1]) {
          std::string text = group[0].get<std::string>() + ": " + t[0].get<std::string>() + " " + names[t[1].get<int>()];
          if (t.size() == 5) {
            text += ' ';
            text += t[2].get<std::string>();
            text += ' ';
            text += t[3].dump();
          }
          targets.push_back(text);
        }
  }
  std::sort(targets.begin(), targets.end());
  return targets;
}

// A constraint on the block and beyond keeps every target through export and import;
// a design without the constraint gets it with the block's targets.
TEST_F(HANDOFF, ABlocksConstraintTargetsComeBackWithTheBlock) {
  add_revision_r();
  std::string const constraints =
      "{\"constraints\": 0, \"list\": [{\"type\": [\"TEST_BLOCK_CONSTRAINT\", \"keep\"], \"label\": \"k\", "
      "\"targets\": [[\"to\", [[\"atom\", 11, \"CELL\"], [\"iterm\", 11, \"DB_CLOCK0\", 0, \"PIN\"], "
      "[\"oterm\", 11, \"DB_PORT_A_DATA_OUT\", 0, \"NET\"], [\"atom\", 9, \"CELL\"]]]]}]}\n";
  std::string design = read_file_text(design_file());
  design.insert(design.find("{\"end\""), constraints);
  write_file(design_file(), design);
  std::vector<std::string> const expected = {"to: atom mem|ram_block", "to: atom q[0]",
                                             "to: iterm mem|ram_block DB_CLOCK0 0",
                                             "to: oterm mem|ram_block DB_PORT_A_DATA_OUT 0"};
  ASSERT_EQ(constraint_targets_of(design), expected);

  PROGRAM_RESULT const exported = cdb({project(), "--export_block=mem"});
  ASSERT_EQ(exported.status, 0) << exported.output;
  PROGRAM_RESULT const imported = cdb({project(), "--import_block=mem"});
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(constraint_targets_of(read_file_text(design_file())), expected);

  PROGRAM_RESULT const into_r = cdb({project(), "--rev=r", "--import_block=mem"});
  ASSERT_EQ(into_r.status, 0) << into_r.output;
  EXPECT_EQ(constraint_targets_of(read_file_text(design_file("r"))),
            (std::vector<std::string>{"to: atom mem|ram_block", "to: iterm mem|ram_block DB_CLOCK0 0",
                                      "to: oterm mem|ram_block DB_PORT_A_DATA_OUT 0"}));
}

// Targets on the atoms and terms inside a block's boxes come back too, and the design's
// constraint forgets those the old block held when it goes.
TEST_F(HANDOFF, ConstraintTargetsInsideTheBlocksBoxesComeBackWithTheBlock) {
  fs::copy(fs::path(KORVANE_TEST_DATA) / "projects" / "hierarchy", m_dir.path() / "hierarchy",
           fs::copy_options::recursive);
  fs::path const design = m_dir.path() / "hierarchy" / "db" / "hierarchy.final.kdb";
  std::string text = read_file_text(design);
  text.insert(text.find("{\"end\""),
              "{\"constraints\": 0, \"list\": [{\"type\": [\"TEST_BLOCK_CONSTRAINT\", \"keep\"], \"label\": \"k\", "
              "\"targets\": [[\"to\", [[\"atom\", 6, \"CELL\"], [\"iterm\", 5, \"DB_DATA_A\", 0, \"PIN\"], "
              "[\"oterm\", 9, \"DB_COMB_OUT\", 0, \"NET\"], [\"atom\", 2, \"CELL\"]]]]}]}\n");
  write_file(design, text);
  std::vector<std::string> const expected = {"to: atom u1", "to: atom u1|u2", "to: iterm u1|b DB_DATA_A 0",
                                             "to: oterm u1|u2|c DB_COMB_OUT 0"};
  ASSERT_EQ(constraint_targets_of(text), expected);
  std::string const project = (m_dir.path() / "hierarchy" / "hierarchy").string();
  PROGRAM_RESULT const exported = cdb({project, "--export_block=u1"});
  ASSERT_EQ(exported.status, 0) << exported.output;
  PROGRAM_RESULT const imported = cdb({project, "--import_block=u1"});
  ASSERT_EQ(imported.status, 0) << imported.output;
  EXPECT_EQ(constraint_targets_of(read_file_text(design)), expected);
}

TEST_F(HANDOFF, NameObfuscationRenamesTheBlocksAtomsAndTheImportStillConnects) {
  PROGRAM_RESULT const exported =
      cdb({"-t", internal_script("katm_export_block"), "--name_obfuscation", "--project", project(), "--block_name", "mem"});
  ASSERT_EQ(exported.status, 0) << exported.output;
  std::string const block = read_file_text(file("mem.kblk"));
  EXPECT_EQ(block.find("ram_block"), std::string::npos);
  EXPECT_NE(block.find("\"name\": \"mem|n0\""), std::string::npos);
  EXPECT_NE(block.find("\"name\": \"mem|n1\""), std::string::npos);

  std::vector<std::string> const expected = connections_of(
      replaced(replaced(read_file_text(design_file()), "\"mem|ram_block\"", "\"mem|n0\""), "\"mem|mlab\"", "\"mem|n1\""));
  PROGRAM_RESULT const result = cdb({project(), "--import_block=mem"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(connections_of(read_file_text(design_file())), expected);
}

// The words of every hand-off of a run reach one script, which checks them all
// before it writes anything: hidden names are never written in the clear.
TEST_F(HANDOFF, NameObfuscationWithExportBlockHidesTheNamesWhateverTheirOrder) {
  for (std::vector<std::string> const& options : {std::vector<std::string>{"--export_block=mem", "--name_obfuscation"},
                                                  std::vector<std::string>{"--name_obfuscation", "--export_block=mem"}}) {
    SCOPED_TRACE(options[0]);
    fs::remove(file("mem.kblk"));
    std::vector<std::string> args{project()};
    args.insert(args.end(), options.begin(), options.end());
    PROGRAM_RESULT const result = cdb(args);
    ASSERT_EQ(result.status, 0) << result.output;
    std::string const block = read_file_text(file("mem.kblk"));
    EXPECT_EQ(block.find("ram_block"), std::string::npos);
    EXPECT_NE(block.find("\"name\": \"mem|n0\""), std::string::npos);
  }
}

TEST_F(HANDOFF, HandOffsWhoseWordsDoNotAddUpWriteNothing) {
  struct CASE {
    char const* name;
    std::vector<std::string> options;
    std::string reason;
  };
  CASE const cases[] = {
      {"obfuscation without a block", {"--name_obfuscation"}, "--name_obfuscation needs a block: --export_block=B"},
      {"static block without a block", {"--export_pr_static_block"},
       "--export_pr_static_block needs a block: --export_block=B"},
      {"an empty block beside obfuscation", {"--name_obfuscation", "--export_block="},
       "--name_obfuscation needs a block: --export_block=B"},
      {"two actions", {"--export_design", "--export_block=mem"}, "give one action per run"},
      {"two actions, block first", {"--export_block=mem", "--name_obfuscation", "--export_design"},
       "give one action per run"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{project()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    PROGRAM_RESULT const result = cdb(args);
    EXPECT_EQ(result.status, 2) << result.output;
    EXPECT_NE(result.output.find("Error: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(file("mem.kblk")));
    EXPECT_FALSE(fs::exists(file("small.kexp")));
  }
}

// A project file that lists no revision has the one named like the project.
TEST_F(HANDOFF, AProjectFileListingNoRevisionWorksOnTheRevisionNamedLikeTheProject) {
  write_file(file("small.kpf"), "# no revisions listed\n");
  for (char const* option : {"--update_mif", "--export_design", "--back_annotate=pin_device", "--back_annotate"}) {
    SCOPED_TRACE(option);
    PROGRAM_RESULT const result = cdb({project(), option});
    EXPECT_EQ(result.status, 0) << result.output;
  }
  EXPECT_TRUE(fs::exists(file("small.kexp")));

  PROGRAM_RESULT const other = cdb({project(), "--rev=other", "--export_design"});
  EXPECT_EQ(other.status, 1) << other.output;
  EXPECT_NE(other.output.find("revision other is not listed"), std::string::npos) << other.output;
}

TEST_F(HANDOFF, AFailingScriptSaysWhyAndEndsTheRunWithAnError) {
  struct CASE {
    char const* name;
    std::vector<std::string> args;
    std::string reason;
  };
  fs::path const other = m_dir.path() / "other";
  fs::create_directories(other);
  write_file(other / "other.kpf", "REVISION = \"other\"\n");
  std::string const missing = (m_dir.path() / "nosuch").string();
  std::string const other_project = (other / "other").string();
  CASE const cases[] = {
      {"missing project", {missing, "--export_design"}, "Project " + missing + " does not exist"},
      {"missing database", {other_project, "--export_design"},
       "Revision other of project other has no compiled database"},
      {"missing export file", {project(), "--import_design"}, (m_dir.path() / "small" / "small.kexp").string()},
      {"missing block", {project(), "--export_block=nosuch"}, "Block nosuch does not exist in revision small"},
      {"missing block file", {project(), "--import_block=mem"}, (m_dir.path() / "small" / "mem.kblk").string()},
      {"revision not listed", {project(), "--rev=fast", "--export_design"}, "revision fast is not listed"},
      {"missing database to convert", {other_project, "--convert_partition"}, "has no compiled database"},
      {"missing database to back-annotate", {other_project, "--back_annotate"}, "db/other.snapshots"},
  };
  std::string const design = read_file_text(design_file());
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    PROGRAM_RESULT const result = cdb(c.args);
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("Error: "), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    // The error's message alone, without a traceback through the suite's scripts.
    EXPECT_EQ(result.output.find("while executing"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("tcl/internal"), std::string::npos) << result.output;
  }
  EXPECT_EQ(read_file_text(design_file()), design);
}

TEST_F(HANDOFF, ABlockFileThatDoesNotFitTheDesignIsRefusedAndNothingChanges) {
  ASSERT_EQ(cdb({project(), "--export_block=mem"}).status, 0);
  std::string const block = read_file_text(file("mem.kblk"));
  std::string const design = read_file_text(design_file());
  std::size_t const list = block.find("\"boundary\":[") + 12;
  std::string const first_entry = block.substr(list, block.find("],[", list) + 1 - list);
  struct CASE {
    char const* name;
    std::string text;
    std::string reason;
  };
  CASE const cases[] = {
      {"boundary atom gone", replaced(block, "\"clk~input\"", "\"gone\""), "names no output or input there"},
      {"other block", replaced(block, "\"block\":\"mem\"", "\"block\":\"core\""), "does not hold block mem"},
      {"not an export file", "{\"format\": \"korvane design\"}\n", "is not a korvane block export file"},
      {"newer version", replaced(block, "\"version\":1,", "\"version\":2,"), "only version 1 export files"},
      {"bad design text", block.substr(0, block.size() - 12), "mem.kblk"},
      {"boundary entry twice", replaced(block, "\"boundary\":[", "\"boundary\":[" + first_entry + ","),
       "names an input a second time"},
      {"boundary index beyond 16 bits",
       replaced(block, first_entry, first_entry.substr(0, first_entry.rfind(',') + 1) + "65536]"),
       "malformed boundary entry"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(file("mem.kblk"), c.text);
    PROGRAM_RESULT const result = cdb({project(), "--import_block=mem"});
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    EXPECT_EQ(read_file_text(design_file()), design);
  }
}

TEST_F(HANDOFF, NamesThatWouldLeaveTheProjectWriteNothingOutside) {
  // A design outside the project that --rev=../../outside/x would reach.
  fs::create_directories(m_dir.path() / "outside");
  for (char const* kind : {".final.kdb", ".snapshots", ".db_info"})
    fs::copy_file(file(std::string("db/small") + kind), m_dir.path() / "outside" / (std::string("x") + kind));
  std::string const outside = read_file_text(m_dir.path() / "outside" / "x.final.kdb");
  PROGRAM_RESULT const rev = cdb({project(), "--rev=../../outside/x", "--update_mif"});
  EXPECT_EQ(rev.status, 1) << rev.output;
  EXPECT_NE(rev.output.find("\"../../outside/x\" cannot name a revision"), std::string::npos) << rev.output;
  EXPECT_EQ(read_file_text(m_dir.path() / "outside" / "x.final.kdb"), outside);

  // An instance whose name would climb out of the project, exported without -file: its
  // file is named by the escaped name, in the project's directory.
  write_file(design_file(), replaced(read_file_text(design_file()), "\"mem|", "\"../../escaped_block|"));
  for (char const* option : {"--export_block=../../escaped_block", "--import_block=../../escaped_block"}) {
    SCOPED_TRACE(option);
    PROGRAM_RESULT const block = cdb({project(), option});
    EXPECT_EQ(block.status, 0) << block.output;
    EXPECT_NE(block.output.find(file("..%2F..%2Fescaped%5Fblock.kblk").string()), std::string::npos) << block.output;
  }
  EXPECT_FALSE(fs::exists(m_dir.path().parent_path() / "escaped_block.kblk"));
}

// Blocks whose names differ only in '|' and '_' get files of their own, each of which
// imports back into its block; a file an earlier export named "a_b.kblk" still imports.
TEST_F(HANDOFF, BlocksOfNamesThatDifferInBarsAndUnderscoresKeepFilesApart) {
  std::string const design = replaced(replaced(read_file_text(design_file()), "\"mem|mlab\"", "\"a|b|mlab\""),
                                      "\"mem|ram_block\"", "\"a_b|ram_block\"");
  write_file(design_file(), design);
  struct CASE {
    char const* block;
    char const* file;
    char const* atom;
  } const cases[] = {{"a|b", "a_b.kblk", "a|b|mlab"}, {"a_b", "a%5Fb.kblk", "a_b|ram_block"}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.block);
    std::string const option = "--export_block=" + std::string(c.block);
    PROGRAM_RESULT const exported = cdb({project(), option});
    ASSERT_EQ(exported.status, 0) << exported.output;
    std::string const atom = "\"name\": \"" + std::string(c.atom) + "\"";
    EXPECT_NE(read_file_text(file(c.file)).find(atom), std::string::npos);
  }
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.block);
    std::string const option = "--import_block=" + std::string(c.block);
    PROGRAM_RESULT const imported = cdb({project(), option});
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(connections_of(read_file_text(design_file())), connections_of(design));
  }
  fs::remove(file("a_b.kblk"));
  fs::rename(file("a%5Fb.kblk"), file("a_b.kblk"));
  PROGRAM_RESULT const earlier = cdb({project(), "--import_block=a_b"});
  ASSERT_EQ(earlier.status, 0) << earlier.output;
  EXPECT_EQ(connections_of(read_file_text(design_file())), connections_of(design));
}

TEST_F(HANDOFF, ConvertPartitionRewritesAnOlderDatabaseOnce) {
  write_file(file("db/small.db_info"), "version_index = 2\nversion = 1.1\n");
  PROGRAM_RESULT const first = cdb({project(), "--convert_partition"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Info: Converted the database of project " + project() + " to the current version"),
            std::string::npos)
      << first.output;
  EXPECT_EQ(read_file_text(file("db/small.db_info")), "version_index = 3\nversion = 2.0\n");

  PROGRAM_RESULT const second = cdb({project(), "--convert_partition"});
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("is in the current version already"), std::string::npos) << second.output;
}

TEST_F(HANDOFF, ExtractMetadataFindsTheProjectOfTheWorkingDirectory) {
  PROGRAM_RESULT const result = run_program(korvane_cdb_path(), {"--extract_metadata"}, m_dir.path() / "small");
  ASSERT_EQ(result.status, 0) << result.output;
  for (char const* line : {"Info: revision = small\n", "Info: family = Duskavel\n", "Info: device = DUS-D4-F484-C6\n",
                           "Info: snapshots = final\n", "Info: database_version = 2.0\n", "Info: atoms = 16\n",
                           "Info: pins = 5\n", "Info: routed_signals = 2\n"})
    EXPECT_NE(result.output.find(line), std::string::npos) << line << result.output;

  write_file(file("other.kpf"), "REVISION = \"other\"\n");
  PROGRAM_RESULT const two = run_program(korvane_cdb_path(), {"--extract_metadata"}, m_dir.path() / "small");
  EXPECT_EQ(two.status, 1);
  EXPECT_NE(two.output.find("No project was named, and " + file("").parent_path().string() +
                            " holds 2 project files instead of one"),
            std::string::npos)
      << two.output;
}

// A project and revision named on the command line are the ones described, whatever
// the working directory holds.
TEST_F(HANDOFF, ExtractMetadataDescribesTheProjectAndRevisionNamed) {
  add_revision_r();
  write_file(file("other.kpf"), "REVISION = \"other\"\n");
  PROGRAM_RESULT const result = cdb({project(), "--rev=r", "--extract_metadata"});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Info: revision = r\n"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Info: atoms = 16\n"), std::string::npos) << result.output;
}

TEST_F(HANDOFF, BackAnnotateWithoutATypeWritesThePinLocationsOnce) {
  PROGRAM_RESULT const first = cdb({project(), "--back_annotate"});
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(read_file_text(file("small.ksf")),
            "# settings of revision small\n"
            "FAMILY = \"Duskavel\"\n"
            "DEVICE = \"DUS-D4-F484-C6\"\n"
            "LOCATION = \"PIN_A2\" -to \"din[0]\"\n"
            "LOCATION = \"PIN_A1\" -to \"clk\"\n"
            "LOCATION = \"PIN_A3\" -to \"din[1]\"\n"
            "LOCATION = \"PIN_A4\" -to \"dout[0]\"\n"
            "LOCATION = \"PIN_A5\" -to \"dout[1]\"\n");
  std::string const settings = read_file_text(file("small.ksf"));
  ASSERT_EQ(cdb({project(), "--back_annotate"}).status, 0);
  EXPECT_EQ(read_file_text(file("small.ksf")), settings);

  ::chmod(file("small.ksf").c_str(), 0444);
  write_file(design_file(), replaced(read_file_text(design_file()), "\"location\": [4, 0]", "\"location\": [4, 9]"));
  PROGRAM_RESULT const read_only = cdb({project(), "--back_annotate"});
  EXPECT_EQ(read_only.status, 1) << read_only.output;
  EXPECT_NE(read_only.output.find("Error (39013): Can't run Compiler Database Interface with the --back_annotate "
                                  "option when the project setting files are read-only"),
            std::string::npos)
      << read_only.output;
  EXPECT_EQ(read_file_text(file("small.ksf")), settings);
}

// The type of --back_annotate is given only with "=": the word after it is the project.
TEST_F(HANDOFF, BackAnnotateBeforeTheProjectTakesNoTypeFromIt) {
  PROGRAM_RESULT const result = cdb({"--back_annotate", project()});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(read_file_text(file("small.ksf")).find("LOCATION = \"PIN_A1\" -to \"clk\"\n"), std::string::npos);
}

TEST_F(HANDOFF, ThePlacerPutsUnplacedRegistersWithTheirLogicCells) {
  std::string const design = read_file_text(design_file());
  write_file(design_file(), replaced(design, "\"name\": \"q[1]\", \"location\": [12, 0]", "\"name\": \"q[1]\""));
  fs::path const placer = fs::path(KORVANE_SOURCE_DIR) / "atm/katm/tcl/apps/pmaff/pmadirect_ff_placer.tcl";
  PROGRAM_RESULT const result = cdb({"-t", placer.string(), "--project", project()});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Info: Placed 1 register(s) of project " + project()), std::string::npos)
      << result.output;
  EXPECT_EQ(connections_of(read_file_text(design_file())), connections_of(design));
}

}  // namespace
