// Connection properties, atom bits and dangling terms of a subgraph node, written and
// read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cdb_atom_node_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "subgraph_fixture.h"

namespace {

using namespace subgraph_fixture;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// Checks how side data of an atom travels to JSON and back through the subgraph import and export
// functions. A typical case builds a small NETLIST, gets a node object from written() or crafts
// one with node_with() or dangling(), loads it into another atom and then looks up the terms or
// bits that resulted. Malformed input is checked by the text or type of the exception, and in
// several cases also by the absence of a new term. The keys listed here are the ones a plain atom
// must leave out.
char const* const side_keys[] = {"metadata is_vcc",    "metadata is_gnd",     "metadata is_inverted",
                                 "metadata is_global", "metadata global_type", "cdb_atom_bits"};

// Both writers add to the same object, so one result can hold connection keys and the bits key
// side by side.
json::Object written(CDB_ATOM_NODE const* atom) {
  json::Object node;
  SUBGRAPH::annotate_connection_property_data_on_node(atom, node);
  SUBGRAPH::write_atom_bit_data_on_node(atom, node);
  return node;
}

// Gives a loader an object with a single key, so an outcome can only come from that key and not
// from a neighbouring one.
json::Object node_with(std::string const& key, json::UnknownElement const& value) {
  json::Object node;
  node[key] = value;
  return node;
}

// A driven input counts as neither tied nor inverted, and the two global types set here count as
// not global. The export therefore omits the keys entirely instead of writing empty lists.
TEST(SubgraphSideAnnotations, AnAtomWithoutTiesInversionsGlobalsOrBitsGetsNoKey) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  n.drive(n.lcell("driver"), a);
  n.in(a, DB_DATA_B)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK);
  n.in(a, DB_DATA_C)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_4);
  json::Object const node = written(a);
  for (char const* key : side_keys) EXPECT_FALSE(has(node, key)) << key;
}

// Ground takes part in two lists: the tied input B appears under is_gnd and again under
// is_inverted, next to D, which is only inverted. The loader has to combine both entries for B
// into ground, without the inversion turning it into VCC.
TEST(SubgraphSideAnnotations, AGroundTiedInputIsListedAsGroundAndInvertedAndReadsBackAsGround) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  n.in(a, DB_DATA_B)->set_gnd();
  n.in(a, DB_DATA_A)->set_vcc();
  n.in(a, DB_DATA_D)->set_invert(true);
  json::Object const node = written(a);
  // An identifier is three words: port type, usage and port index. Identifiers are joined by the
  // same single space, so a reader has to take the words in threes.
  EXPECT_EQ(string_of(node, "metadata is_vcc"), "DB_DATA_A DB_DATA_A 0");
  EXPECT_EQ(string_of(node, "metadata is_gnd"), "DB_DATA_B DB_DATA_B 0");
  EXPECT_EQ(string_of(node, "metadata is_inverted"), "DB_DATA_B DB_DATA_B 0 DB_DATA_D DB_DATA_D 0");

  CDB_ATOM_NODE* b = n.lcell("b");
  SUBGRAPH::load_connection_property_data_on_node(node, b);
  ASSERT_NE(b->get_input_term_by_type(DB_DATA_B), nullptr);
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_B)->is_logical_gnd());
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_A)->is_logical_vcc());
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_D)->is_inverted());
  // An entry in the inverted list alone must not tie the input; B is ground because it is listed
  // under is_gnd too.
  EXPECT_FALSE(b->get_input_term_by_type(DB_DATA_D)->is_tied_to_constant());
  // Writing the loaded atom again must give the same text, which shows that a round trip neither
  // loses nor adds an entry.
  EXPECT_EQ(text_of(written(b)), text_of(node));
}

// The order is that of strings, not of port indices: index 10 comes before index 2 because the
// character 1 sorts before 2.
TEST(SubgraphSideAnnotations, IdentifiersSortByTheirText) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  n.in(a, DB_DATA_A, 2)->set_vcc();
  n.in(a, DB_DATA_A, 10)->set_vcc();
  EXPECT_EQ(string_of(written(a), "metadata is_vcc"), "DB_DATA_A DB_DATA_A 10 DB_DATA_A DB_DATA_A 2");
}

