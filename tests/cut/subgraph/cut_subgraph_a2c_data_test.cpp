// The a2c members of a subgraph node, written and read back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "a2c/a2c_interface.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "subgraph_fixture.h"

namespace {

using namespace subgraph_fixture;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// Calls with equal text give symbols that compare equal, which the mapping and metadata checks
// below rely on. A call also makes the name known in the namespace, so "never_made" in the
// malformed cases must not be passed through here.
KSYM symbol(char const* name) { return KSYM::use(KSYM::use_namespace("A2C_SUBGRAPH_TEST"), name); }

std::string full(char const* name) { return symbol(name).get_full_name(); }

// Gives the member name under which a mapping of an input port is written. Output ports have their
// own enum type, so the tests spell out the same conversion for them.
std::string port_name(DB_INPUT_PORT_TYPE port) { return dsym_enum_to_symbol(port).get_full_name(); }

// Starts from an empty object, so an empty result shows that the writer added no key at all, not
// even one with an empty object under it.
json::Object written(CDB_ATOM_NODE const* atom) {
  json::Object node;
  SUBGRAPH::write_a2c_data_on_node(atom, node);
  return node;
}

json::Object member_object(std::string const& name, std::string const& value) {
  json::Object object;
  object[name] = json::String(value);
  return object;
}

json::Object node_with(char const* key, json::Object const& members) {
  json::Object node;
  node[key] = members;
  return node;
}

TEST(SubgraphA2cData, WithoutAStoreNothingIsWritten) {
  // The store is shared by the whole process and no test here takes it down. The check therefore
  // means something only while no earlier test has made the store, and the test is skipped
  // otherwise.
  if (A2C_INTERFACE::exists()) GTEST_SKIP() << "another test of this process made the store";
  NETLIST n;
  json::Object const node = written(n.lcell("a"));
  EXPECT_TRUE(node.Empty());
  EXPECT_FALSE(A2C_INTERFACE::exists()) << "the writer makes no store";
}

TEST(SubgraphA2cData, AnAtomWithNeitherMetadataNorMappingsGetsNoKey) {
  A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // A connected input that carries no mapping must not be enough to produce a mapping member.
  n.drive(n.lcell("driver"), a);
  EXPECT_TRUE(written(a).Empty());
}

TEST(SubgraphA2cData, AnInputMappedToTwoSymbolsIsOneMemberReadBackAsBoth) {
  A2C_INTERFACE& a2c = *A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  a2c.set_atom_mapping(n.in(a, DB_DATA_A), symbol("s1"), false);
  // A second mapping on the same term is added after the first. The expected text is therefore
  // both full names in that order, joined by one space.
  a2c.set_atom_mapping(n.in(a, DB_DATA_A), symbol("s2"), false);
  json::Object const node = written(a);
  EXPECT_EQ(text_of(node["metadata a2c_mapping"]),
            text_of(member_object(port_name(DB_DATA_A), full("s1") + " " + full("s2"))));

  CDB_ATOM_NODE* b = n.lcell("b");
  CDB_ATOM_ITERM* term = n.in(b, DB_DATA_A);
  // The earlier mapping shows that loading replaces what the term holds: appending would leave
  // "old" in front of s1 and s2.
  a2c.set_atom_mapping(term, symbol("old"), false);
  SUBGRAPH::load_a2c_data_on_node(node, b);
  EXPECT_EQ(a2c.get_atom_mapping(term), (std::vector<KSYM>{symbol("s1"), symbol("s2")}));
}

TEST(SubgraphA2cData, TheTermsOfOnePortShareOneMemberWhichReadsBackOntoIndexZero) {
  A2C_INTERFACE& a2c = *A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  a2c.set_atom_mapping(n.in(a, DB_DATA_A, 0), symbol("first"), false);
  // Members are keyed by port type without the index, so both terms of this port write to one key.
  // The term of index 1 comes later and its text wins: "first" is not in the written node.
  a2c.set_atom_mapping(n.in(a, DB_DATA_A, 1), symbol("second"), false);
  a2c.set_atom_mapping(n.out(a, DB_COMB_OUT), symbol("out"), false);
  json::Object const node = written(a);
  json::Object expected = member_object(port_name(DB_DATA_A), full("second"));
  expected[dsym_enum_to_symbol(DB_COMB_OUT).get_full_name()] = json::String(full("out"));
  EXPECT_EQ(text_of(node["metadata a2c_mapping"]), text_of(expected));

  CDB_ATOM_NODE* b = n.lcell("b");
  // The terms are made before the load because the loader refuses a mapping whose term is missing.
  // Index 1 is made as well, so that its empty mapping afterwards shows that only index 0 was
  // given "second".
  CDB_ATOM_ITERM* zero = n.in(b, DB_DATA_A, 0);
  CDB_ATOM_ITERM* one = n.in(b, DB_DATA_A, 1);
  CDB_ATOM_OTERM* comb = n.out(b, DB_COMB_OUT);
  SUBGRAPH::load_a2c_data_on_node(node, b);
  EXPECT_EQ(a2c.get_atom_mapping(zero), std::vector<KSYM>{symbol("second")});
  EXPECT_TRUE(a2c.get_atom_mapping(one).empty());
  EXPECT_EQ(a2c.get_atom_mapping(comb), std::vector<KSYM>{symbol("out")});
}

TEST(SubgraphA2cData, MetadataIsWrittenInTheStoresOrderAndAKeyReadBackReplacesTheAtomsEntries) {
  A2C_INTERFACE& a2c = *A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  // k2 is set before k1 so that the store's order differs from the sorted one; a writer that
  // sorted its keys would fail the comparison.
  a2c.set_atom_metadata(a, symbol("k2"), symbol("v2"));
  a2c.set_atom_metadata(a, symbol("k1"), symbol("v1"));
  json::Object expected = member_object(full("k2"), full("v2"));
  expected[full("k1")] = json::String(full("v1"));
  EXPECT_EQ(text_of(written(a)["metadata a2c"]), text_of(expected));

  CDB_ATOM_NODE* b = n.lcell("b");
  a2c.set_atom_metadata(b, symbol("k1"), symbol("stale"));
  a2c.set_atom_metadata(b, symbol("k3"), symbol("kept"));
  // The value holds two names separated by a space, so k1 must come back as two entries, x and
  // then y, in place of "stale". The empty value of k3 gives no entry, and "kept" has to go too.
  json::Object read = member_object(full("k1"), full("x") + " " + full("y"));
  read[full("k3")] = json::String("");
  SUBGRAPH::load_a2c_data_on_node(node_with("metadata a2c", read), b);
  EXPECT_EQ(a2c.get_atom_metadata(b),
            (A2C_METADATA_LIST{{symbol("k1"), symbol("x")}, {symbol("k1"), symbol("y")}}))
      << "an empty value only removes its key";
}

// A value of an unknown namespace would be kept as the null symbol and written as a
// name that does not read back; it is refused as a key of one is, before anything of the
// atom changes.
TEST(SubgraphA2cData, AValueOrAKeyOfAnUnknownNamespaceIsRefused) {
  A2C_INTERFACE& a2c = *A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  CDB_ATOM_ITERM* term = n.in(a, DB_DATA_B);
  a2c.set_atom_mapping(term, symbol("kept"), false);
  struct CASE {
    char const* key;
    std::string name, value, error;
  };
  // In the first case a valid symbol follows the unknown one, so a loader that merely skipped bad
  // names would replace "kept" with s. In the second case the value is valid, so the refusal rests
  // on the key alone.
  CASE const cases[] = {
      {"metadata a2c_mapping", port_name(DB_DATA_B), "NO_SUCH_A2C_NAMESPACE::x " + full("s"),
       "\"metadata a2c_mapping\" member \"" + port_name(DB_DATA_B) +
           "\": the value's namespace \"NO_SUCH_A2C_NAMESPACE\" is unknown"},
      {"metadata a2c", "NO_SUCH_A2C_NAMESPACE::k", full("v"),
       "\"metadata a2c\" member \"NO_SUCH_A2C_NAMESPACE::k\": the namespace \"NO_SUCH_A2C_NAMESPACE\" is unknown"},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(refusal_of([&] { SUBGRAPH::load_a2c_data_on_node(node_with(c.key, member_object(c.name, c.value)), a); }),
              c.error);
  EXPECT_EQ(a2c.get_atom_mapping(term), (std::vector<KSYM>{symbol("kept")}));
}

TEST(SubgraphA2cData, MalformedMembersAreRefusedNamingTheMember) {
  A2C_INTERFACE::get_or_create_instance();
  // A symbol of the port namespace that is no port type, and a namespace closed to new
  // symbols.
  KSYM::use(dsym_get_namespace<DB_INPUT_PORT_TYPE>(), "NO_PORT_TYPE");
  // A namespace of its own is closed here, since closing the shared one would stop symbol() from
  // making new names in the tests that follow.
  KSYM::finalize_namespace(KSYM::use_namespace("A2C_SUBGRAPH_TEST_CLOSED"));
  // This name has the right namespace but stands for no port, so it passes the namespace check and
  // is refused only when the term is looked up.
  std::string const no_port = dsym_get_namespace<DB_INPUT_PORT_TYPE>().get_full_name() + "::NO_PORT_TYPE";
  std::string const reg_out = dsym_enum_to_symbol(DB_REG_OUT).get_full_name();
  struct CASE {
    char const* key;
    std::string name, value, error;
  };
  // The cases run from the form of the name, through the symbol look-up, to the port type and the
  // term. Each error is only the tail of the message; the loop puts the key and the member name in
  // front.
  CASE const cases[] = {
      {"metadata a2c", "A2C_SUBGRAPH_TEST:k", full("v"), "\"A2C_SUBGRAPH_TEST\" is not followed by \"::\""},
      {"metadata a2c", "no namespace", full("v"), "\"no namespace\" is not followed by \"::\""},
      {"metadata a2c", "", full("v"), "the name is empty"},
      {"metadata a2c", full("v"), "A2C_SUBGRAPH_TEST", "\"A2C_SUBGRAPH_TEST\" is not followed by \"::\""},
      {"metadata a2c", "A2C_SUBGRAPH_TEST::never_made", full("v"),
       "the symbol \"never_made\" of namespace \"A2C_SUBGRAPH_TEST\" is unknown"},
      {"metadata a2c", full("v"), "A2C_SUBGRAPH_TEST_CLOSED::x",
       "the value \"A2C_SUBGRAPH_TEST_CLOSED::x\" is no symbol of that closed namespace"},
      {"metadata a2c_mapping", full("v"), full("v"), "the name is of no input or output port type"},
      {"metadata a2c_mapping", reg_out, full("v"),
       "Atom <unknown> has a missing oterm referenced by a2c symbol " + reg_out},
      {"metadata a2c_mapping", no_port, full("v"),
       "Atom <unknown> has a missing iterm referenced by a2c symbol " + no_port},
  };
  for (CASE const& c : cases) {
    // Each case gets a fresh atom on which no term has been made. The missing-term cases depend on
    // that, and nothing loaded by one case can reach the next.
    NETLIST n;
    EXPECT_EQ(refusal_of([&] {
                SUBGRAPH::load_a2c_data_on_node(node_with(c.key, member_object(c.name, c.value)), n.lcell("a"));
              }),
              fmt::format("\"{}\" member \"{}\": {}", c.key, c.name, c.error))
        << c.key << " " << c.name << ": " << c.value;
  }
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  json::Object named = node_with("metadata a2c_mapping", member_object(port_name(DB_DATA_C), full("v")));
  // The message takes the atom's name from this member of the node, not from the atom, which is
  // called "a". The cases above have no such member and so report "<unknown>".
  named["metadata name"] = json::String("top|a");
  EXPECT_EQ(refusal_of([&] { SUBGRAPH::load_a2c_data_on_node(named, a); }),
            "\"metadata a2c_mapping\" member \"" + port_name(DB_DATA_C) +
                "\": Atom top|a has a missing iterm referenced by a2c symbol " + port_name(DB_DATA_C));
}

TEST(SubgraphA2cData, NoAtomIsAnInternalError) {
  // The node is well formed, so the null atom is the only thing left to object to. Both directions
  // must stop on the same condition.
  json::Object const node = node_with("metadata a2c", member_object(full("k"), full("v")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBGRAPH::load_a2c_data_on_node(node, nullptr)), "atom_node != nullptr");
  json::Object written;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(SUBGRAPH::write_a2c_data_on_node(nullptr, written)), "atom_node != nullptr");
}

TEST(SubgraphA2cData, TheLogsHoldOneMemberPerCollectedSymbolWithTheBaseLoggersNullSymbol) {
  A2C_INTERFACE& a2c = *A2C_INTERFACE::get_or_create_instance();
  NETLIST n;
  CDB_ATOM_NODE* a = n.lcell("a");
  a2c.set_atom_metadata(a, symbol("key"), symbol("value"));
  a2c.set_atom_mapping(n.in(a, DB_DATA_A), symbol("shared"), false);
  // The same symbol on two ports must give one log member, not two.
  a2c.set_atom_mapping(n.in(a, DB_DATA_B), symbol("shared"), false);
  a2c.set_atom_mapping(n.out(a, DB_COMB_OUT), symbol("out"), false);
  std::string const null_name = KSYM().get_full_name();
  // The log collects the metadata key but not its value, then the symbols mapped on inputs, then
  // those on outputs. Each is paired with the name of a default-constructed symbol.
  json::Object expected = member_object(full("key"), null_name);
  expected[full("shared")] = json::String(null_name);
  expected[full("out")] = json::String(null_name);
  json::Object node = written(a);
  EXPECT_EQ(text_of(node["metadata a2c logs"]), text_of(expected));

  // Neither text has a "::", so a loader that read the log as it reads metadata would refuse the
  // node.
  node["metadata a2c logs"] = member_object("garbage", "is never read");
  CDB_ATOM_NODE* b = n.lcell("b");
  // The mapping members of the node are still read, so every term they name has to exist on b
  // before the load.
  n.in(b, DB_DATA_A), n.in(b, DB_DATA_B), n.out(b, DB_COMB_OUT);
  SUBGRAPH::load_a2c_data_on_node(node, b);
  EXPECT_EQ(a2c.get_atom_metadata(b), (A2C_METADATA_LIST{{symbol("key"), symbol("value")}}));
}

}  // namespace
