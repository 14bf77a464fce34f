// A subgraph file turned back into a test netlist, and the round trip of a whole netlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "a2c/a2c_interface.h"
#include "a2c_logger_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "dsym/dsym.h"
#include "json/json_reader.h"
#include "subgraph_fixture.h"
#include "temp_dir.h"

namespace {

using namespace subgraph_fixture;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

DEV_FAMILY_ENUM family() { return static_cast<DEV_FAMILY_ENUM>(NETLIST::family()); }

// The importer returns a bare pointer that the caller has to delete; the unique_ptr takes it over
// here.
std::unique_ptr<CDB_ATOM_NETLIST> imported(json::Object const& document) {
  return std::unique_ptr<CDB_ATOM_NETLIST>(SUBGRAPH::import_subgraph_for_test(document, family(), nullptr));
}

IDS all_ids(CDB_ATOM_NETLIST* netlist) {
  IDS ids;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) ids.insert(id_of(atom));
  return ids;
}

// Every local atom is in both id sets, so nothing is filtered out of the document.
json::Object export_all(CDB_ATOM_NETLIST* netlist) {
  IDS const ids = all_ids(netlist);
  return SUBGRAPH::filter_and_export_subgraph(ids, ids, netlist, CDB_TRAVERSE::LOCAL);
}

// Compares the whole path name and gives the first match, or nullptr if there is none; callers
// check for that before they use the atom. Atoms are looked up by name because an import need not
// keep the ids.
CDB_ATOM_NODE* atom_named(CDB_ATOM_NETLIST* netlist, std::string const& name) {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL))
    if (atom->get_string_hpath() == name) return atom;
  return nullptr;
}

// Sets a value of every bool, uint and LUT-mask parameter the atom's type has.
void set_store_values(CDB_ATOM_NODE* atom) {
  CGA_INTERFACE* cga = cga_current_interface();
  for (CGA_PARAM_DEF const& def : atom->get_type_info().params) {
    // A parameter without a name has no key it could be written under, so it is left out.
    if (!*cga_get_param_name(def.kind, def.id)) continue;
    if (def.kind == CGA_KIND_BOOL) cga->set_bool_data(atom, static_cast<CGA_BOOL_DATA_ENUM>(def.id), true);
    if (def.kind == CGA_KIND_UINT) cga->set_uint_data(atom, static_cast<CGA_UINT_DATA_ENUM>(def.id), 5u);
    // A mask of 4 inputs has 2^4 = 16 bits, which the four hex digits fill exactly.
    if (def.kind == CGA_KIND_LUTMASK)
      cga->set_lutmask_data(atom, static_cast<CGA_LUTMASK_DATA_ENUM>(def.id), CDB_LUTMASK(4, 0x6996));
  }
}

// Legal bits depend on the atom type, so the lowest one it accepts is taken; an atom without a
// legal bit is left as it is.
void set_first_legal_bit(CDB_ATOM_NODE* atom) {
  for (int b = 0; b < dsym_get_max_enum<CDB_ATOM_BITS_ENUM>(); ++b)
    if (atom->bit_is_legal(CDB_ATOM_BITS_ENUM(b))) return atom->set_bit(CDB_ATOM_BITS_ENUM(b));
}

