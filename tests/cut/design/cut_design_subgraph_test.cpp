// The subgraph export and import and the text dump on designs the loader accepts: the
// bundled hierarchy project, and that project changed one way at a time. Each design
// either is refused at the load, naming the file and line, or exports, reads back and
// exports again with every name and edge equal, and dumps as text, with a warning
// naming the atom where the export or the dump could not write all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <map>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "back_end_run.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_dumper_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_sys.h"
#include "fio/fio_path.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "json/json_writer.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "wys/wys_catalogue.h"

namespace {

namespace fs = std::filesystem;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

fs::path const HIERARCHY = fs::path(KORVANE_TEST_DATA) / "projects/hierarchy";
char const* const DESIGN_FILE = "db/hierarchy.final.kdb";

// A change to the design file: its text `from`, found once, becomes `to`.
struct EDIT {
  std::string from;
  std::string to;
};

// What a document holds that a round trip must keep: its node names, each with its
// atom's type (the document's ids are the exporting netlist's atoms while it lives), and
// its edges by the names of their ends.
struct SHAPE {
  std::multiset<std::string> names;
  std::multiset<std::tuple<std::string, std::string, std::string>> edges;
  bool operator==(SHAPE const&) const = default;
};

std::string text_member(json::Object const& object, char const* key) {
  auto const found = object.Find(key);
  if (found == object.End() || !found->element.Is<json::String>()) return "";
  return static_cast<json::String const&>(found->element).Value();
}

SHAPE shape_of(json::Object const& document) {
  SHAPE shape;
  std::map<int, std::string> name_of_id;
  for (json::UnknownElement const& element : static_cast<json::Array const&>(document["node-info"])) {
    json::Object const& node = element;
    std::string const name = text_member(node, "metadata name");
    auto const id = static_cast<std::uint32_t>(static_cast<json::Number const&>(node["id"]).Value());
    name_of_id[static_cast<int>(id)] = name;
    CDB_ATOM_NODE const* atom = CDB_ATOM_FACTORY::get_atom_by_id(id);
    shape.names.insert(name + " " + (atom ? wys_atom_type_info(atom->get_atom_type()).word : "?"));
  }
  for (json::UnknownElement const& element : static_cast<json::Array const&>(document["edge-info"])) {
    json::Object const& edge = element;
    auto const end = [&](char const* key) {
      return name_of_id[static_cast<int>(static_cast<json::Number const&>(edge[key]).Value())];
    };
    shape.edges.emplace(end("source-id"), end("target-id"), text_member(edge, "data"));
  }
  return shape;
}

// The names as the import gives them to atoms: '_' for every character that is no
// ASCII letter or digit.
std::string as_imported(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

SHAPE imported(SHAPE const& shape) {
  SHAPE named;
  for (std::string const& name : shape.names) {
    std::size_t const type = name.rfind(' ');
    named.names.insert(as_imported(name.substr(0, type)) + name.substr(type));
  }
  for (auto const& [source, target, data] : shape.edges)
    named.edges.emplace(as_imported(source), as_imported(target), data);
  return named;
}

std::string print(SHAPE const& shape) {
  std::ostringstream out;
  for (std::string const& name : shape.names) out << "node " << name << "\n";
  for (auto const& [source, target, data] : shape.edges) out << "edge " << source << " -> " << target << " " << data << "\n";
  return out.str();
}

json::Object export_all(CDB_ATOM_NETLIST* netlist) {
  std::unordered_set<int> ids;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) ids.insert(static_cast<int>(atom->get_id()));
  return SUBGRAPH::filter_and_export_subgraph(ids, ids, netlist, CDB_TRAVERSE::FLATTEN);
}

// What the calls on one design did.
struct OUTCOME {
  std::string load_error;  // the loader's refusal; "" when it loaded
  std::string failure;     // the internal error or exception that ended a call
  std::string posted;      // the messages the calls posted
  SHAPE exported, exported_again, exported_twice;
  std::string text_dump;
};

class DesignSubgraph : public testing::Test {
 protected:
  OUTCOME run(std::vector<EDIT> const& edits) {
    OUTCOME outcome;
    LOADED_PROJECT project(HIERARCHY, "hierarchy", [&](fs::path const& copy) {
      fs::path const file = copy / DESIGN_FILE;
      std::string text = read_file_text(file);
      for (EDIT const& edit : edits) {
        std::size_t const at = text.find(edit.from);
        EXPECT_NE(at, std::string::npos) << edit.from;
        if (at == std::string::npos) continue;
        EXPECT_EQ(text.find(edit.from, at + 1), std::string::npos) << edit.from;
        text.replace(at, edit.from.size(), edit.to);
      }
      std::ofstream(file, std::ios::binary) << text;
    });
    if (!project.loaded()) {
      outcome.load_error = project.load_error();
      return outcome;
    }
    outcome.posted = stdout_of([&] {
      std::string const internal_error = INTERNAL_ERROR_TEXT(round_trip(project, outcome));
      if (!internal_error.empty()) outcome.failure = "internal error: " + internal_error;
    });
    return outcome;
  }