TEST(SubgraphSideAnnotations, GlobalInputsAreListedInIdentifierOrderWithTheirTypesNamesInStep) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // D is set before A on purpose, so the expected A, D order comes from sorting and not from the
  // order of the calls.
  n.in(a, DB_DATA_D)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);
  n.in(a, DB_DATA_A)->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK);
  json::Object node = written(a);
  EXPECT_EQ(string_of(node, "metadata is_global"), "DB_DATA_A DB_DATA_A 0 DB_DATA_D DB_DATA_D 0");
  // The names are matched to identifiers by position alone. After sorting, A is first, so its
  // regional_clock must be first as well; sorting one list without the other would swap the types.
  EXPECT_EQ(string_of(node, "metadata global_type"), "regional_clock global_clock");

  CDB_ATOM_NODE* named = n.lcell("named");
  SUBGRAPH::load_connection_property_data_on_node(node, named);
  EXPECT_EQ(named->get_input_term_by_type(DB_DATA_A)->get_global_type(), CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK);
  EXPECT_EQ(named->get_input_term_by_type(DB_DATA_D)->get_global_type(), CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);

  // Without the type names the identifiers still mark their inputs as global, and the loader falls
  // back to one fixed type for them.
  node.Erase(node.Find("metadata global_type"));
  CDB_ATOM_NODE* unnamed = n.lcell("unnamed");
  SUBGRAPH::load_connection_property_data_on_node(node, unnamed);
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_D})
    EXPECT_EQ(unnamed->get_input_term_by_type(port)->get_global_type(), CDB_ATOM_ITERM_GLOBAL_TYPE_2);
}

TEST(SubgraphSideAnnotations, AnIdentifierMakesAMissingTermWithItsUsageAndReusesAnExistingOne) {
  NETLIST n;
  // Port type, usage and index all differ from the defaults here: port C, used as D, index 1. A
  // loader that mixed up the first two words would make the term on the wrong port.
  json::Object const node = node_with("metadata is_vcc", json::String("DB_DATA_C DB_DATA_D 1"));
  CDB_ATOM_NODE* bare = n.lcell("bare");
  SUBGRAPH::load_connection_property_data_on_node(node, bare);
  CDB_ATOM_ITERM const* made = bare->get_input_term_by_type(DB_DATA_C, 1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_any_usage_as(), DB_DATA_D);
  EXPECT_TRUE(made->is_logical_vcc());

  CDB_ATOM_NODE* holder = n.lcell("holder");
  CDB_ATOM_ITERM* existing = n.in(holder, DB_DATA_C, 1);
  SUBGRAPH::load_connection_property_data_on_node(node, holder);
  // The existing term is found by port type and index. It keeps its own usage C although the
  // identifier says D, and only the tie to VCC is applied to it.
  EXPECT_EQ(holder->get_input_term_by_type(DB_DATA_C, 1), existing);
  EXPECT_EQ(existing->get_any_usage_as(), DB_DATA_C);
  EXPECT_TRUE(existing->is_logical_vcc());
}

// An unknown name in the port position and one in the usage position give the same wording, so the
// key and the quoted name are what lead a reader to the bad entry.
TEST(SubgraphSideAnnotations, NamesTheEnumerationsLackAreRefusedNamingTheKey) {
  struct CASE {
    char const* key;
    char const* list;
    char const* error;
  };
  CASE const cases[] = {
      {"metadata is_gnd", "DB_NO_SUCH_PORT DB_DATA_A 0",
       "\"metadata is_gnd\": \"DB_NO_SUCH_PORT\" names no input port type"},
      {"metadata is_inverted", "DB_DATA_A DB_NO_SUCH_USAGE 0",
       "\"metadata is_inverted\": \"DB_NO_SUCH_USAGE\" names no input port type"},
      {"metadata is_vcc", "", "\"metadata is_vcc\": \"\" names no input port type"},
  };
  for (CASE const& c : cases) {
    // A new netlist for each case keeps terms made by one load from affecting the next.
    NETLIST n;
    CDB_ATOM_NODE* a = n.lcell("a");
    EXPECT_EQ(refusal_of([&] {
                SUBGRAPH::load_connection_property_data_on_node(node_with(c.key, json::String(c.list)), a);
              }),
              c.error)
        << c.key << " \"" << c.list << "\"";
  }
}