// Logic cells (one arithmetic, its combinational and sum outputs used), registers of
// two types of one basic type, a RAM and pins, with a tied, an inverted and a global
// input, bits, store values, a2c data, placed on the current device.
struct ROUND_TRIP : NETLIST {
  // Declared ahead of the atoms so that it is set up before them and is there when the constructor
  // places two of them.
  CURRENT_DEVICE const device;
  // Members are initialized in the order of their declaration, so the atoms are created in this
  // order too.
  CDB_ATOM_NODE* pin_in = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin_in");
  CDB_ATOM_NODE* lut = lcell("lut");
  CDB_ATOM_NODE* adder = lcell("adder");
  CDB_ATOM_NODE* reg = made(CDB_ATOM_FF_ENUM, "reg");
  // Shares its basic type with reg, so "data" alone could not tell the two apart on import; the
  // atom type has to travel with the node.
  CDB_ATOM_NODE* vlrg = atom(CDB_ATOM_WYVREL_FF_VLRG_ENUM, "vlrg");
  CDB_ATOM_NODE* ram = made(CDB_ATOM_RAM_ENUM, "ram");
  CDB_ATOM_NODE* pin_out = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin_out");
  ROUND_TRIP() {
    connect(out(pin_in, DB_DATA_OUT), in(lut, DB_DATA_A));
    connect(out(lut, DB_COMB_OUT), in(adder, DB_DATA_A));
    connect(out(adder, DB_COMB_OUT), in(reg, DB_DATA_A));
    // The adder drives reg from one output and vlrg from another, so a connection has to record
    // the output's type and not just the two atoms.
    connect(out(adder, DB_SUM_OUT), in(vlrg, DB_DATA_A));
    // A second sink on the pin's output: one output feeds both the LUT's data and the register's
    // clock.
    connect(out(pin_in, DB_DATA_OUT), in(reg, DB_IN_CLK));
    connect(out(reg, DB_REG_OUT), in(ram, DB_DATA_A));
    connect(out(vlrg, DB_REG_OUT), in(pin_out, DB_DATA_A));
    // A tied input has no driver and so no connection in the document; it has to survive as data
    // of the node.
    in(lut, DB_DATA_B)->set_vcc();
    // Inversion and the global type below belong to inputs that are also driven, so the import
    // must restore them beside the connection.
    in(adder, DB_DATA_A)->set_invert(true);
    in(reg, DB_IN_CLK)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);
    A2C_INTERFACE* a2c = A2C_INTERFACE::get_or_create_instance();
    KSYM const space = KSYM::use_namespace("A2C_ROUND_TRIP_TEST");
    // The metadata belongs to the atom as a whole, while the mapping below belongs to one of its
    // output ports; the document holds them under separate members.
    a2c->set_atom_metadata(lut, KSYM::use(space, "key"), KSYM::use(space, "value"));
    a2c->set_atom_mapping(A2C_PORT(out(lut, DB_COMB_OUT)), KSYM::use(space, "mapped"), false);
    int index = 0;
    for (CDB_ATOM_NODE* atom : {pin_in, lut, adder, reg, vlrg, ram, pin_out}) {
      set_first_legal_bit(atom);
      set_store_values(atom);
      // Only the two logic cells are placed, at LAB indexes 1 and 2; the other atoms have to come
      // back without a location.
      if (atom == lut || atom == adder) atom->set_location(DEV_ELEMENT_LAB, ++index);
    }
  }
};

// The document with node ids renumbered by rank and the names of dangling entries
// left out: the node entries' text and the connections, sorted.
struct RENUMBERED {
  // The node entries in the order of the document, not sorted; equality therefore also demands
  // that two exports list their atoms in the same order.
  std::string nodes;
  std::vector<std::string> edges;
  // Takes the document by value because it is rewritten below; the caller's copy keeps its ids and
  // names.
  explicit RENUMBERED(json::Object document) {
    json::Array& node_info = document["node-info"];
    std::vector<int> ids;
    for (json::UnknownElement const& element : node_info)
      ids.push_back(static_cast<int>(static_cast<json::Number const&>(static_cast<json::Object const&>(element)["id"]).Value()));
    std::sort(ids.begin(), ids.end());
    // An id's rank is its position among the sorted ids: with ids 4, 9 and 12, id 9 becomes 1. Two
    // exports compare equal if their atoms have the same order, even though an import hands out
    // other ids.
    auto const rank = [&](json::UnknownElement const& id) {
      auto const value = static_cast<int>(static_cast<json::Number const&>(id).Value());
      return static_cast<int>(std::lower_bound(ids.begin(), ids.end(), value) - ids.begin());
    };
    for (json::UnknownElement& element : node_info) {
      json::Object& node = element;
      node["id"] = json::Number(rank(node["id"]));
      for (char const* key : {"metadata dangling-oterms", "metadata dangling-iterms"})
        if (has(node, key)) {
          json::Array& entries = node[key];
          // Set to the empty string and not erased, so an entry that had no name and one that was
          // given a generated name on import end up the same.
          for (json::UnknownElement& entry : entries) static_cast<json::Object&>(entry)["name"] = json::String("");
        }
    }
    nodes = text_of(node_info);
    json::Array const& edge_info = document["edge-info"];
    for (json::UnknownElement const& element : edge_info) {
      json::Object const& edge = element;
      // A connection becomes one line of text, such as "1 0 DB_COMB_OUT 0 DB_DATA_A 3 DB_DATA_A"
      // for ranks 1 and 0.
      edges.push_back(fmt::format("{} {} {}", rank(edge["source-id"]), rank(edge["target-id"]), string_of(edge, "data")));
    }
    // The order is that of text, so rank 10 comes before rank 2; that is enough, as both sides of
    // a comparison are sorted in the same way.
    std::sort(edges.begin(), edges.end());
  }
};

