// Blocks exported and imported again, on copies of every bundled project and on a
// generated design: the design comes back as it was, compared by names.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "khd/khd_design_file.h"
#include "khd/khd_synthetic_design.h"
#include "temp_dir.h"
#include "xfer/xfer_design_transfer.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

void write_file(fs::path const& path, std::string const& text) { std::ofstream(path, std::ios::binary) << text; }

bool is_in(std::string const& name, std::string const& block) {
  return name == block || name.starts_with(block + "|");
}

// Every text of the value that names the block, lies below it or is one of the names,
// made "<block>|*".
void blur(json& value, std::string const& block, std::set<std::string> const& names) {
  if (value.is_string() && (is_in(value.get<std::string>(), block) || names.contains(value.get<std::string>())))
    value = block + "|*";
  if (value.is_structured())
    for (json& element : value) blur(element, block, names);
}

// The names of the output terms of the block's atoms.
std::set<std::string> term_names_in(std::string const& design, std::string const& block) {
  std::set<std::string> names;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (!record.contains("atom") || !is_in(record.value("name", ""), block) || !record.contains("out")) continue;
    for (json const& term : record["out"])
      if (term.size() > 2 && term[2].contains("name")) names.insert(term[2]["name"].get<std::string>());
  }
  return names;
}

// A design file's records with every atom named by its name (a port atom by its box's
// and its box term), without the numbers that may change (atom and name ids, the
// netlist's counts), fan-outs sorted; sorted. With `blurred`, names of that block are blurred.
std::vector<std::string> records_of(std::string const& design, std::string const& blurred = "",
                                    std::set<std::string> const& blurred_names = {}) {
  std::vector<json> records;
  std::map<int, std::string> keys;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json record = json::parse(line);
    if (record.contains("atom")) {
      std::string key = record.value("name", "");
      if (key.empty() && record.contains("in_box"))
        key = keys[record["in_box"].get<int>()] + (record.contains("box_input") ? "|<in " : "|<out ") +
              (record.contains("box_input") ? record["box_input"] : record["box_output"])[0].get<std::string>() +
              std::to_string((record.contains("box_input") ? record["box_input"] : record["box_output"])[1].get<int>()) + ">";
      keys[record["atom"].get<int>()] = key;
    }
    records.push_back(std::move(record));
  }
  auto by_key = [&keys](json& id) { id = keys.at(id.get<int>()); };
  auto fanouts = [&](json& term) {
    if (term.size() < 3) return;
    term[2].erase("name_id");
    if (!term[2].contains("fanout")) return;
    for (json& sink : term[2]["fanout"]) by_key(sink[0]);
  };
  auto sorted_fanouts = [](json& term) {
    if (term.size() > 2 && term[2].contains("fanout")) std::sort(term[2]["fanout"].begin(), term[2]["fanout"].end());
  };
  std::vector<std::string> result;
  for (json& record : records) {
    if (record.contains("atom")) {
      record.erase("atom");
      if (record.contains("in_box")) by_key(record["in_box"]);
      if (record.contains("box_output")) fanouts(record["box_output"]);
      if (record.contains("out"))
        for (json& term : record["out"]) fanouts(term);
    } else if (record.contains("netlist")) {
      // Counts the reader sizes its tables by, not always true of a checked-in file.
      for (char const* count : {"names", "name_id", "iterms", "oterms"}) record.erase(count);
    } else if (record.contains("constraints")) {
      std::function<void(json&)> targets = [&](json& value) {
        if (value.is_array() && value.size() > 1 && value[0].is_string() && value[1].is_number_integer() &&
            (value[0] == "atom" || value[0] == "iterm" || value[0] == "oterm"))
          by_key(value[1]);
        else if (value.is_structured())
          for (json& element : value) targets(element);
      };
      targets(record);
    }
    if (!blurred.empty()) blur(record, blurred, blurred_names);
    if (record.contains("box_output")) sorted_fanouts(record["box_output"]);
    if (record.contains("type") && record.contains("out"))
      for (json& term : record["out"]) sorted_fanouts(term);
    result.push_back(record.dump());
  }
  std::sort(result.begin(), result.end());
  return result;
}

// The names of atoms, output terms and child netlists a design file holds.
std::vector<std::string> names_of(std::string const& design) {
  std::vector<std::string> names;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (!record.contains("atom")) continue;
    for (char const* key : {"name", "child"})
      if (record.contains(key) && !record[key].get<std::string>().empty()) names.push_back(record[key]);
    if (record.contains("out"))
      for (json const& term : record["out"])
        if (term.size() > 2 && term[2].contains("name")) names.push_back(term[2]["name"]);
  }
  return names;
}

