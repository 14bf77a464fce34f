// The parameter members of a subgraph node.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "subgraph_fixture.h"

namespace {

using namespace subgraph_fixture;

// A store that lists the ids a test gives on every atom and answers some reads with
// the test's values; every other read goes to the platform's store.
class LISTING_STORE : public DELEGATING_STORE {
 public:
  // Installs itself as the current interface for its lifetime and puts the previous one back when
  // destroyed. Two of these must therefore be destroyed in the reverse order of their
  // construction.
  LISTING_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~LISTING_STORE() override { cga_set_current_interface(m_previous); }

  // The same ids are listed for whichever atom is asked about. A kind without an entry gives a
  // null list.
  std::map<CGA_KIND, std::vector<int>> ids;
  // An optional left unset sends the read on to the delegated store; once set, it answers for
  // every atom and every id of its kind.
  std::optional<bool> boolean;
  std::optional<CDB_LUTMASK> mask;
  std::optional<KTL_BOOL_VECTOR> bits;
  std::optional<std::vector<unsigned>> uints;
  std::optional<std::vector<std::string>> strings;
  std::optional<std::vector<std::vector<int>>> rows;
  // When set, the length of any int vector reads as 2 while its elements are still refused, which
  // is the failure in the middle of a value that one test needs.
  bool int_vec_of_two_refusing_its_elements = false;

  // The pointer returned leads into ids, so a test must not change that entry while a caller still
  // uses the list.
  std::vector<int> const* get_data_enums(CDB_ATOM_NODE const*, CGA_KIND kind) const override {
    auto const found = ids.find(kind);
    return found == ids.end() ? nullptr : &found->second;
  }
  using DELEGATING_STORE::get_bitvec_data;
  using DELEGATING_STORE::get_bool_data;
  using DELEGATING_STORE::get_int_vec_data;
  using DELEGATING_STORE::get_lutmask_data;
  using DELEGATING_STORE::get_string_vec_data;
  using DELEGATING_STORE::get_uint_vec_data;
  // Overriding one overload hides the base class's others of that name, which is why the using
  // declarations above bring them back. In this and the next four overrides the test's value comes
  // first and the delegated read runs only if there is none.
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    return answer(boolean, value) || DELEGATING_STORE::get_bool_data(atom, id, value);
  }
  bool get_lutmask_data(CDB_ATOM_NODE const* atom, CGA_LUTMASK_DATA_ENUM id, CDB_LUTMASK* value) const override {
    return answer(mask, value) || DELEGATING_STORE::get_lutmask_data(atom, id, value);
  }
  bool get_bitvec_data(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM id, KTL_BOOL_VECTOR* value) const override {
    return answer(bits, value) || DELEGATING_STORE::get_bitvec_data(atom, id, value);
  }
  bool get_uint_vec_data(CDB_ATOM_NODE const* atom, CGA_UINT_VEC_DATA_ENUM id,
                         std::vector<unsigned>* value) const override {
    return answer(uints, value) || DELEGATING_STORE::get_uint_vec_data(atom, id, value);
  }
  bool get_string_vec_data(CDB_ATOM_NODE const* atom, CGA_STRING_VEC_DATA_ENUM id,
                           std::vector<std::string>* value) const override {
    return answer(strings, value) || DELEGATING_STORE::get_string_vec_data(atom, id, value);
  }
  bool size_of_int_vec(CDB_ATOM_NODE const* atom, CGA_INT_VEC_DATA_ENUM id, int* size) const override {
    if (!int_vec_of_two_refusing_its_elements) return DELEGATING_STORE::size_of_int_vec(atom, id, size);
    *size = 2;
    return true;
  }
  // Refuses whatever the flag says, so no element of an int vector can be read through this store.
  bool get_int_vec_data(CDB_ATOM_NODE const*, CGA_INT_VEC_DATA_ENUM, int, int*) const override { return false; }
  bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int* count) const override {
    if (!rows) return DELEGATING_STORE::size_of_int_2d(atom, id, count);
    *count = static_cast<int>(rows->size());
    return true;
  }
  // Reads rows directly, as the element read below does, so rows must be set and the row must lie
  // below the count reported above.
  bool size_of_int_2d(CDB_ATOM_NODE const*, CGA_INT_2D_DATA_ENUM, int row, int* length) const override {
    *length = static_cast<int>((*rows)[static_cast<std::size_t>(row)].size());
    return true;
  }
  bool get_int_2d_data(CDB_ATOM_NODE const*, CGA_INT_2D_DATA_ENUM, int row, int column, int* value) const override {
    *value = (*rows)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    return true;
  }

 private:
  template <class T>
  static bool answer(std::optional<T> const& given, T* value) {
    // Success depends on whether a value is present, not on the value itself: a boolean set to
    // false is still an answer. With nothing given, the output is left untouched for the delegated
    // read to fill.
    if (given) *value = *given;
    return given.has_value();
  }
  CGA_INTERFACE* m_previous;
};