TEST(SubgraphImport, AWholeNetlistWrittenReadAndExportedAgainGivesTheSameDocument) {
  ROUND_TRIP n;
  TEMP_DIR const dir;
  IDS const all = all_ids(n.top());
  // The ids are joined by commas without a bar, so they form one group and the dump keeps the
  // plain name whole.json that is read back below.
  std::string value;
  for (int id : all) {
    if (!value.empty()) value += ',';
    value += std::to_string(id);
  }
  CFG_TEST_VALUE const ids("atom_netlist_subgraph_dump_atom_ids", value);
  SUBGRAPH::dump_subgraph(n.top(), dir.file("whole.json"));
  // Taken from memory and not from the file, so the comparison covers the file's writer as well as
  // its reader.
  json::Object const first = export_all(n.top());
  std::unique_ptr<CDB_ATOM_NETLIST> const read(SUBGRAPH::read_subgraph_for_test(dir.file("whole.json"), family()));
  ASSERT_NE(read, nullptr);
  json::Object const second = export_all(read.get());
  RENUMBERED const before(first), after(second);
  EXPECT_EQ(after.nodes, before.nodes);
  EXPECT_EQ(after.edges, before.edges);
  // Asks the atoms themselves too, since a value that both exports left out would not show in the
  // documents.
  for (CDB_ATOM_NODE* old : {n.pin_in, n.lut, n.adder, n.reg, n.vlrg, n.ram, n.pin_out}) {
    CDB_ATOM_NODE const* made = atom_named(read.get(), old->get_string_hpath());
    ASSERT_NE(made, nullptr) << old->get_string_hpath();
    EXPECT_EQ(made->get_atom_type(), old->get_atom_type());
    EXPECT_EQ(made->get_bits(), old->get_bits());
    EXPECT_EQ(made->get_location_index(), old->get_location_index());
  }
}

// Values the reader once changed: rows of their own lengths, a time without a unit, and
// an atom without a name, which is written without one.
TEST(SubgraphImport, WhatTheExportWritesReadsBackAsTheSameDocument) {
  NETLIST n;
  CDB_ATOM_NODE* pll = n.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  // Created straight on the netlist, without the fixture's helper that gives a name.
  CDB_ATOM_NODE* unnamed = n.top()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  CGA_INTERFACE& cga = *cga_current_interface();
  // The empty middle row is the point: it is written as the doubled bar in "1 2||3" and must not
  // vanish or be padded on the way back.
  CGA_INT_ROWS const rows{{1, 2}, {}, {3}};
  ASSERT_TRUE(cga.set_int_2d_data(pll, CGA_INT_2D_COUNTER_SETTINGS, rows));
  // Unit 0 stands for no unit, so the text is a bare number.
  ASSERT_TRUE(cga.set_time_data(pll, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, CGA_TIME_VALUE{5, 0}));
  json::Object const first = export_all(n.top());
  EXPECT_EQ(string_of(node_of(first, pll), "int_2d counter_settings"), "1 2||3");
  EXPECT_FALSE(has(node_of(first, unnamed), "metadata name"));
  // The PLL type's own family is passed and not the fixture's, because the importer refuses an
  // atom type of another family.
  auto const pll_family = static_cast<DEV_FAMILY_ENUM>(wys_atom_type_info(CDB_ATOM_VELTRONAV_PLL_ENUM).family);
  std::unique_ptr<CDB_ATOM_NETLIST> const read(SUBGRAPH::import_subgraph_for_test(first, pll_family, nullptr));
  EXPECT_EQ(RENUMBERED(export_all(read.get())).nodes, RENUMBERED(first).nodes);
  CGA_INT_ROWS back;
  // Reads the rows from the imported atom itself, so that equal texts are not the only evidence.
  ASSERT_TRUE(cga.get_int_2d_data(atom_named(read.get(), "pll"), CGA_INT_2D_COUNTER_SETTINGS, &back));
  EXPECT_EQ(back, rows);
}