// The logical RAMs that slice information names and no atom of the design has as its name.
std::set<std::string> dangling_slices(std::string const& design) {
  std::set<std::string> atoms, slices;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (!record.contains("atom")) continue;
    if (record.contains("name")) atoms.insert(record["name"].get<std::string>());
    json const params = record.value("params", json::object());
    for (auto const& [key, value] : params.items())
      if (key.ends_with("slice_info"))
        for (json const& slice : value)
          if (slice[0].is_string()) slices.insert(slice[0].get<std::string>());
  }
  std::set<std::string> dangling;
  std::set_difference(slices.begin(), slices.end(), atoms.begin(), atoms.end(), std::inserter(dangling, dangling.end()));
  return dangling;
}

// Blocks of a design: each instance above an atom, the black boxes and, with
// `atoms_too`, every atom but the boxes' port atoms.
std::set<std::string> blocks_of(std::string const& design, bool atoms_too) {
  std::set<std::string> blocks;
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (!record.contains("atom") || !record.contains("name")) continue;
    std::string const name = record["name"];
    if ((atoms_too && record["type"] != "hier_boundary_port") || record["type"] == "hier_blackbox") blocks.insert(name);
    for (auto bar = name.find('|'); bar != std::string::npos; bar = name.find('|', bar + 1))
      blocks.insert(name.substr(0, bar));
  }
  return blocks;
}

// The records of one list that the other lacks, each marked with the list's sign.
std::vector<std::string> difference(std::vector<std::string> const& after, std::vector<std::string> const& before) {
  std::vector<std::string> gained, lost;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
  for (std::string& record : gained) record = "+ " + record;
  for (std::string& record : lost) gained.push_back("- " + record);
  return gained;
}

json sorted(json list) {
  std::sort(list.begin(), list.end());
  return list;
}

struct PROJECT {
  fs::path directory;
  std::string name;

  std::string path() const { return (directory / name).string(); }
  fs::path design_file() const { return directory / "db" / (name + ".final.kdb"); }
};

class BLOCK_ROUND_TRIP : public testing::Test {
 protected:
  PROJECT bundled(std::string const& name) {
    fs::copy(fs::path(KORVANE_TEST_DATA) / "projects" / name, m_dir.path() / name, fs::copy_options::recursive);
    std::string project = name;
    for (fs::directory_entry const& entry : fs::directory_iterator(m_dir.path() / name))
      if (entry.path().extension() == ".kpf") project = entry.path().stem().string();
    return {m_dir.path() / name, project};
  }

  PROJECT generated(std::size_t atoms) {
    fs::path const directory = m_dir.path() / "generated";
    fs::create_directories(directory);
    write_file(directory / "gen.kpf", "REVISION = \"gen\"\n");
    KHD_SYNTHETIC_DESIGN_OPTIONS options;
    options.atoms = atoms;
    options.revision = "gen";
    std::string error;
    EXPECT_TRUE(khd_save_compiled_design(directory.string(), "gen", *khd_make_synthetic_design(options), true, &error))
        << error;
    return {directory, "gen"};
  }

  // Exports and imports the block in each of the four ways, on the design as it was
  // each time, and checks that the design comes back. Answers the reason when the
  // block's export is refused.
  static std::string round_trips(PROJECT const& project, std::string const& block, bool with_static = true) {
    std::string const design = read_file_text(project.design_file());
    std::vector<std::string> const before = records_of(design);
    std::vector<std::string> const blurred = records_of(design, block, term_names_in(design, block));
    struct WAY {
      char const* name;
      XFER_BLOCK_OPTIONS options;
    };
    for (WAY const& way : {WAY{"plain", {}}, WAY{"obfuscated", {false, true}}, WAY{"static", {true, false}},
                           WAY{"static obfuscated", {true, true}}}) {
      if (way.options.exclude_subblocks && !with_static) continue;
      SCOPED_TRACE(block + ", " + way.name);
      write_file(project.design_file(), design);
      std::string file, error;
      if (!xfer_export_block(project.path(), "", block, way.options, file, &error)) return error;
      std::string const exported = read_file_text(file);
      if (way.options.obfuscate_names) expect_no_name_of(block, design, exported, way.options.exclude_subblocks);
      file.clear();
      EXPECT_TRUE(xfer_import_block(project.path(), "", block, file, &error)) << error;
      std::string const after = read_file_text(project.design_file());
      EXPECT_EQ(dangling_slices(after), dangling_slices(design));
      if (way.options.obfuscate_names)
        EXPECT_EQ(difference(records_of(after, block), blurred), std::vector<std::string>{});
      else
        EXPECT_EQ(difference(records_of(after), before), std::vector<std::string>{});
    }
    write_file(project.design_file(), design);
    return "";
  }