 private:
  // Exported, written and read back twice; then the loaded design dumped as text.
  static void round_trip(LOADED_PROJECT& project, OUTCOME& outcome) {
    NAMESPACES spaces;  // outlive the netlists read into them
    try {
      json::Object const first = export_all(project.netlist());
      std::unique_ptr<CDB_ATOM_NETLIST> const read = read_back(first, project.file("first.json"), spaces);
      json::Object const second = export_all(read.get());
      std::unique_ptr<CDB_ATOM_NETLIST> const read_again = read_back(second, project.file("second.json"), spaces);
      outcome.exported = shape_of(first);
      outcome.exported_again = shape_of(second);
      outcome.exported_twice = shape_of(export_all(read_again.get()));
      CFG_TEST_VALUE const as_text("dump_text_netlist_of_store_families", "on");
      fs::path const dump = project.file("netlist.txt");
      cut_dump_atom_netlist(FIO_PATH(dump.string()), project.netlist(), true, true);
      outcome.text_dump = read_file_text(dump);
    } catch (INTERNAL_ERROR_SEEN const&) {
      throw;
    } catch (std::exception const& e) {
      outcome.failure = e.what();
    }
  }
  // Written, and read back as another process would, in a namespace of its own.
  using NAMESPACES = std::vector<std::unique_ptr<HDB_NAMESPACE>>;
  static std::unique_ptr<CDB_ATOM_NETLIST> read_back(json::Object const& document, fs::path const& path,
                                                     NAMESPACES& spaces) {
    {
      std::ofstream out(path);
      json::Writer::Write(document, out);
    }
    spaces.push_back(std::make_unique<HDB_NAMESPACE>("design"));
    HDB_NAMESPACE* const design = hdb_get_current_namespace();
    hdb_set_current_namespace(spaces.back().get());
    std::unique_ptr<CDB_ATOM_NETLIST> read;
    try {
      read.reset(SUBGRAPH::read_subgraph_for_test(path.string(), SUBGRAPH::get_family_enum_from_metadata(document)));
    } catch (...) {
      hdb_set_current_namespace(design);
      throw;
    }
    hdb_set_current_namespace(design);
    return read;
  }
};

TEST_F(DesignSubgraph, TheBundledProjectExportsReadsBackAndExportsAgainAlike) {
  OUTCOME const outcome = run({});
  ASSERT_EQ(outcome.load_error, "");
  EXPECT_EQ(outcome.failure, "");
  EXPECT_EQ(print(imported(outcome.exported)), print(imported(outcome.exported_again)));
  EXPECT_EQ(print(outcome.exported_again), print(outcome.exported_twice));
  EXPECT_FALSE(outcome.exported.names.empty());
}

// A change to the hierarchy project and what the calls must answer on it.
struct CASE {
  char const* name;
  std::vector<EDIT> edits;
  char const* refused;  // a part of the loader's refusal; null when the design loads
  char const* warning;  // a part of a warning the calls post; null for none
};

// The project's hidden atom made visible and its global type without a name taken off,
// so that a case shows its own change alone.
EDIT const UNHIDDEN{"\"name\": \"h\", \"hidden\": true, ", "\"name\": \"h\", "};
EDIT const NO_GLOBAL{", {\"global\": -3}]", "]"};

CASE const CASES[] = {
    {"a hidden atom with inputs", {NO_GLOBAL}, nullptr, "Atom \"h\" is hidden"},
    {"a hidden pad without inputs",
     {NO_GLOBAL, {"[11, \"DB_DATA_A\", 0], ", ""},
      {"\"type\": \"wyvrel_lcell_comb\", \"name\": \"h\", \"hidden\": true, \"location\": [11, 0], \"in\": [[\"DB_DATA_A\", 0]], "
       "\"out\": [[\"DB_COMB_OUT\"",
       "\"type\": \"wyvrel_io_pad\", \"name\": \"h\", \"hidden\": true, \"location\": [11, 0], \"out\": [[\"DB_OPORT_PAD_DATAOUT\""}},
     nullptr, "Atom \"h\" is hidden"},
    {"an empty black box",
     {UNHIDDEN, NO_GLOBAL, {"{\"fanout\": [[12, \"DB_DATA_A\", 0]]}", "{}"},
      {"\"type\": \"wyvrel_lcell_comb\", \"name\": \"l\", \"locked\": true, \"location\": [11, 0], \"in\": [[\"DB_DATA_A\", 0]]}",
       "\"type\": \"hier_blackbox\", \"name\": \"l\", \"child\": \"l\"}"}},
     nullptr, nullptr},
    // A compiled design's part is of its family: the chip record is refused.
    {"a part of another family than the atoms'",
     {UNHIDDEN, NO_GLOBAL, {"\"part\": \"WYV-A5-F484-C6\"", "\"part\": \"DUS-D4-F484-C6\""}},
     "is of family \"Duskavel\", not of the user family \"Wyvrel\"", nullptr},
    {"a part and user family of no device",
     {UNHIDDEN, NO_GLOBAL, {"\"part\": \"WYV-A5-F484-C6\", \"user_family\": \"Wyvrel\"",
                            "\"part\": \"GENERIC\", \"user_family\": \"GENERIC\""}},
     nullptr, nullptr},
    {"an atom type of no family",
     {UNHIDDEN, NO_GLOBAL, {"[[12, \"DB_DATA_A\", 0]]", "[[12, \"DB_IPORT_FBCLK\", 0]]"},
      {"\"type\": \"wyvrel_lcell_comb\", \"name\": \"l\", \"locked\": true, \"location\": [11, 0], \"in\": [[\"DB_DATA_A\", 0]]}",
       "\"type\": \"veltronav_pll\", \"name\": \"l\", \"in\": [[\"DB_IPORT_FBCLK\", 0]]}"}},
     nullptr, nullptr},
    {"a black box input without a port atom",
     {UNHIDDEN, NO_GLOBAL, {"[[2, \"DB_DATA_IN\", 0], ", "[[2, \"DB_DATA_IN\", 0], [2, \"DB_DATA_B\", 0], "},
      {"\"name\": \"u1\", \"child\": \"u1\"}", "\"name\": \"u1\", \"child\": \"u1\", \"in\": [[\"DB_DATA_B\", 0]]}"}},
     nullptr, "Black box \"u1\" has a term of port type DB_DATA_B"},
    {"a port driving its own box's input",
     {UNHIDDEN, NO_GLOBAL, {"\"fanout\": [[2, \"DB_DATA_IN\", 0], ", "\"fanout\": ["},
      {"{\"fanout\": [[5, \"DB_DATA_A\", 0]]}", "{\"fanout\": [[5, \"DB_DATA_A\", 0], [2, \"DB_DATA_IN\", 0]]}"}},
     ".kdb:9: atom 3: an output drives input DB_DATA_IN[0] of atom 2, which drives that output again", nullptr},
    {"a box's output fed back to its input through a wire inside",
     {UNHIDDEN, NO_GLOBAL, {"{\"fanout\": [[6, \"DB_DATA_IN\", 1]]}", "{}"},
      {"[\"DB_DATA_OUT\", 2, {\"fanout\": [[4, \"DB_DATA_IN\", 0]]}]", "[\"DB_DATA_OUT\", 2, {\"fanout\": [[6, \"DB_DATA_IN\", 1]]}]"},
      {"{\"fanout\": [[8, \"DB_DATA_IN\", 0]]}", "{}"},
      {"{\"fanout\": [[9, \"DB_DATA_A\", 0]]}", "{\"fanout\": [[8, \"DB_DATA_IN\", 0]]}"}},
     "which drives that output again through hierarchy ports", nullptr},
    {"an input of a global type without a name", {UNHIDDEN, {"{\"global\": -3}", "{\"global\": -1}"}}, nullptr, nullptr},
};

void PrintTo(CASE const& c, std::ostream* out) { *out << c.name; }

class DesignSubgraphCase : public DesignSubgraph, public testing::WithParamInterface<CASE> {};

TEST_P(DesignSubgraphCase, IsRefusedAtTheLoadOrRoundTripsAndDumps) {
  CASE const& c = GetParam();
  OUTCOME const outcome = run(c.edits);
  if (c.refused) {
    EXPECT_NE(outcome.load_error.find(c.refused), std::string::npos) << outcome.load_error;
    EXPECT_NE(outcome.load_error.find("hierarchy.final.kdb"), std::string::npos) << outcome.load_error;
    return;
  }
  ASSERT_EQ(outcome.load_error, "");
  EXPECT_EQ(outcome.failure, "");
  EXPECT_EQ(print(imported(outcome.exported)), print(imported(outcome.exported_again)));
  EXPECT_EQ(print(outcome.exported_again), print(outcome.exported_twice));
  EXPECT_NE(outcome.text_dump.find("INPUTS"), std::string::npos);
  if (c.warning) {
    EXPECT_NE(outcome.posted.find(c.warning), std::string::npos) << outcome.posted;
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, DesignSubgraphCase, testing::ValuesIn(CASES), [](auto const& info) {
  std::string name;
  for (char const ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// The dump's traversal stays in the top netlist: a connection into a box's netlist is no
// edge of its graph.
TEST_F(DesignSubgraph, TheBundledProjectExportsInTheLocalTraversal) {
  LOADED_PROJECT project(HIERARCHY, "hierarchy");
  ASSERT_TRUE(project.loaded()) << project.load_error();
  std::unordered_set<int> ids;
  for (CDB_ATOM_NODE* atom : project.netlist()->nodes(CDB_TRAVERSE::LOCAL)) ids.insert(static_cast<int>(atom->get_id()));
  json::Object document;
  std::string failure;
  stdout_of([&] {
    failure = INTERNAL_ERROR_TEXT(
        document = SUBGRAPH::filter_and_export_subgraph(ids, ids, project.netlist(), CDB_TRAVERSE::LOCAL));
  });
  EXPECT_EQ(failure, "");
  std::multiset<std::string> names;
  for (json::UnknownElement const& node : static_cast<json::Array const&>(document["node-info"]))
    names.insert(text_member(node, "metadata name"));
  EXPECT_EQ(names, (std::multiset<std::string>{"a", "e", "h", "l", "u1"}));
}

}  // namespace