// The term's field holds -16 to 15; a type without a name is written as its number.
TEST(SubgraphSideAnnotations, AGlobalTypeWithoutANameIsWrittenAsItsNumberAndReadBack) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  n.in(a, DB_DATA_A)->set_global_type(-1);
  // The lowest value the field can hold; a reader that dropped the sign or narrowed the range
  // would fail on it.
  n.in(a, DB_DATA_B)->set_global_type(-16);
  json::Object const node = written(a);
  EXPECT_EQ(string_of(node, "metadata global_type"), "-1 -16");
  CDB_ATOM_NODE* read = n.lcell("read");
  SUBGRAPH::load_connection_property_data_on_node(node, read);
  EXPECT_EQ(static_cast<int>(read->get_input_term_by_type(DB_DATA_A)->get_global_type()), -1);
  EXPECT_EQ(static_cast<int>(read->get_input_term_by_type(DB_DATA_B)->get_global_type()), -16);
}

TEST(SubgraphSideAnnotations, AMissingOrUnknownGlobalTypeNameIsRefused) {
  // Two identifiers need two valid types. The rows give an unknown name, one name too few, the
  // numbers just outside -16 to 15, and a number with trailing text. In the rows after the first,
  // the first type is good, so the refusal must come from the second.
  for (char const* names : {"no_such_type", "global_clock", "global_clock 16", "global_clock -17", "global_clock 2x"}) {
    NETLIST n;
    json::Object node = node_with("metadata is_global", json::String("DB_DATA_A DB_DATA_A 0 DB_DATA_B DB_DATA_B 0"));
    node["metadata global_type"] = json::String(names);
    EXPECT_THROW(SUBGRAPH::load_connection_property_data_on_node(node, n.lcell("a")), json::Exception) << names;
  }
}

TEST(SubgraphSideAnnotations, APortIndexThatIsNoSixteenBitNumberIsRefusedNamingTheKey) {
  // The largest index that fits is 65535, so 65536 is the first one too big. Negative, fractional
  // and non-numeric text is refused as well, not wrapped or cut short.
  for (char const* index : {"x", "65536", "-1", "", "2.5"}) {
    NETLIST n;
    CDB_ATOM_NODE* a = n.lcell("a");
    std::string const list = std::string("DB_DATA_A DB_DATA_A ") + index;
    try {
      SUBGRAPH::load_connection_property_data_on_node(node_with("metadata is_gnd", json::String(list)), a);
      ADD_FAILURE() << "read \"" << list << "\"";
    } catch (json::Exception const& e) {
      EXPECT_NE(std::string(e.what()).find("\"metadata is_gnd\""), std::string::npos) << e.what();
    }
    // The index has to be checked before the term is created; otherwise a refused node would leave
    // a stray input on the atom.
    EXPECT_EQ(a->get_input_term_by_type(DB_DATA_A), nullptr) << "no term is made for \"" << list << "\"";
  }
}

TEST(SubgraphSideAnnotations, TheTermFinderRefusesNoAtomAndPortTypesBeyondTheEnumeration) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // The bound is one past the last valid value. The checks use a strict less-than, so passing the
  // bound itself tests the edge for the port type and then for the usage.
  auto const bound = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_subgraph::get_or_create_iterm_for_port(nullptr, 0, DB_DATA_A, DB_DATA_A)),
            "atom_node != nullptr");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_subgraph::get_or_create_iterm_for_port(a, 0, bound, DB_DATA_A)),
            "port_type < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_subgraph::get_or_create_iterm_for_port(a, 0, DB_DATA_A, bound)),
            "port_usage < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
}

// Bits of the atom that its type allows and does not allow.
struct BITS {
  // Both lists are in ascending enumeration order, so picking by position gives the same bits on
  // each run.
  std::vector<CDB_ATOM_BITS_ENUM> legal, illegal;
  explicit BITS(CDB_ATOM_NODE const* atom) {
    // Asks the atom about every bit of the enumeration, so the test does not hard-code which bits
    // a pad type allows.
    for (int b = 0; b < dsym_get_max_enum<CDB_ATOM_BITS_ENUM>(); ++b)
      (atom->bit_is_legal(CDB_ATOM_BITS_ENUM(b)) ? legal : illegal).push_back(CDB_ATOM_BITS_ENUM(b));
  }
};

// The debug string doubles as the JSON key of a bit, for writing and for reading.
char const* name_of(CDB_ATOM_BITS_ENUM bit) { return ktl_get_translator<CDB_ATOM_BITS_ENUM>().get_debug_string(bit); }