  // No name of the block's atoms is in its obfuscated file (the names of the sub-blocks
  // that a static export leaves out name them in its boundary).
  static void expect_no_name_of(std::string const& block, std::string const& design, std::string const& exported,
                                bool exclude_subblocks) {
    std::set<std::string> subblocks;
    if (exclude_subblocks)
      for (std::string const& box : blocks_of(design, false))
        if (box.starts_with(block + "|")) subblocks.insert(box);
    auto in_subblock = [&](std::string const& name) {
      return std::any_of(subblocks.begin(), subblocks.end(), [&](std::string const& s) { return is_in(name, s); });
    };
    for (std::string const& name : names_of(design)) {
      if (!name.starts_with(block + "|") || in_subblock(name)) continue;
      EXPECT_EQ(exported.find('"' + name + '"'), std::string::npos) << name;
    }
  }

  TEMP_DIR m_dir;
};

// Of all of them one block is refused: u1|u2|c is driven by a port atom of its box,
// which has no name the import could find it by.
TEST_F(BLOCK_ROUND_TRIP, EveryBlockOfEveryBundledProjectComesBackAsItLeft) {
  std::map<std::string, std::string> refused;
  for (fs::directory_entry const& entry : fs::directory_iterator(fs::path(KORVANE_TEST_DATA) / "projects")) {
    SCOPED_TRACE(entry.path().filename().string());
    PROJECT const project = bundled(entry.path().filename().string());
    for (std::string const& block : blocks_of(read_file_text(project.design_file()), true))
      if (std::string reason = round_trips(project, block); !reason.empty()) refused[block] = std::move(reason);
  }
  EXPECT_EQ(refused, (std::map<std::string, std::string>{
                         {"u1|u2|c", "Can't export block u1|u2|c: the connection (the port atom of u1|u2 for its "
                                     "DB_DATA_IN[1]).DB_DATA_OUT[0] -> u1|u2|c.DB_DATA_A[0] across its boundary has "
                                     "an atom without a name, and could not be made again"}}));
}

// The generated design holds no black box, so a static export is a plain one there.
TEST_F(BLOCK_ROUND_TRIP, EveryModuleOfAGeneratedDesignComesBackAsItLeft) {
  PROJECT const project = generated(400);
  std::string const design = read_file_text(project.design_file());
  ASSERT_EQ(design.find("hier_blackbox"), std::string::npos);
  for (std::string const& block : blocks_of(design, false)) EXPECT_EQ(round_trips(project, block, false), "");
}

// A name's flags go with the atom's new name, and the old name keeps none.
TEST_F(BLOCK_ROUND_TRIP, AnObfuscatedNameKeepsItsFlags) {
  PROJECT const project = bundled("equations");
  std::string file, error;
  ASSERT_TRUE(xfer_export_block(project.path(), "", "vendor", {false, true}, file, &error)) << error;
  file.clear();
  ASSERT_TRUE(xfer_import_block(project.path(), "", "vendor", file, &error)) << error;
  std::vector<json> flagged;
  std::string renamed;
  std::istringstream lines(read_file_text(project.design_file()));
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (record.contains("instance_name")) flagged.push_back(record);
    if (record.contains("atom") && is_in(record.value("name", ""), "vendor")) renamed = record["name"];
  }
  EXPECT_EQ(flagged, std::vector<json>{json::parse(R"({"instance_name": ")" + renamed + R"(", "flags": 16})")});
}

// The parameters of the design file's atom of the block that has a logical name.
json logical_ram_params(std::string const& design, std::string const& block) {
  std::istringstream lines(design);
  for (std::string line; std::getline(lines, line);) {
    json const record = json::parse(line);
    if (record.contains("atom") && is_in(record.value("name", ""), block) &&
        record.value("params", json::object()).contains("logical_name_id"))
      return record["params"];
  }
  return json::object();
}