TEST(SubgraphImport, NodeEntriesInAnyOrderGiveTheSameNetlistAndGapsMakeNoAtoms) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // Takes an id between those of a and b and is then left out of the export, so the document's ids
  // have a hole.
  n.lcell("gap");
  CDB_ATOM_NODE* b = n.lcell("b");
  n.drive(a, b);
  IDS const ids{id_of(a), id_of(b)};
  json::Object document = n.export_of(ids, ids);
  // The netlist of this import is a temporary that lives until the end of the full expression,
  // long enough for the export and the renumbering.
  std::string const expected = RENUMBERED(export_all(imported(document).get())).nodes;
  json::Array& nodes = document["node-info"];
  json::Array reversed;
  // Counts down with an unsigned index: the test comes before the decrement, so the body runs from
  // Size() - 1 to 0 and an empty array is never indexed.
  for (std::size_t i = nodes.Size(); i-- > 0;) reversed.Insert(nodes[i]);
  nodes = reversed;
  std::unique_ptr<CDB_ATOM_NETLIST> const netlist = imported(document);
  EXPECT_EQ(RENUMBERED(export_all(netlist.get())).nodes, expected);
  // Shows that the missing id was not filled with an atom of its own, which would make three.
  EXPECT_EQ(all_ids(netlist.get()).size(), 2u);
}

TEST(SubgraphImport, NamesTakeUnderscoresForSeparatorsAndUnnamedOutputsGetGeneratedNames) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  CDB_ATOM_NODE* b = n.lcell("b");
  // Asking for these outputs makes them without connecting them, so they reach the document as
  // dangling entries.
  n.out(a, DB_COMB_OUT);
  n.out(a, DB_SUM_OUT);
  n.out(b, DB_COMB_OUT);
  json::Object document = n.export_of({id_of(a), id_of(b)}, {});
  json::Array& nodes = document["node-info"];
  // Holds the separators '/', '|', '[', ']' and a blank. Each becomes one underscore, so "[3] y"
  // turns into "_3__y", with two underscores for the bracket and the blank.
  static_cast<json::Object&>(nodes[0])["metadata name"] = json::String("top/sub|x[3] y");
  // An atom without a name leaves nothing to build an output's name on; the last loop checks that
  // its outputs then stay unnamed.
  static_cast<json::Object&>(nodes[1]).Erase(static_cast<json::Object&>(nodes[1]).Find("metadata name"));
  std::unique_ptr<CDB_ATOM_NETLIST> const netlist = imported(document);
  CDB_ATOM_NODE* named = atom_named(netlist.get(), "top_sub_x_3__y");
  ASSERT_NE(named, nullptr);
  std::vector<HDB_INSTANCE_NAME const*> generated, expected;
  // Walks the slots in order, so the generated names are expected to count up from 0 in slot
  // order.
  for (unsigned s = 0; s < named->get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* oterm = named->get_oterm_slot(s); oterm && oterm->get_instance_name())
      generated.push_back(oterm->get_instance_name());
  for (char const* text : {"CUT_GENERATED_NAME_0", "CUT_GENERATED_NAME_1"})
    expected.push_back(HDB_INSTANCE_NAME::find_synthesized_name(named->get_instance_name(), text));
  EXPECT_EQ(generated, expected);
  EXPECT_NE(expected.back(), nullptr);
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) {
    if (atom == named) continue;
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s) {
      if (CDB_ATOM_OTERM const* oterm = atom->get_oterm_slot(s)) {
        EXPECT_EQ(oterm->get_instance_name(), nullptr);
      }
    }
  }
}

// The names of the netlist's atoms, sorted.
std::vector<std::string> names_of(CDB_ATOM_NETLIST* netlist) {
  std::vector<std::string> names;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) names.push_back(atom->get_string_hpath());
  // Sorted so that two netlists can be compared by name alone, whatever order their atoms come in.
  std::sort(names.begin(), names.end());
  return names;
}