// The kind's first id with a name.
int named(CGA_KIND kind) {
  // An empty name means the id has none. If no id of the kind has a name, the result is the id
  // count, one past the last id.
  int id = 0;
  while (id < cga_kind_id_count(kind) && !*cga_get_param_name(kind, id)) ++id;
  return id;
}

// Builds the member name as the writer does: the kind's tag, a space and the parameter's name.
std::string key(char const* tag, CGA_KIND kind) { return std::string(tag) + " " + cga_get_param_name(kind, named(kind)); }

json::Object parameters_of(CDB_ATOM_NODE const* atom) {
  json::Object node;
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_cga_data_on_node(atom, node, CDB_TRAVERSE::LOCAL);
  return node;
}

// Only index 0 is set, so the text shows the direction of writing: "1000" when the lowest bit
// comes first, as for a vector from the store, and "0001" when the highest does, as for a dynamic
// parameter.
KTL_BOOL_VECTOR bit_zero_of_four() {
  KTL_BOOL_VECTOR bits(4);
  bits.set(0, true);
  return bits;
}

TEST(SubgraphParameters, AnAtomWhoseStoreRefusesEveryReadHasNoParameterMember) {
  NETLIST n;
  CDB_ATOM_NODE* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  LISTING_STORE store;
  // Every kind lists an id, but no value is given, so the reads fall through and are refused. A
  // listed id whose read is refused is passed over without a member and without an error.
  for (int kind = 0; kind < CGA_KIND_COUNT; ++kind) store.ids[static_cast<CGA_KIND>(kind)] = {0};
  EXPECT_EQ(text_of(parameters_of(box)), "{}");
}