// The sample's memory is logical RAM "buffer", the block it lies in: the file and the
// design after the import name one name by its logical name and its slice information,
// the block's own or, obfuscated, the new name both take.
TEST_F(BLOCK_ROUND_TRIP, AMemorysLogicalNameNamesTheSameNameAfterTheImport) {
  for (bool const obfuscate : {false, true}) {
    SCOPED_TRACE(obfuscate ? "obfuscated" : "plain");
    fs::remove_all(m_dir.path() / "sample");
    fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", m_dir.path() / "sample", fs::copy_options::recursive);
    PROJECT const project{m_dir.path() / "sample", "sample"};
    std::string file, error;
    ASSERT_TRUE(xfer_export_block(project.path(), "", "buffer", {false, obfuscate}, file, &error)) << error;
    std::string const text = read_file_text(file);
    json const exported = logical_ram_params(text.substr(text.find('\n') + 1), "buffer");
    file.clear();
    ASSERT_TRUE(xfer_import_block(project.path(), "", "buffer", file, &error)) << error;
    json const imported = logical_ram_params(read_file_text(project.design_file()), "buffer");
    for (json const& params : {exported, imported}) {
      ASSERT_TRUE(params.contains("logical_name_id") && params["logical_name_id"].is_string()) << params.dump();
      EXPECT_EQ(params["logical_name_id"], params["port_a_slice_info"][0][0]);
      if (obfuscate)
        EXPECT_TRUE(params["logical_name_id"].get<std::string>().starts_with("buffer|n")) << params["logical_name_id"];
      else
        EXPECT_EQ(params["logical_name_id"], "buffer");
    }
    EXPECT_EQ(imported["logical_name_id"], exported["logical_name_id"]);
  }
}

// Files written before name ids were kept by path hold numbers: one is an id of the
// file's names, and the import carries the name it numbers into the design.
TEST_F(BLOCK_ROUND_TRIP, ABlockFileOfNumberedNameIdsStillImports) {
  fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", m_dir.path() / "sample", fs::copy_options::recursive);
  PROJECT const project{m_dir.path() / "sample", "sample"};
  std::string file, error;
  ASSERT_TRUE(xfer_export_block(project.path(), "", "buffer", {}, file, &error)) << error;
  std::string const text = read_file_text(file);
  std::string const by_path = R"("logical_name_id": "buffer")";
  ASSERT_NE(text.find(by_path), std::string::npos);
  write_file(file, std::string(text).replace(text.find(by_path), by_path.size(), R"("logical_name_id": 2)"));
  ASSERT_TRUE(xfer_import_block(project.path(), "", "buffer", file, &error)) << error;
  json const imported = logical_ram_params(read_file_text(project.design_file()), "buffer");
  EXPECT_EQ(imported.value("logical_name_id", json()), "buffer");
}

// A design export and import keeps the sample memory's logical name.
TEST(DESIGN_ROUND_TRIP, KeepsAMemorysLogicalName) {
  TEMP_DIR dir;
  fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", dir.path() / "sample", fs::copy_options::recursive);
  PROJECT const project{dir.path() / "sample", "sample"};
  std::string file, error;
  ASSERT_TRUE(xfer_export_design(project.path(), "", file, &error)) << error;
  ASSERT_TRUE(xfer_import_design(project.path(), "", file, &error)) << error;
  EXPECT_EQ(logical_ram_params(read_file_text(project.design_file()), "buffer").value("logical_name_id", json()),
            "buffer");
}

TEST_F(BLOCK_ROUND_TRIP, AConnectionStraightIntoABlocksAtomIsInTheFile) {
  PROJECT const project = bundled("hierarchy");
  std::string file, error;
  ASSERT_TRUE(xfer_export_block(project.path(), "", "u1", {}, file, &error)) << error;
  std::string const text = read_file_text(file);
  json const header = json::parse(text.substr(0, text.find('\n')));
  EXPECT_EQ(sorted(header["boundary"]), json::parse(R"([["a", "DB_COMB_OUT", 0, "u1", "DB_DATA_IN", 0],
      ["a", "DB_COMB_OUT", 0, "u1|b", "DB_DATA_D", 0], ["u1", "DB_DATA_OUT", 0, "e", "DB_DATA_A", 0]])"));
}