// Names are exported as their paths from the design's top entity and imported below the
// importing design's top: an export of an import names as the first import did, into a
// design of the same top, of an unnamed one or of another.
TEST(SubgraphImport, AnImportOfAnExportOfAnImportKeepsTheFirstImportsNames) {
  struct CASE {
    char const* top;
    // For the atom exported as "sample|clk~input", a design whose top is also "sample" drops the
    // first part and gives clk_input. Any other top keeps it, giving sample_clk_input. '~' is
    // replaced like the separators.
    std::vector<std::string> names;
  } const cases[] = {{"sample", {"buffer_ram_block", "clk_input"}},
                     {"", {"sample_buffer_ram_block", "sample_clk_input"}},
                     {"other", {"sample_buffer_ram_block", "sample_clk_input"}}};
  // Declared before the netlist that refers to it, so it is destroyed after it.
  HDB_NAMESPACE design("sample", "sample");
  CDB_ATOM_NETLIST netlist;
  netlist.set_namespace(&design);
  NETLIST_BUILDER builder(&netlist, design.get_name_table());
  auto const lcell = wys_atom_type_info_by_family(NETLIST::family(), CDB_ATOM_LCELL_COMB_ENUM)->type;
  CDB_ATOM_NODE* clk = builder.atom(lcell, "clk~input");
  // A name of two levels, whose inner separator must become an underscore and not be taken for the
  // one after the top.
  builder.at_path(netlist.create_node(lcell), "buffer|ram_block");
  EXPECT_EQ(string_of(node_of(export_all(&netlist), clk), "metadata name"), "sample|clk~input");
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.top);
    HDB_NAMESPACE importing("importing", c.top);
    // The imported netlists take the current namespace, so it has to be set before the first
    // import.
    hdb_set_current_namespace(&importing);
    std::unique_ptr<CDB_ATOM_NETLIST> const first = imported(export_all(&netlist));
    // Imports an export of the first import. Under the top "other" the atom is written as
    // "other|sample_clk_input" and loses "other" again, so no second prefix builds up.
    std::unique_ptr<CDB_ATOM_NETLIST> const second = imported(export_all(first.get()));
    EXPECT_EQ(names_of(first.get()), c.names);
    EXPECT_EQ(names_of(second.get()), c.names);
    // Reset before importing goes out of scope, or the current namespace would point at a
    // destroyed object. The two netlists are declared after it and so are destroyed first.
    hdb_set_current_namespace(nullptr);
  }
}

TEST(SubgraphImport, ALocationTheDieDoesNotKnowBecomesARegisterConstraintAndNoDevicePlacesNothing) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  json::Object document = n.export_of({id_of(a)}, {});
  // Replaces the location in the document with a name the die does not have.
  static_cast<json::Object&>(static_cast<json::Array&>(document["node-info"])[0])["metadata location"] =
      json::String("NOWHERE_X1");
  // The document names no part, so any device the import uses must be the current one.
  EXPECT_FALSE(SUBGRAPH::get_part_enum_from_metadata(document) != DEV_PART_INVALID);
  {
    // No current device exists yet in this block, so the location is neither placed nor kept as a
    // constraint.
    std::unique_ptr<CDB_ATOM_NETLIST> const netlist = imported(document);
    EXPECT_EQ(CDB_CONSTRAINTS_MGR::get(netlist.get()).constraints().size(), 0u);
  }
  // From here on the same document is imported with a device, and the unknown location is kept as
  // one constraint while the atom stays unplaced.
  CURRENT_DEVICE const device;
  std::unique_ptr<CDB_ATOM_NETLIST> const netlist = imported(document);
  EXPECT_EQ(CDB_CONSTRAINTS_MGR::get(netlist.get()).constraints().size(), 1u);
  EXPECT_FALSE(atom_named(netlist.get(), "a")->is_placed());
}