TEST(SubgraphSideAnnotations, SetBitsAreWrittenByNameAndOnlyTrueBitsTheAtomAllowsAreReadBack) {
  NETLIST n;
  CDB_ATOM_NODE* pad = n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  BITS const bits(pad);
  // The test uses four different allowed bits and one disallowed bit; stopping here avoids
  // indexing past the end of a list.
  ASSERT_GE(bits.legal.size(), 4u);
  ASSERT_FALSE(bits.illegal.empty());
  pad->set_bit(bits.legal[1]);
  json::Object const node = written(pad);
  json::Object expected;
  // The expected object has one member only: bits that are not set are left out, not written as
  // false.
  expected[name_of(bits.legal[1])] = json::Boolean(true);
  EXPECT_EQ(text_of(node["cdb_atom_bits"]), text_of(expected));

  // Five kinds of entry in one object: an allowed bit set to true, one set to false, one given as
  // the string "true", a bit the pad does not allow and an unknown name. Only the first may set
  // anything, and the others must not raise an exception.
  json::Object read;
  read[name_of(bits.legal[0])] = json::Boolean(true);
  read[name_of(bits.legal[1])] = json::Boolean(false);
  read[name_of(bits.legal[2])] = json::String("true");
  read[name_of(bits.illegal[0])] = json::Boolean(true);
  read["no such bit"] = json::Boolean(true);
  CDB_ATOM_NODE* other = n.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "other");
  // This bit is not mentioned in the JSON. Loading only adds bits and does not clear the atom
  // first, so it must survive.
  other->set_bit(bits.legal[3]);
  SUBGRAPH::load_atom_bit_data_on_node(node_with("cdb_atom_bits", read), other);
  EXPECT_TRUE(other->test_bit(bits.legal[0]));
  EXPECT_FALSE(other->test_bit(bits.legal[1]));
  EXPECT_FALSE(other->test_bit(bits.legal[2]));
  EXPECT_TRUE(other->test_bit(bits.legal[3])) << "a bit already set stays";
  // Unusable members are passed over, but a value that is not an object at all is refused.
  EXPECT_THROW(SUBGRAPH::load_atom_bit_data_on_node(node_with("cdb_atom_bits", json::Array()), other),
               json::Exception);
}

// The loaders expect an array of entries even for a single term, and their messages count from
// zero, hence "entry 0" in the expected texts.
json::Object dangling(char const* key, json::Object const& entry) {
  json::Array entries;
  entries.Insert(entry);
  return node_with(key, entries);
}

// The term is identified by type and index, not by the name given here. No usage is set, which is
// enough for an output entry, while an input entry has to add one.
json::Object oterm_entry(char const* type) {
  json::Object entry;
  entry["name"] = json::String("ignored");
  entry["type"] = json::String(type);
  return entry;
}

TEST(SubgraphSideAnnotations, ALiteralIndexIsTruncatedToAnIntegerOfWhichTheLow16BitsCount) {
  struct CASE {
    std::optional<double> literal_index;
    unsigned short index;
  };
  // The value is first truncated toward zero and then cut to 16 bits: 3.9 gives 3, -1 gives 65535
  // and 65543 gives 7. 2147483647.5 truncates to 2147483647, the largest 32-bit integer, whose low
  // 16 bits are 65535. A missing member means 0.
  CASE const cases[] = {{std::nullopt, 0}, {3.9, 3}, {-1, 65535}, {65536 + 7, 7}, {2147483647.5, 65535}};
  for (CASE const& c : cases) {
    NETLIST n;
    CDB_ATOM_NODE* a = n.lcell("a");
    json::Object entry = oterm_entry("DB_SUM_OUT");
    if (c.literal_index) entry["literal_index"] = json::Number(*c.literal_index);
    cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-oterms", entry), a, true);
    CDB_ATOM_OTERM const* made = a->get_output_term_by_type(DB_SUM_OUT, c.index);
    ASSERT_NE(made, nullptr) << c.index;
    EXPECT_EQ(made->get_any_usage_as(), DB_SUM_OUT);
  }
}