// A static export leaves out the sub-block u1|u2 only, and names its boundary with the
// rest of the block; a nested box's block holds its atoms.
TEST_F(BLOCK_ROUND_TRIP, AStaticExportLeavesOutOnlyTheSubBlocks) {
  PROJECT const project = bundled("hierarchy");
  struct CASE {
    char const* block;
    bool exclude_subblocks;
    std::vector<std::string> names;
    char const* boundary;
  };
  CASE const cases[] = {
      {"u1", true, {"u1", "u1", "u1|in", "u1|out", "u1|b"},
       R"([["a", "DB_COMB_OUT", 0, "u1", "DB_DATA_IN", 0], ["a", "DB_COMB_OUT", 0, "u1|b", "DB_DATA_D", 0],
           ["u1", "DB_DATA_OUT", 0, "e", "DB_DATA_A", 0], ["u1|b", "DB_COMB_OUT", 0, "u1|u2", "DB_DATA_IN", 1],
           ["u1|u2", "DB_DATA_OUT", 2, "u1|out", "DB_DATA_IN", 0]])"},
      {"u1|u2", false, {"u1|u2", "u1|u2|c"},
       R"([["u1|b", "DB_COMB_OUT", 0, "u1|u2", "DB_DATA_IN", 1], ["u1|u2", "DB_DATA_OUT", 2, "u1|out", "DB_DATA_IN", 0]])"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.block);
    std::string file, error;
    ASSERT_TRUE(xfer_export_block(project.path(), "", c.block, {c.exclude_subblocks, false}, file, &error)) << error;
    std::string const text = read_file_text(file);
    json const header = json::parse(text.substr(0, text.find('\n')));
    EXPECT_EQ(names_of(text.substr(text.find('\n') + 1)), c.names);
    EXPECT_EQ(sorted(header["boundary"]), json::parse(c.boundary));
  }
}

TEST_F(BLOCK_ROUND_TRIP, ABlockOfNoAtomIsRefusedBothWays) {
  PROJECT const project = bundled("hierarchy");
  std::string design = read_file_text(project.design_file());
  // A name of the design that no atom has or lies below.
  std::string const error_of_export = [&] {
    std::string file, error;
    EXPECT_FALSE(xfer_export_block(project.path(), "", "e~out", {}, file, &error));
    return error;
  }();
  EXPECT_EQ(error_of_export, "Can't export block e~out: it holds no atom");
  {
    std::string file, error;
    EXPECT_FALSE(xfer_export_block(project.path(), "", "u1|in", {}, file, &error));
    EXPECT_EQ(error, "Can't export block u1|in: its atom u1|in is a port of a black box outside the block, and goes "
                     "only with its box");
  }

  std::string file, error;
  ASSERT_TRUE(xfer_export_block(project.path(), "", "u1|u2", {}, file, &error)) << error;
  std::string const text = read_file_text(file);
  std::string const empty = text.substr(0, text.find("{\"atom\"")) + "{\"end\": 0}\n";
  write_file(file, std::regex_replace(empty, std::regex("\"atoms\": [0-9]+, \"iterms\": [0-9]+, \"oterms\": [0-9]+"),
                                      "\"atoms\": 0, \"iterms\": 0, \"oterms\": 0"));
  std::string imported = file;
  EXPECT_FALSE(xfer_import_block(project.path(), "", "u1|u2", imported, &error));
  EXPECT_EQ(error, file + " holds no atom of block u1|u2");
  EXPECT_EQ(read_file_text(project.design_file()), design);
}

// The atoms of the metadata count every atom record of the design file, and the placed
// ones every record with a location.
TEST(DESIGN_METADATA, CountsWhatTheDesignFileHolds) {
  TEMP_DIR dir;
  for (fs::directory_entry const& entry : fs::directory_iterator(fs::path(KORVANE_TEST_DATA) / "projects")) {
    SCOPED_TRACE(entry.path().filename().string());
    fs::copy(entry.path(), dir.path() / entry.path().filename(), fs::copy_options::recursive);
    std::string project;
    for (fs::directory_entry const& file : fs::directory_iterator(dir.path() / entry.path().filename()))
      if (file.path().extension() == ".kpf") project = file.path().stem().string();
    fs::path const directory = dir.path() / entry.path().filename();
    unsigned atoms = 0, placed = 0;
    std::istringstream lines(read_file_text(directory / "db" / (project + ".final.kdb")));
    for (std::string line; std::getline(lines, line);) {
      json const record = json::parse(line);
      atoms += record.contains("atom");
      placed += record.contains("location");
    }
    std::vector<std::pair<std::string, std::string>> facts;
    std::string error;
    ASSERT_TRUE(xfer_design_metadata((directory / project).string(), "", facts, &error)) << error;
    std::map<std::string, std::string> const by_key(facts.begin(), facts.end());
    EXPECT_EQ(by_key.at("atoms"), std::to_string(atoms));
    EXPECT_EQ(by_key.at("placed_atoms"), std::to_string(placed));
  }
}

}  // namespace