TEST(SubgraphParameters, ValuesAreWrittenInKindOrderInTheirTextForms) {
  NETLIST n;
  CDB_ATOM_NODE* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  LISTING_STORE store;
  // Listed in the reverse of the expected order. The store is asked kind by kind, so the order in
  // which a test fills the map has no effect on the output.
  for (CGA_KIND kind : {CGA_KIND_INT_2D, CGA_KIND_STRING_VEC, CGA_KIND_UINT_VEC, CGA_KIND_BITVEC, CGA_KIND_LUTMASK,
                        CGA_KIND_BOOL})
    store.ids[kind] = {named(kind)};
  store.boolean = false;
  store.mask = CDB_LUTMASK(4, 0xFFFF);
  store.bits = bit_zero_of_four();
  // The second number is the largest 32-bit unsigned value; a conversion through a signed int
  // would print it as -1.
  store.uints = std::vector<unsigned>{7, 4294967295u};
  // The strings are joined by a space without quoting, so "a b" and "c" give "a b c", and the text
  // no longer shows where one string ended.
  store.strings = std::vector<std::string>{"a b", "c"};
  // Numbers are separated by spaces and rows by a bar. The empty middle row leaves nothing between
  // its two bars, which gives "1 2||3".
  store.rows = std::vector<std::vector<int>>{{1, 2}, {}, {3}};
  json::Object expected;
  expected[key("bool", CGA_KIND_BOOL)] = json::String("False");
  expected[key("lutmask", CGA_KIND_LUTMASK)] = json::String("4 ffff");
  expected[key("bitvec", CGA_KIND_BITVEC)] = json::String("1000");
  expected[key("uint_vector", CGA_KIND_UINT_VEC)] = json::String("7 4294967295");
  expected[key("string_vector", CGA_KIND_STRING_VEC)] = json::String("a b c");
  expected[key("int_2d", CGA_KIND_INT_2D)] = json::String("1 2||3");
  EXPECT_EQ(text_of(parameters_of(box)), text_of(expected));

  store.boolean = true;
  // The containers are emptied but the optionals still hold them, so the store goes on answering.
  // The members get an empty text instead of falling back to the delegated read.
  store.rows->clear();
  store.strings->clear();
  json::Object const node = parameters_of(box);
  EXPECT_EQ(string_of(node, key("bool", CGA_KIND_BOOL).c_str()), "True");
  EXPECT_EQ(string_of(node, key("int_2d", CGA_KIND_INT_2D).c_str()), "");
  EXPECT_EQ(string_of(node, key("string_vector", CGA_KIND_STRING_VEC).c_str()), "");
}

TEST(SubgraphParameters, AMemberAlreadyThereKeepsItsPlaceAndTakesTheNewText) {
  NETLIST n;
  CDB_ATOM_NODE* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  LISTING_STORE store;
  store.ids[CGA_KIND_BOOL] = {named(CGA_KIND_BOOL)};
  store.boolean = true;
  // The flag stands between two other members, so a writer that removed it and added it again
  // would move it to the end and fail the comparison.
  auto const node_with = [](char const* flag) {
    json::Object node;
    node["id"] = json::Number(1);
    node[key("bool", CGA_KIND_BOOL)] = json::String(flag);
    node["data"] = json::String("x");
    return node;
  };
  json::Object node = node_with("False");
  CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_cga_data_on_node(box, node, CDB_TRAVERSE::LOCAL);
  EXPECT_EQ(text_of(node), text_of(node_with("True")));
}

TEST(SubgraphParameters, ARefusedElementAndAnIdWithoutANameAreInternalErrors) {
  NETLIST n;
  CDB_ATOM_NODE* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box");
  {
    // The inner scope removes this store before the next one is made, so only one is installed at
    // a time.
    LISTING_STORE store;
    store.ids[CGA_KIND_INT_VEC] = {named(CGA_KIND_INT_VEC)};
    // The length read succeeds with 2 and the read of the first element then fails. Unlike a
    // refused whole value, which is passed over, this stops with an error that quotes the failed
    // call.
    store.int_vec_of_two_refusing_its_elements = true;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(parameters_of(box)), "cga->get_int_vec_data(atom, e, i, &(*data)[i])");
  }
  LISTING_STORE store;
  // The id count is one past the last id, and the assertion confirms that it has no name. The
  // boolean is set so that the read succeeds and only the missing name can cause the error.
  int const unnamed = cga_kind_id_count(CGA_KIND_BOOL);
  ASSERT_STREQ(cga_get_param_name(CGA_KIND_BOOL, unnamed), "");
  store.ids[CGA_KIND_BOOL] = {unnamed};
  store.boolean = true;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(parameters_of(box)), "astr_value");
}

// A dynamic atom type with a bit-vector parameter, and that parameter's name.
struct DYNAMIC_BITVEC {
  CDB_ATOM_TYPE type{};
  char const* name = nullptr;
  // Takes the first match in catalogue order, leaving both loops at once. If nothing matches, name
  // stays null and type keeps its zero value, so callers test name before using either.
  DYNAMIC_BITVEC() {
    for (CDB_ATOM_TYPE candidate : wys_catalogued_atom_types()) {
      WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(candidate);
      for (CGA_PARAM_DEF const& def : info.params)
        if (def.kind == CGA_KIND_BITVEC && info.kind == CDB_ATOM_KIND_DYNAMIC) {
          type = candidate;
          name = def.name;
          return;
        }
    }
  }
};

