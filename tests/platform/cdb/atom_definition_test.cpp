// Definitions of dynamic atoms: their parameters by name symbol, with kind codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_netlist.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"

namespace {

// Parameter names and enumeration texts are symbols of two different namespaces, so a key goes
// through param() and a text through value(). The same word looked up through the wrong one would
// be a symbol of the other namespace.
KSYM param(char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); }
KSYM value(char const* text) { return KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>(text).get_symbol(); }

// One expected definition. Its place in the vector counts as well, because the comparison goes
// index by index.
struct EXPECTED {
  char const* name;
  CDB_ATOM_DEFINITION_KIND kind;
};

// Checks count, then name, symbol and kind at each index, so a mere change of order fails. The
// expected symbol is made anew from the expected name, which ties a definition's symbol to the
// parameter namespace.
void expect_definitions(CDB_ATOM_DEFINITION const& definition, std::vector<EXPECTED> const& expected) {
  auto const params = definition.get_param_definitions();
  // The loop is bounded by expected.size(), so a shorter params would be indexed past its end
  // without this assert. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(params.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(params[i].get_name(), expected[i].name) << i;
    EXPECT_EQ(params[i].get_symbol(), param(expected[i].name)) << i;
    EXPECT_EQ(params[i].get_kind(), expected[i].kind) << expected[i].name;
  }
}

TEST(AtomDefinition, APureDynamicAtomListsItsTypeThenItsNamedEnumerations) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* pad = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM)->as_dynamic();
  ASSERT_TRUE(pad->is_pure_dynamic());
  // These ten come in the order the type lists them: six booleans, three enumerations, one
  // integer.
  std::vector<EXPECTED> expected = {
      {"pll_compensated", CDB_ATOM_DEFINITION_KIND_BOOL},  {"hssi_pos", CDB_ATOM_DEFINITION_KIND_BOOL},
      {"hssi_neg", CDB_ATOM_DEFINITION_KIND_BOOL},         {"is_dq", CDB_ATOM_DEFINITION_KIND_BOOL},
      {"is_dqs", CDB_ATOM_DEFINITION_KIND_BOOL},           {"complement_via_ibuf", CDB_ATOM_DEFINITION_KIND_BOOL},
      {"io_standard", CDB_ATOM_DEFINITION_KIND_ENUM},      {"io_reserved_type", CDB_ATOM_DEFINITION_KIND_ENUM},
      {"current_strength", CDB_ATOM_DEFINITION_KIND_ENUM}, {"complement_io", CDB_ATOM_DEFINITION_KIND_INT},
  };
  // The order is not numeric: pad_delay_16 stands before pad_delay_15, and pad_delay_143 comes
  // last. Sorting the table would break the comparison by index.
  static char const* const delays[] = {"pad_delay_144", "pad_delay_145", "pad_delay_146", "pad_delay_147",
                                       "pad_delay_148", "pad_delay_149", "pad_delay_150", "pad_delay_151",
                                       "pad_delay_152", "pad_delay_153", "pad_delay_154", "pad_delay_155",
                                       "pad_delay_156", "pad_delay_12",  "pad_delay_13",  "pad_delay_14",
                                       "pad_delay_16",  "pad_delay_15",  "pad_delay_143"};
  // Nineteen delays of one kind bring the list to 10 + 19 = 29 entries.
  for (char const* delay : delays) expected.push_back({delay, CDB_ATOM_DEFINITION_KIND_UINT});
  expect_definitions(pad->get_definition(), expected);

  // Three values are set but the list grows by two, from 29 to 31, since io_standard is already a
  // parameter of the type. TERMINATION is set before SLEW_RATE and expected before it, so an
  // alphabetical listing would fail.
  ASSERT_TRUE(pad->set_enum_parameter_value(param("TERMINATION"), value("TERMINATION_SERIES_OFF")));
  ASSERT_TRUE(pad->set_enum_parameter_value(param("io_standard"), value("none")));
  ASSERT_TRUE(pad->set_enum_parameter_value(param("SLEW_RATE"), value("SLEW_RATE_FAST")));
  expected.push_back({"TERMINATION", CDB_ATOM_DEFINITION_KIND_ENUM});
  expected.push_back({"SLEW_RATE", CDB_ATOM_DEFINITION_KIND_ENUM});
  expect_definitions(pad->get_definition(), expected);  // io_standard once, as the type's
}