TEST(SubgraphImport, AFileThatDoesNotReadOrParseThrowsTheReadersException) {
  TEMP_DIR const dir;
  dir.write("empty.json", "");
  // A complete document with one more token after it; a file has to hold exactly one document.
  dir.write("trailing.json", "{\"node-info\" : [], \"edge-info\" : []} 1");
  // A directory exists under the name but cannot be read as a file, so it is reported like a
  // missing one.
  std::filesystem::create_directory(dir.file("directory.json"));
  struct CASE {
    std::string file, what;
  };
  for (CASE const& c : {CASE{"empty.json", "Unexpected end of token stream"},
                        CASE{"trailing.json", "Expected End of token stream; found "},
                        CASE{"missing.json", "cannot open "}, CASE{"directory.json", "cannot open "}}) {
    std::string what;
    try {
      // If nothing is thrown, the netlist is freed here, what stays empty and the comparison
      // fails.
      delete SUBGRAPH::read_subgraph_for_test(dir.file(c.file), family());
    } catch (json::Exception const& e) {
      what = e.what();
    }
    // Only the beginning is compared, since the rest of the message depends on the file or the
    // token.
    EXPECT_EQ(what.substr(0, c.what.size()), c.what) << c.file;
  }
}

// One document per check of the readers on what a file holds: each is refused with the
// JSON layer's exception naming what is wrong, and the process goes on to read the next.
TEST(SubgraphImport, MalformedDocumentsAreRefusedNamingWhatIsWrong) {
  NETLIST const design;  // the current namespace the new netlist takes
  A2C_INTERFACE::get_or_create_instance();
  // Makes the symbol "k" known, so the cases that use A2C_IMPORT_TEST::k get past the name check
  // and fail on what follows it.
  KSYM::use(KSYM::use_namespace("A2C_IMPORT_TEST"), "k");
  // Closed without any symbol, so a value naming it cannot be added any more; one of the cases
  // relies on that.
  KSYM::finalize_namespace(KSYM::use_namespace("A2C_IMPORT_TEST_CLOSED"));
  // Builds a document of one logic cell with id 0 and no connections. The members are spliced in
  // after "data", so each has to begin with its own comma. Doubled braces are how fmt writes a
  // single one.
  auto const document = [](std::string const& members) {
    return fmt::format("{{\"node-info\" : [{{\"id\" : 0, \"data\" : \"CDB_ATOM_LCELL_COMB_ENUM\"{}}}], "
                       "\"edge-info\" : []}}",
                       members);
  };
  std::string const reg_out = dsym_enum_to_symbol(DB_REG_OUT).get_full_name();
  std::string const clock = dsym_enum_to_symbol(DB_IN_CLK).get_full_name();
  struct CASE {
    std::string text, error;
  };
  // One more input or output than an atom holds: listed, dangling, or driven by edges.
  std::string inputs, outputs, edges;
  // Runs over 0 to 65535, which is 65536 entries, one more than the 65535 slots an atom holds.
  for (int i = 0; i <= 65535; ++i) {
    // One text of triples separated by blanks, the form of the list of tied inputs; each triple
    // has an index of its own, so none repeats an earlier input.
    inputs += fmt::format("{}DB_DATA_A DB_DATA_A {}", i ? " " : "", i);
    outputs += fmt::format("{}{{\"type\" : \"DB_COMB_OUT\", \"literal_index\" : {}}}", i ? ", " : "", i);
    edges += fmt::format("{}{{\"source-id\" : 1, \"target-id\" : 0, \"data\" : \"DB_COMB_OUT 0 DB_DATA_A {} DB_DATA_A\"}}",
                         i ? ", " : "", i);
  }
  // A register type: it belongs to the right family but not to the logic cell in "data", so it
  // passes the family check and fails the next one.
  std::string const wyvrel_word = wys_atom_type_info(CDB_ATOM_WYVREL_FF_VLRG_ENUM).word;
  // The term that finds no slot: the first after the port map's slots and the unmapped
  // ones up to the most an atom holds.
  WYS_ATOM_TYPE_INFO const& lcell = *wys_atom_type_info_by_family(family(), CDB_ATOM_LCELL_COMB_ENUM);
  // The slots of the port map are taken from the start, whether used or not. With 10 of them,
  // entry 0 uses a mapped slot and 65535 - 10 = 65525 further entries fit, so indexes 0 to 65525
  // pass and 65526 = 65536 - 10 is the first refused.
  unsigned const first_input_refused = 65536 - lcell.input_slots, first_output_refused = 65536 - lcell.output_slots;
  // The error is compared as a whole and not by its beginning, so a changed wording in the reader
  // needs the same change here.
  CASE const cases[] = {
      {"{\"node-info\" : null, \"edge-info\" : []}", "\"node-info\" is null"},
      {"{\"node-info\" : {}, \"edge-info\" : []}", "\"node-info\" is no array"},
      {"{\"node-info\" : [3], \"edge-info\" : []}", "node-info entry 0 is no object"},
      {document(", \"uint any\" : 8"), "node-info: node 0: \"uint any\" is no string"},
      {document(", \"metadata name\" : [\"a\"]"), "node-info: node 0: \"metadata name\" is no string"},
      {document(", \"cdb_atom_bits\" : true"), "node-info: node 0: \"cdb_atom_bits\" is no object"},
      {document(", \"metadata dangling-oterms\" : [{\"type\" : \"DB_COMB_OUT\", \"literal_index\" : \"1\"}]"),
       "node-info: node 0: \"metadata dangling-oterms\" entry 0: \"literal_index\" is no number"},
      {document(", \"metadata a2c\" : {\"A2C_IMPORT_TEST::k\" : 1}"),
       "node-info: node 0: \"metadata a2c\" member \"A2C_IMPORT_TEST::k\" is no string"},
      {"{\"node-info\" : [{\"id\" : 0, \"data\" : \"CDB_ATOM_LCELL_COMB_ENUM\"}], \"edge-info\" : [{\"source-id\" : 0, "
       "\"target-id\" : 0, \"data\" : 5}]}",
       "edge-info entry 0: \"data\" is no string"},
      {document(", \"metadata atom_type\" : \"duskavel_tile_ctrl\""),
       "node-info: node 0: \"metadata atom_type\": \"duskavel_tile_ctrl\" is an atom type of another family"},
      {document(", \"metadata atom_type\" : \"" + wyvrel_word + "\""),
       "node-info: node 0: \"metadata atom_type\": \"" + wyvrel_word + "\" is no atom type of the node's \"data\""},
      {document(", \"metadata is_vcc\" : \"" + inputs + "\""),
       "node-info: node 0: \"metadata is_vcc\": more inputs than an atom holds (65535 slots)"},
      {document(", \"metadata name\" : \"a\", \"metadata dangling-oterms\" : [" + outputs + "]"),
       fmt::format("node-info: node 0: metadata dangling-oterms entry {}: more outputs than an atom holds (65535 slots)",
                   first_output_refused)},
      {"{\"node-info\" : [{\"id\" : 0, \"data\" : \"CDB_ATOM_LCELL_COMB_ENUM\"}, {\"id\" : 1, \"data\" : "
       "\"CDB_ATOM_LCELL_COMB_ENUM\"}], \"edge-info\" : [" + edges + "]}",
       fmt::format("edge {}: node 0 has more inputs than an atom holds (65535 slots)", first_input_refused)},
      {"{\"node-info\" : [], \"edge-info\" : null}", "\"edge-info\" is null"},
      {document(", \"metadata name\" : \"\""), "node-info: node 0: \"metadata name\" is empty"},
      {document(", \"metadata a2c\" : {\"A2C_IMPORT_TEST:k\" : \"\"}"),
       "\"metadata a2c\" member \"A2C_IMPORT_TEST:k\": \"A2C_IMPORT_TEST\" is not followed by \"::\""},
      {document(", \"metadata a2c\" : {\"\" : \"\"}"), "\"metadata a2c\" member \"\": the name is empty"},
      {document(", \"metadata a2c\" : {\"NO_SUCH_A2C_NAMESPACE::k\" : \"\"}"),
       "\"metadata a2c\" member \"NO_SUCH_A2C_NAMESPACE::k\": the namespace \"NO_SUCH_A2C_NAMESPACE\" is unknown"},
      {document(", \"metadata a2c\" : {\"A2C_IMPORT_TEST::never_made\" : \"\"}"),
       "\"metadata a2c\" member \"A2C_IMPORT_TEST::never_made\": the symbol \"never_made\" of namespace "
       "\"A2C_IMPORT_TEST\" is unknown"},
      {document(", \"metadata a2c\" : {\"A2C_IMPORT_TEST::k\" : \"A2C_IMPORT_TEST_CLOSED::v\"}"),
       "\"metadata a2c\" member \"A2C_IMPORT_TEST::k\": the value \"A2C_IMPORT_TEST_CLOSED::v\" is no symbol of "
       "that closed namespace"},
      {document(", \"metadata a2c_mapping\" : {\"A2C_IMPORT_TEST::k\" : \"\"}"),
       "\"metadata a2c_mapping\" member \"A2C_IMPORT_TEST::k\": the name is of no input or output port type"},
      {document(fmt::format(", \"metadata name\" : \"a\", \"metadata a2c_mapping\" : {{\"{}\" : \"\"}}", reg_out)),
       fmt::format("\"metadata a2c_mapping\" member \"{0}\": Atom a has a missing oterm referenced by a2c symbol {0}",
                   reg_out)},
      {document(fmt::format(", \"metadata a2c_mapping\" : {{\"{}\" : \"\"}}", clock)),
       fmt::format("\"metadata a2c_mapping\" member \"{0}\": Atom <unknown> has a missing iterm referenced by a2c "
                   "symbol {0}",
                   clock)},
      {document(", \"metadata is_gnd\" : \"DB_NO_SUCH_PORT DB_DATA_A 0\""),
       "\"metadata is_gnd\": \"DB_NO_SUCH_PORT\" names no input port type"},
      {document(", \"metadata name\" : \"a\", \"metadata dangling-iterms\" : [{\"type\" : \"DB_DATA_A\"}]"),
       "metadata dangling-iterms entry 0: an input entry without \"usage\""},
      {document(", \"metadata name\" : \"a\", \"metadata dangling-oterms\" : [{\"type\" : \"DB_NO_SUCH_OUT\"}]"),
       "metadata dangling-oterms entry 0: \"type\": \"DB_NO_SUCH_OUT\" names no output port type"},
      {document(", \"lutmask any\" : \"7 ff\""),
       "node-info: node 0: \"lutmask any\": \"7 ff\" has 7 inputs, more than the 6 a mask holds"},
      {document(", \"lutmask any\" : \"x y\""), "node-info: node 0: \"lutmask any\": \"x y\" does not begin with a number of inputs"},
      {document(", \"bool any\" : \"yes\""), "node-info: node 0: \"bool any\": \"yes\" is neither True nor False"},
      {document(", \"time any\" : \"1 parsec\""), "node-info: node 0: \"time any\": \"1 parsec\" is no time"},
  };
  TEMP_DIR const dir;
  for (CASE const& c : cases) {
    dir.write("malformed.json", c.text);
    // The delete frees the netlist if a document is accepted after all; refusal_of gives the text
    // of the refusal otherwise.
    EXPECT_EQ(refusal_of([&] { delete SUBGRAPH::read_subgraph_for_test(dir.file("malformed.json"), family()); }),
              c.error)
        << c.text;
  }
  // Uses the name "a" that several refused documents gave their atom, to show that a refused
  // import does not keep the next one from taking it.
  dir.write("taken.json", document(", \"metadata name\" : \"a\""));
  std::unique_ptr<CDB_ATOM_NETLIST> const netlist(SUBGRAPH::read_subgraph_for_test(dir.file("taken.json"), family()));
  EXPECT_EQ(all_ids(netlist.get()).size(), 1u);
}