TEST(SubgraphParameters, ADynamicBitVectorIsWrittenHighestBitFirst) {
  DYNAMIC_BITVEC const found;
  ASSERT_NE(found.name, nullptr);
  NETLIST n;
  CDB_ATOM_DYNAMIC* atom = n.atom(found.type, "dyn")->as_dynamic();
  // The symbol must come from the parameter namespace: the same text in another namespace is
  // refused by the function called below.
  KSYM const param = KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), found.name);
  ASSERT_TRUE(atom->set_bitvec_parameter_value(param, bit_zero_of_four()));
  json::Object node;
  cut_subgraph::annotate_dynamic_param_on_node(*atom, CDB_ATOM_DEFINITION_PARAM(param, CDB_ATOM_DEFINITION_KIND_BITVEC),
                                               node);
  EXPECT_EQ(string_of(node, (std::string("bitvec ") + found.name).c_str()), "0001");
}

TEST(SubgraphParameters, APureDynamicAtomsDefinitionMembersComeFirst) {
  NETLIST n;
  CDB_ATOM_NODE* pad = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  // The order checked below concerns pure dynamic atoms, so the test stops here if the pad is not
  // one.
  ASSERT_TRUE(pad->is_pure_dynamic());
  KSYM const param = KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), "subgraph_test_mode");
  ASSERT_TRUE(pad->as_dynamic()->set_enum_parameter_value(
      param, KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), "SUBGRAPH_ON")));
  // Unsigned vectors are store data only: no definition parameter has their key.
  LISTING_STORE store;
  store.ids[CGA_KIND_UINT_VEC] = {named(CGA_KIND_UINT_VEC)};
  // The vector is empty but set, so the store still answers and exactly one member is expected
  // beyond those of the definition.
  store.uints = std::vector<unsigned>{};
  json::Object const node = parameters_of(pad);
  std::size_t const definitions = pad->as_dynamic()->get_definition().get_param_definitions().size();
  ASSERT_EQ(node.Size(), definitions + 1);
  // The value is set as a symbol but written as its bare name, without the namespace.
  EXPECT_EQ(string_of(node, "enum subgraph_test_mode"), "SUBGRAPH_ON");
  EXPECT_EQ(std::prev(node.End())->name, key("uint_vector", CGA_KIND_UINT_VEC));
}

TEST(SubgraphParameters, AnUnsupportedKindCodeOrAForeignSymbolIsAnInternalError) {
  NETLIST n;
  CDB_ATOM_DYNAMIC const* pad = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad")->as_dynamic();
  json::Object node;
  KSYM const param = KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), "p");
  // The parameter symbol is valid, so the kind code alone causes the error, and the message gives
  // it in decimal.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_subgraph::annotate_dynamic_param_on_node(
                *pad, CDB_ATOM_DEFINITION_PARAM(param, static_cast<CDB_ATOM_DEFINITION_KIND>(11)), node)),
            "Unsupported param type: 11");
  // The text "p" is the same as above and only the namespace differs, which shows that the check
  // goes by namespace and not by name.
  KSYM const foreign = KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), "p");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_subgraph::annotate_dynamic_param_on_node(
                *pad, CDB_ATOM_DEFINITION_PARAM(foreign, CDB_ATOM_DEFINITION_KIND_BOOL), node)),
            "Symbol " + foreign.get_full_name() + " does not belong to namespace " +
                ksym_namespace(CGA_PARAM_NAMESPACE).cname());
  // Both refusals come before anything is written, so the node shared by the two calls is still
  // empty.
  EXPECT_TRUE(node.Empty());
}

}  // namespace