TEST(SubgraphSideAnnotations, ALiteralIndexThatIsNoThirtyTwoBitIntegerIsRefusedNamingTheMember) {
  // The finite values start right outside the 32-bit range on both sides. Converting such a
  // double, an infinity or a NaN to int is undefined behaviour in C++, so the loader must refuse
  // before it casts.
  for (double const value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), 2147483648.0, -2147483649.0, 1e300}) {
    NETLIST n;
    CDB_ATOM_NODE* a = n.lcell("a");
    json::Object entry = oterm_entry("DB_SUM_OUT");
    entry["literal_index"] = json::Number(value);
    try {
      cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-oterms", entry), a, true);
      ADD_FAILURE() << value << " was read";
    } catch (json::Exception const& e) {
      EXPECT_NE(std::string(e.what()).find("\"literal_index\""), std::string::npos) << e.what();
    }
    // The refusal has to come before the output term is made.
    EXPECT_EQ(a->get_output_term_by_type(DB_SUM_OUT), nullptr);
  }
}

TEST(SubgraphSideAnnotations, AnEntryForAnExistingOutputTermChangesNothing) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  CDB_ATOM_OTERM* comb = n.out(a, DB_COMB_OUT);
  // Gives the output a real connection, so the test can tell whether loading replaces the term and
  // loses its fan-out.
  n.drive(a, n.lcell("load"));
  unsigned const slots = a->get_num_oterm_slots();
  cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-oterms", oterm_entry("DB_COMB_OUT")), a,
                                                true);
  EXPECT_EQ(a->get_output_term_by_type(DB_COMB_OUT), comb);
  // An unchanged slot count shows that no second term was added beside the existing one.
  EXPECT_EQ(a->get_num_oterm_slots(), slots);
  EXPECT_TRUE(comb->has_fanout(CDB_TRAVERSE::LOCAL));
}

TEST(SubgraphSideAnnotations, AnInputEntryMakesTheTermWithItsUsage) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  json::Object entry = oterm_entry("DB_DATA_B");
  entry["literal_index"] = json::Number(2);
  entry["usage"] = json::String("DB_DATA_C");
  // The last argument selects the direction: false reads the input key, true the output key.
  cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-iterms", entry), a, false);
  CDB_ATOM_ITERM const* made = a->get_input_term_by_type(DB_DATA_B, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->get_any_usage_as(), DB_DATA_C);
  // The same input entry read in output mode must be skipped, because the key for outputs is
  // absent; no output term may appear.
  cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-iterms", entry), a, true);
  EXPECT_EQ(a->coterms().begin(), a->coterms().end()) << "outputs read only their own key";
}

TEST(SubgraphSideAnnotations, DanglingEntriesWithoutTypeOrUsageOrWithAnUnknownPortAreRefused) {
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // The missing type is reported by the JSON library's own member lookup, so this message carries
  // neither the key nor the entry number that the table below expects.
  json::Object untyped;
  untyped["literal_index"] = json::Number(0);
  try {
    cut_subgraph::load_dangling_term_data_on_node(dangling("metadata dangling-oterms", untyped), a, true);
    ADD_FAILURE() << "read without \"type\"";
  } catch (json::Exception const& e) {
    EXPECT_STREQ(e.what(), "Object member not found: type");
  }
  // The helper for output entries serves for inputs too once a usage is added; here the type is
  // valid, so the check must reach the usage.
  json::Object unknown_usage = oterm_entry("DB_DATA_A");
  unknown_usage["usage"] = json::String("DB_NO_SUCH_USAGE");
  struct CASE {
    char const* key;
    json::Object entry;
    char const* error;
  };
  CASE const cases[] = {
      {"metadata dangling-iterms", oterm_entry("DB_DATA_A"),
       "metadata dangling-iterms entry 0: an input entry without \"usage\""},
      {"metadata dangling-iterms", oterm_entry("DB_COMB_OUT"),
       "metadata dangling-iterms entry 0: \"type\": \"DB_COMB_OUT\" names no input port type"},
      {"metadata dangling-iterms", unknown_usage,
       "metadata dangling-iterms entry 0: \"usage\": \"DB_NO_SUCH_USAGE\" names no input port type"},
      {"metadata dangling-oterms", oterm_entry("DB_NO_SUCH_OUT"),
       "metadata dangling-oterms entry 0: \"type\": \"DB_NO_SUCH_OUT\" names no output port type"},
  };
  for (CASE const& c : cases) {
    // The direction has to agree with the key. With the wrong flag the loader would find nothing
    // to read, and refusal_of would return an empty text.
    bool const outputs = std::string(c.key) == "metadata dangling-oterms";
    EXPECT_EQ(refusal_of([&] { cut_subgraph::load_dangling_term_data_on_node(dangling(c.key, c.entry), a, outputs); }),
              c.error);
  }
}

}  // namespace
