// The parameter members of a subgraph node read back onto an atom.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_definition.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "cut_debug_output.h"
#include "hdb/big_time.h"
#include "ksym/ksym.h"
#include "stdout_capture.h"
#include "subgraph_fixture.h"

namespace {

using namespace subgraph_fixture;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// A catalogued atom type with a parameter of the kind whose atoms are (or are not)
// pure dynamic, tried on atoms of the netlist.
struct DEFINED_PARAM {
  CDB_ATOM_TYPE type{};
  CGA_PARAM_DEF def{};
  // Stays false when no catalogued type qualifies; type and def are then only value-initialized,
  // so the tests check this flag before using them.
  bool found = false;
  // Takes the first match in catalogue order. Whether an atom is pure dynamic is asked of an atom
  // and not of its type, so a candidate that has a named parameter of the kind gets an atom
  // "probe" made in n. These probes come on top of the atoms a test makes itself.
  DEFINED_PARAM(CGA_KIND kind, NETLIST& n, bool pure_dynamic = false) {
    for (CDB_ATOM_TYPE candidate : wys_catalogued_atom_types()) {
      WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(candidate);
      for (CGA_PARAM_DEF const& param : info.params)
        if (param.kind == kind && *cga_get_param_name(kind, param.id) &&
            n.atom(candidate, "probe")->is_pure_dynamic() == pure_dynamic) {
          // def is a copy of the catalogue's entry, and the return ends both loops, so a later
          // type with the same kind never replaces the first.
          type = candidate, def = param, found = true;
          return;
        }
    }
  }
  // Builds the member name the reader looks for: the kind's tag, a blank and the parameter's name.
  std::string key(char const* tag) const { return fmt::format("{} {}", tag, cga_get_param_name(def.kind, def.id)); }
};

// Takes any JSON element and not just a string, so that a test can also hand the reader a value of
// the wrong JSON type.
json::Object node_with(std::string const& key, json::UnknownElement const& value) {
  json::Object node;
  node[key] = value;
  return node;
}

// The text is wrapped as a JSON string, the form the reader expects of a parameter; a test of
// another JSON type has to call the reader directly.
void load(std::string const& key, std::string const& text, CDB_ATOM_NODE* atom) {
  SUBGRAPH::load_annotated_cga_data_on_node(node_with(key, json::String(text)), atom);
}

std::string upper(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for a negative char.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Turns the outcome of a call into a text that EXPECT_EQ can compare and print. A call that
// returns gives "no exception", and something thrown that is no std::exception passes through to
// the test framework.
template <class CALL>
std::string what_of(CALL call) {
  try {
    call();
  } catch (std::exception const& e) {
    return e.what();
  }
  return "no exception";
}

TEST(SubgraphParameterReader, AUintIsReadFromAStringByItsNameIgnoringCase) {
  NETLIST n;
  DEFINED_PARAM const uint(CGA_KIND_UINT, n);
  ASSERT_TRUE(uint.found);
  CDB_ATOM_NODE* atom = n.atom(uint.type, "a");
  auto const id = static_cast<CGA_UINT_DATA_ENUM>(uint.def.id);
  // Even a uint has to be written as a string: the JSON number 8 fails the reader's cast before
  // its value is looked at.
  EXPECT_EQ(what_of([&] { SUBGRAPH::load_annotated_cga_data_on_node(node_with(uint.key("uint"), json::Number(8)), atom); }),
            "Bad cast");
  unsigned value = 0;
  struct CASE {
    std::string key, text;
    unsigned expected;
  };
  // The upper-cased name reaches the same parameter. "-1" wraps to 2^32 - 1 = 4294967295, and "
  // 12abc" gives 12, since leading blanks are skipped and reading stops at the first character
  // that is no digit.
  for (CASE const& c : {CASE{uint.key("uint"), "8", 8u}, CASE{fmt::format("uint {}", upper(cga_get_param_name(CGA_KIND_UINT, uint.def.id))), "9", 9u},
                        CASE{uint.key("uint"), "-1", 4294967295u}, CASE{uint.key("uint"), " 12abc", 12u}}) {
    // The cases share one atom, so each load replaces the value before it; the expected values all
    // differ, which shows that every load took effect.
    load(c.key, c.text, atom);
    ASSERT_TRUE(cga_current_interface()->get_uint_data(atom, id, &value));
    EXPECT_EQ(value, c.expected) << c.key << " " << c.text;
  }
}

TEST(SubgraphParameterReader, ANumberTextThatDoesNotReadOrFitThrowsAlsoForAnUnknownName) {
  NETLIST n;
  CDB_ATOM_NODE* atom = n.lcell("a");
  struct CASE {
    char const* key;
    char const* text;
    char const* what;
  };
  // The names are unknown on purpose: the number is converted even when there is nothing to store
  // it in. 4294967296 is 2^32, one more than an unsigned holds, and 2147483648 is 2^31, one more
  // than an int holds. " 1" and "1  2" fail because cutting at blanks leaves an empty piece, which
  // is no number.
  for (CASE const& c : {CASE{"uint no_such_uint", "4294967296", "stoul"}, CASE{"int no_such_int", "abc", "stoi"},
                        CASE{"int no_such_int", "2147483648", "stoi"}, CASE{"qword no_such_qword", "x", "stoull"},
                        CASE{"int_vector no_such_vector", " 1", "stoi"},
                        CASE{"int_vector no_such_vector", "1  2", "stoi"},
                        CASE{"int_2d no_such_rows", "1 x", "stoi"}})
    EXPECT_EQ(what_of([&] { load(c.key, c.text, atom); }), c.what) << c.key << " " << c.text;
  // The largest unsigned still converts, which also shows that the unknown name alone throws
  // nothing.
  EXPECT_EQ(what_of([&] { load("uint no_such_uint", "4294967295", atom); }), "no exception");
}

// A text the writer never gives would be stored as another value: refused, naming the
// node and the member. The empty enumeration text is the writer's for a value 0 without
// a text of its own.
TEST(SubgraphParameterReader, ATextThatDoesNotReadIsRefusedNamingTheNodeAndTheMember) {
  NETLIST n;
  struct CASE {
    CGA_KIND kind;
    char const* tag;
    char const* text;
    char const* reason;
  };
  // The lower-case "true" is refused, so the case of a bool's text matters although the case of a
  // parameter's name does not.
  for (CASE const& c : {CASE{CGA_KIND_ENUM, "enum", "no_such_value", "names no value of"},
                        CASE{CGA_KIND_BOOL, "bool", "yes", "\"yes\" is neither True nor False"},
                        CASE{CGA_KIND_BOOL, "bool", "true", "\"true\" is neither True nor False"},
                        CASE{CGA_KIND_TIME, "time", "1 parsec", "\"1 parsec\" is no time"},
                        CASE{CGA_KIND_LUTMASK, "lutmask", "x y", "\"x y\" does not begin with a number of inputs"}}) {
    // Looked up anew for each case, as the atom type that has a parameter of the kind can differ
    // from kind to kind.
    DEFINED_PARAM const param(c.kind, n);
    ASSERT_TRUE(param.found) << c.tag;
    json::Object node = node_with(param.key(c.tag), json::String(c.text));
    // The refusal names the node by this member, hence the "node 7" expected below.
    node["id"] = json::Number(7);
    std::string const refusal = subgraph_fixture::refusal_of(
        [&] { SUBGRAPH::load_annotated_cga_data_on_node(node, n.atom(param.type, "a")); });
    // rfind with position 0 can match only at the start, so this demands the prefix there; the
    // reason may then follow anywhere.
    EXPECT_EQ(refusal.rfind(fmt::format("node-info: node 7: \"{}\": ", param.key(c.tag)), 0), 0u) << refusal;
    EXPECT_NE(refusal.find(c.reason), std::string::npos) << refusal;
  }
}

// A bare number is a time without a unit, as the writer gives one; a unit reads as one.
TEST(SubgraphParameterReader, ATimeWithoutAUnitReadsBackWithoutOne) {
  NETLIST n;
  DEFINED_PARAM const time(CGA_KIND_TIME, n);
  ASSERT_TRUE(time.found);
  CGA_INTERFACE& cga = *cga_current_interface();
  // Writes the time on one atom, exports that atom and loads the result onto a second one of the
  // same type, so the value read can only have come through the document.
  auto const read_back = [&](CGA_TIME_VALUE const& written) {
    auto const id = static_cast<CGA_TIME_DATA_ENUM>(time.def.id);
    CDB_ATOM_NODE* atom = n.atom(time.type, "t");
    // No case uses this value, so a read that stores nothing cannot pass for a good one.
    CGA_TIME_VALUE back{-1, -1};
    json::Object node;
    if (cga.set_time_data(atom, id, written)) SUBGRAPH::annotate_cga_data_on_node(atom, node, CDB_TRAVERSE::LOCAL);
    CDB_ATOM_NODE* read = n.atom(time.type, "r");
    SUBGRAPH::load_annotated_cga_data_on_node(node, read);
    cga.get_time_data(read, id, &back);
    return back;
  };
  // Covers zero without a unit, a fraction without a unit, and a time with one. The zero matters
  // because it must not be confused with a parameter that was never set.
  for (CGA_TIME_VALUE const written : {CGA_TIME_VALUE{0, 0}, CGA_TIME_VALUE{2.5, 0}, CGA_TIME_VALUE{10, ACF_TIME_UNIT_NS}})
    EXPECT_EQ(read_back(written), written) << written.amount << " " << written.unit;
}

TEST(SubgraphParameterReader, TextsAreCutAsGetlineCutsThem) {
  using cut_subgraph::split;
  // An empty text has no pieces, and a separator at the end starts no further one, while a leading
  // or a doubled separator does leave an empty piece. The integer vectors and the dump's id groups
  // depend on the same rule.
  EXPECT_EQ(split("", ' '), std::vector<std::string>{});
  EXPECT_EQ(split("1 2 ", ' '), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(split(" 1", ' '), (std::vector<std::string>{"", "1"}));
  EXPECT_EQ(split("1  2", ' '), (std::vector<std::string>{"1", "", "2"}));
  // '|' parts the rows and blanks part the cells, so the doubled bar gives an empty middle row,
  // while a bar at the end adds no row.
  EXPECT_EQ(cut_subgraph::parse_int_2d("1 2||3"), (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
  EXPECT_EQ(cut_subgraph::parse_int_2d("1 2|"), (std::vector<std::vector<int>>{{1, 2}}));
  // A minus sign wraps modulo 2^32: 4294967296 - 4294967295 = 1. One further down, the magnitude
  // no longer fits 32 bits and the text is refused instead of wrapping to 0.
  EXPECT_EQ(cut_subgraph::parse_uint("-4294967295"), 1u);
  EXPECT_THROW(cut_subgraph::parse_uint("-4294967296"), std::out_of_range);
}

// Rows keep their own lengths, so a short text makes no array of rows times its widest
// row: 32,768 empty rows and one of 65,536 cells are that many rows and cells.
TEST(SubgraphParameterReader, TwoDimensionalRowsKeepTheirOwnLengths) {
  NETLIST n;
  CDB_ATOM_NODE* pll = n.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  // Each bar ends one empty row, and the cells appended next form the last row. Padded to the
  // widest row, the 32,769 rows would take 32,769 * 65,536 = 2,147,549,184 cells, more than an int
  // can count.
  std::string wide = std::string(32768, '|');
  for (int i = 0; i < 65536; ++i) wide += i ? " 1" : "1";
  std::vector<std::size_t> wide_lengths(32768, 0);
  wide_lengths.push_back(65536);
  struct CASE {
    std::string text;
    std::vector<std::size_t> lengths;
  };
  // The empty text is still a value: the parameter counts as set afterwards and has no rows.
  for (CASE const& c : {CASE{"1 2||3", {2, 0, 1}}, CASE{"1 2|", {2}}, CASE{"", {}}, CASE{wide, wide_lengths}}) {
    load("int_2d counter_settings", c.text, pll);
    CGA_INT_ROWS rows;
    ASSERT_TRUE(cga_current_interface()->get_int_2d_data(pll, CGA_INT_2D_COUNTER_SETTINGS, &rows));
    std::vector<std::size_t> lengths;
    for (std::vector<int> const& row : rows) lengths.push_back(row.size());
    // Only the first 20 characters go into the message, because the wide text is more than 160,000
    // characters long.
    EXPECT_EQ(lengths, c.lengths) << c.text.substr(0, 20);
  }
}

TEST(SubgraphParameterReader, AnIntVectorAndALutMaskReadTheirFields) {
  NETLIST n;
  DEFINED_PARAM const vector(CGA_KIND_INT_VEC, n);
  DEFINED_PARAM const lutmask(CGA_KIND_LUTMASK, n);
  // The integer vector half runs only if the catalogue offers such a parameter; the LUT mask is
  // required further down.
  if (vector.found) {
    CDB_ATOM_NODE* atom = n.atom(vector.type, "v");
    load(vector.key("int_vector"), "1 2 ", atom);
    std::vector<int> elements;
    ASSERT_TRUE(cga_current_interface()->get_int_vec_data(atom, static_cast<CGA_INT_VEC_DATA_ENUM>(vector.def.id),
                                                          &elements));
    EXPECT_EQ(elements, (std::vector<int>{1, 2}));
  }
  ASSERT_TRUE(lutmask.found);
  CDB_ATOM_NODE* atom = n.atom(lutmask.type, "m");
  // The number of inputs must read, but the mask after it need not: "xyz" holds no digits, so the
  // value becomes 0 with 4 inputs kept.
  load(lutmask.key("lutmask"), "4 xyz", atom);
  CDB_LUTMASK mask;
  ASSERT_TRUE(cga_current_interface()->get_lutmask_data(atom, static_cast<CGA_LUTMASK_DATA_ENUM>(lutmask.def.id),
                                                        &mask));
  EXPECT_EQ(mask.get_num_inputs(), 4u);
  EXPECT_EQ(mask.get_value(), 0u);
}

TEST(SubgraphParameterReader, ASharedEnumNameSetsTheIdTheAtomsTypeHas) {
  NETLIST n;
  CDB_ATOM_NODE* clock_select = n.atom(CDB_ATOM_WYVREL_CLK_SELECT_ENUM, "clk");
  std::string text;
  ASSERT_TRUE(cga_enum_value_to_string(CGA_ENUM_MODE_3, 1, &text));
  // The key carries only the name "mode", which stands for more than one enum id. The reader has
  // to choose the id this atom's type has, CGA_ENUM_MODE_3, and the last check shows that
  // CGA_ENUM_MODE was left unset.
  load("enum mode", text, clock_select);
  int value = -1;
  ASSERT_TRUE(cga_current_interface()->get_enum_data(clock_select, CGA_ENUM_MODE_3, &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(cga_current_interface()->is_defined(clock_select, CGA_KIND_ENUM, CGA_ENUM_MODE));
}

TEST(SubgraphParameterReader, AnUnknownNameIsReportedOncePerProcessAndSetsNothing) {
  NETLIST n;
  CDB_ATOM_NODE* atom = n.lcell("a");
  json::Object before;
  SUBGRAPH::annotate_cga_data_on_node(atom, before, CDB_TRAVERSE::LOCAL);
  CUT_DEBUG_OUTPUT const debug;
  // Four loads with two distinct names: the first two differ in case and in atom yet count as one,
  // and "enum" without a name counts as the empty name. As a name is reported once per process, no
  // other test may load these names first.
  std::string const out = stdout_of([&] {
    load("bool reader_test_unknown", "True", atom);
    load("bool READER_TEST_UNKNOWN", "True", n.lcell("b"));
    load("enum", "x", atom);
    load("enum", "y", atom);
  });
  EXPECT_EQ(occurrences(out, "Warning: Unrecognized CGA enum READER_TEST_UNKNOWN"), 1) << out;
  EXPECT_EQ(occurrences(out, "Warning: Unrecognized CGA enum \n"), 1) << out;
  // None of these members is a parameter, so they have to be passed over in silence. "data" is
  // even a number, which would throw if the reader took it for a parameter's value.
  json::Object ignored;
  ignored["id"] = json::String("3");
  ignored["metadata name"] = json::String("x");
  ignored["slice_info p[0]"] = json::String("1 2 3");
  ignored["data"] = json::Number(1);
  SUBGRAPH::load_annotated_cga_data_on_node(ignored, atom);
  json::Object after;
  SUBGRAPH::annotate_cga_data_on_node(atom, after, CDB_TRAVERSE::LOCAL);
  EXPECT_EQ(text_of(after), text_of(before));
}

// Gives each bit-vector, flag, bool and uint definition parameter a value other than
// its empty one; answers how many it set.
int set_definition_values(CDB_ATOM_DYNAMIC* atom) {
  int set = 0;
  // Four bits with only bit 0 set, so that the value differs from an all-zero one.
  KTL_BOOL_VECTOR bits(4);
  bits.set(0, true);
  for (CDB_ATOM_DEFINITION_PARAM const& param : atom->get_definition().get_param_definitions()) {
    switch (param.get_kind()) {
      case CDB_ATOM_DEFINITION_KIND_BITVEC:
        // The setter's result is added to the count, so a parameter that refuses the value does
        // not count as set.
        set += atom->set_bitvec_parameter_value(param.get_symbol(), bits);
        break;
      case CDB_ATOM_DEFINITION_KIND_FLAG:
        set += atom->set_flag_parameter_value(param.get_symbol(), bits);
        break;
      case CDB_ATOM_DEFINITION_KIND_BOOL:
        set += atom->set_bool_parameter_value(param.get_symbol(), true);
        break;
      case CDB_ATOM_DEFINITION_KIND_UINT:
        set += atom->set_uint_parameter_value(param.get_symbol(), 7u);
        break;
      default:
        break;
    }
  }
  return set;
}

TEST(SubgraphParameterReader, APureDynamicAtomReadsBackWhatItsWriterGaveIt) {
  NETLIST n;
  CDB_ATOM_NODE* written = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "w");
  CDB_ATOM_NODE* read = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "r");
  ASSERT_TRUE(written->is_pure_dynamic());
  // With nothing set, the two exports could agree without any value having been carried over, so
  // the test is skipped instead of passing for no reason.
  if (set_definition_values(written->as_dynamic()) == 0) GTEST_SKIP() << "no such definition parameter";
  json::Object node;
  SUBGRAPH::annotate_cga_data_on_node(written, node, CDB_TRAVERSE::LOCAL);
  SUBGRAPH::load_annotated_cga_data_on_node(node, read);
  json::Object again;
  SUBGRAPH::annotate_cga_data_on_node(read, again, CDB_TRAVERSE::LOCAL);
  // Compares export with export and not value with value, which covers every definition parameter
  // at once, whatever its kind.
  EXPECT_EQ(text_of(again), text_of(node));
}

}  // namespace