TEST(AtomDefinition, LutMasksHaveTheirOwnKindAndOtherAtomsNoNamedEnumerations) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->as_dynamic();
  ASSERT_FALSE(cell->is_pure_dynamic());
  // Names are kept as std::string so that the comparison below goes by text and not by pointer.
  std::vector<std::string> masks;
  for (CDB_ATOM_DEFINITION_PARAM const& def : cell->get_definition().get_param_definitions())
    if (def.get_kind() == CDB_ATOM_DEFINITION_KIND_LUTMASK) masks.push_back(def.get_name());
  EXPECT_EQ(masks, (std::vector<std::string>{"lut_mask", "adder_lut_mask", "share_lut_mask"}));
}

// Every definition of every dynamic type reads through the type's parameter of its name,
// whose kind has the definition's code; vectors, objects and pointers are left out.
TEST(AtomDefinition, EveryDefinitionIsATypeParameterOfAKindWithACode) {
  CDB_ATOM_NETLIST netlist;
  // A type with its kind, as read from the type table, so that the loop can pick the dynamic ones.
  struct TYPE {
    CDB_ATOM_TYPE type;
    CDB_ATOM_KIND kind;
  };
  // Each row of cdb_atom_type.def expands to one entry here; the macro keeps the name and kind
  // columns and drops the rest. A dynamic type added to the table is thus tested without a change
  // to this file.
  TYPE const types[] = {
#define CDB_ATOM_TYPE_ROW(number, name, word, wysiwyg, basic, kind, ...) {name, kind},
#include "cdb_atom_type.def"
  };
  // Guards against a pass with nothing checked: if no row were dynamic, or the lists were all
  // empty, the loops would end without a failure and only the check of this count would tell.
  int defined = 0;
  for (TYPE const& type : types) {
    if (type.kind != CDB_ATOM_KIND_DYNAMIC) continue;
    CDB_ATOM_DYNAMIC* atom = netlist.create_node(type.type)->as_dynamic();
    ASSERT_NE(atom, nullptr) << type.type;
    for (CDB_ATOM_DEFINITION_PARAM const& def : atom->get_definition().get_param_definitions()) {
      // The way back from a definition to the type's parameter goes by symbol, as a caller would
      // do it.
      CGA_PARAM_DEF const* found = atom->find_param(def.get_symbol());
      ASSERT_NE(found, nullptr) << def.get_name();
      // The left side is an optional, empty for a kind without a code, so a definition made from
      // such a kind fails here as well.
      EXPECT_EQ(cdb_atom_definition_kind_of(found->kind), def.get_kind()) << def.get_name();
      ++defined;
    }
  }
  EXPECT_GT(defined, 0);
  // Two parameters of this type that must stay out of the list, checked by name: the loop above
  // looks only at what is listed and would not say that these are absent.
  CDB_ATOM_DYNAMIC* pll = netlist.create_node(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM)->as_dynamic();
  for (CDB_ATOM_DEFINITION_PARAM const& def : pll->get_definition().get_param_definitions()) {
    EXPECT_STRNE(def.get_name(), "inclk_input_period") << "an int vector";
    EXPECT_STRNE(def.get_name(), "internal_parameters") << "an object";
  }
  // The same rule asked of the mapping itself: these five kinds have no code and give nullopt, not
  // some default kind.
  for (CGA_KIND kind : {CGA_KIND_QWORD, CGA_KIND_INT_VEC, CGA_KIND_STRING_VEC, CGA_KIND_OBJECT, CGA_KIND_POINTER})
    EXPECT_EQ(cdb_atom_definition_kind_of(kind), std::nullopt) << cga_kind_name(kind);
}

}  // namespace