// The fuzz target's seed: a whole netlist's dump.
// The reading process knows the a2c symbols the file names, as the writing one did.
TEST(SubgraphImport, TheCheckedInRoundTripFileReadsBack) {
  NETLIST n;
  CURRENT_DEVICE const device;
  A2C_INTERFACE::get_or_create_instance();
  KSYM const space = KSYM::use_namespace("A2C_ROUND_TRIP_TEST");
  // The importer refuses symbols that are not known yet, so those the file names have to be made
  // before it is read.
  for (char const* name : {"key", "value", "mapped"}) KSYM::use(space, name);
  // The macro is a string literal that the compiler joins with the rest of the path.
  std::unique_ptr<CDB_ATOM_NETLIST> const read(
      SUBGRAPH::read_subgraph_for_test(KORVANE_TEST_DATA "/subgraph/round_trip.json", family()));
  ASSERT_NE(read, nullptr);
  // The same number of atoms as ROUND_TRIP makes. The file does not follow that fixture by itself,
  // so a change there leaves this count as it is.
  EXPECT_EQ(all_ids(read.get()).size(), 7u);
  // Finding it by this name shows that names survive in the stored file too, not just the number
  // of atoms.
  EXPECT_NE(atom_named(read.get(), "vlrg"), nullptr);
}

}  // namespace