namespace {

// Read access to the one registry the tests share. Registering goes through get_instance()
// instead, and what is registered there shows up here.
CDB_ATOM_DEFINITIONS const& definitions() { return *CDB_ATOM_DEFINITIONS::get_instance(); }

// The cases cover both answers of the predicate. The last one shows that a type can have a
// definition whose element name is empty, so an empty name does not mean a missing definition.
TEST(AtomDefinitions, CataloguedTypesReadTheirPredicateAndNameTheirElement) {
  struct CASE {
    CDB_ATOM_TYPE type;
    bool pure_dynamic;
    char const* element;
  } const cases[] = {{CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, true, "DUSKAVEL_IO_PAD"},
                     {CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, true, "DUSKAVEL_IO_OBUF"},
                     {CDB_ATOM_WYVREL_FF_ENUM, false, "WYVREL_FF"},
                     {CDB_ATOM_WYVREL_SECTOR_CLK_GATE_ENUM, false, ""}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(definitions().is_pure_dynamic(c.type), c.pure_dynamic);
    CDB_ATOM_DEFINITION const* definition = definitions().get_definition(c.type);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->get_dev_element(), c.element);
    // Pointers are compared, not contents: a second lookup has to return the same object.
    EXPECT_EQ(definitions().get_definition(c.type), definition) << "made once";
  }
}

// The registry's definition of a type is the one an atom of it gives, without the
// enumerations the atom holds by name.
TEST(AtomDefinitions, ACataloguedDefinitionIsTheAtomsOwn) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* pad = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM)->as_dynamic();
  // No enumeration has been set on this atom, which is why both lists can have the same length.
  // After setting TERMINATION and SLEW_RATE, as in the first test, the atom's list would be two
  // longer than the registry's.
  CDB_ATOM_DEFINITION const own = pad->get_definition();
  CDB_ATOM_DEFINITION const& registered = *definitions().get_definition(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  EXPECT_EQ(own.get_dev_element(), registered.get_dev_element());
  // Both lists are indexed together below, so unequal lengths have to stop the test here.
  ASSERT_EQ(own.get_param_definitions().size(), registered.get_param_definitions().size());
  for (std::size_t i = 0; i < own.get_param_definitions().size(); ++i)
    EXPECT_EQ(own.get_param_definitions()[i].get_symbol(), registered.get_param_definitions()[i].get_symbol());
}

TEST(AtomDefinitions, TypesWithoutADefinitionHaveNone) {
  // Two named types and two bare numbers, one of them negative. A lookup has to answer null and
  // false for each, without an internal error, so callers may ask about a type before they know it
  // has a definition.
  for (CDB_ATOM_TYPE type : {CDB_ATOM_HIER_BLACKBOX_ENUM, CDB_ATOM_VELTRONAV_PLL_ENUM, CDB_ATOM_TYPE(4711),
                             CDB_ATOM_TYPE(-1)}) {
    EXPECT_EQ(definitions().get_definition(type), nullptr) << type;
    EXPECT_FALSE(definitions().is_pure_dynamic(type)) << type;
  }
}

TEST(AtomDefinitions, TheHookRegistersAPureDynamicTypeBeyondTheCatalogue) {
  // The number must be one without a catalogue row, since the hook refuses catalogued types. The
  // registration goes into the shared registry and is not taken back at the end of the test.
  CDB_ATOM_TYPE const type = CDB_ATOM_TYPE(400);
  CDB_ATOM_DEFINITIONS::get_instance()->register_pure_dynamic_type_for_test(type, "KESTRAMO_TEST_BLOCK");
  EXPECT_TRUE(definitions().is_pure_dynamic(type));
  CDB_ATOM_DEFINITION const* definition = definitions().get_definition(type);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->get_dev_element(), "KESTRAMO_TEST_BLOCK");
  // The hook is given only a type and an element name, so the definition starts without
  // parameters.
  EXPECT_TRUE(definition->get_param_definitions().empty());

  // Registering the type again renames its element in place: the pointer fetched before stays
  // valid and reads the new name.
  CDB_ATOM_DEFINITIONS::get_instance()->register_pure_dynamic_type_for_test(type, "MEDIUM_EAB");
  EXPECT_EQ(definitions().get_definition(type), definition);
  EXPECT_EQ(definition->get_dev_element(), "MEDIUM_EAB");

  // A catalogued type is refused with an internal error, and the lookup after it shows that the
  // refused "X" did not replace the catalogue's element name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CDB_ATOM_DEFINITIONS::get_instance()->register_pure_dynamic_type_for_test(
                CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "X")),
            "a registered atom type has no catalogue row");
  EXPECT_EQ(definitions().get_definition(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM)->get_dev_element(), "DUSKAVEL_IO_PAD");
}

}  // namespace
