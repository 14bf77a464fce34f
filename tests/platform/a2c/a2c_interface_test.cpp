// The a2c store's metadata entries and term mappings, and the installed a2c logger.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "a2c/a2c_interface.h"
#include "a2c_logger_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

// The namespace and text together name a symbol, so two calls with the same text give equal
// symbols. The tests rely on that when they compare a stored value with a new symbol("v1").
KSYM symbol(char const* text) { return KSYM::use(KSYM::use_namespace("A2C_TEST"), text); }

// The members are initialised in the order declared, so ff must stay above d and q, which are made
// on it.
struct A2C_FIXTURE : NETLIST_BUILDER {
  A2C_INTERFACE& store = *A2C_INTERFACE::get_or_create_instance();
  CDB_ATOM_NODE* ff = atom(CDB_ATOM_WYVREL_FF_ENUM, "ff");
  CDB_ATOM_ITERM* d = in(ff, DB_DATA_IN);
  CDB_ATOM_OTERM* q = out(ff, DB_REG_OUT);
  KSYM const key = symbol("KEY");
  KSYM const other = symbol("OTHER");
};

TEST(A2cMetadata, EntriesComeBackInTheOrderSetAndDeletingAKeyTakesAllOfIt) {
  A2C_FIXTURE f;
  EXPECT_TRUE(f.store.get_atom_metadata(f.ff).empty());
  // Setting adds to the atom's list even when the key is there already, so the three entries under
  // KEY live side by side.
  f.store.set_atom_metadata(f.ff, f.key, symbol("v1"));
  f.store.set_atom_metadata(f.ff, f.other, symbol("v2"));
  f.store.set_atom_metadata(f.ff, f.key, symbol("v3"));
  f.store.set_atom_metadata(f.ff, f.key, KSYM());  // a null value is an entry too
  A2C_METADATA_LIST const all{
      {f.key, symbol("v1")}, {f.other, symbol("v2")}, {f.key, symbol("v3")}, {f.key, KSYM()}};
  EXPECT_EQ(f.store.get_atom_metadata(f.ff), all);
  EXPECT_EQ(f.store.get_atom_metadata(f.ff, f.key), symbol("v1")) << "the first entry under the key";
  // A key without entries answers a null symbol, not an error.
  EXPECT_TRUE(f.store.get_atom_metadata(f.ff, symbol("NONE")).is_null());

  // Three of the four entries go (v1, v3 and the null one) and only v2 under OTHER is left.
  f.store.delete_atom_metadata(f.ff, f.key);
  EXPECT_EQ(f.store.get_atom_metadata(f.ff), (A2C_METADATA_LIST{{f.other, symbol("v2")}}));
  EXPECT_TRUE(f.store.get_atom_metadata(f.ff, f.key).is_null());
  f.store.delete_atom_metadata(f.ff, f.other);
  EXPECT_TRUE(f.store.get_atom_metadata(f.ff).empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(f.store.get_atom_metadata(nullptr)), "atom != nullptr");
}

TEST(A2cMapping, ATermAnswersItsSymbolsInOrderAndEachTermAndDirectionHasItsOwn) {
  A2C_FIXTURE f;
  CDB_ATOM_ITERM* clk = f.in(f.ff, DB_CLOCK);
  // The last argument chooses between adding (false) and replacing the term's whole list (true).
  f.store.set_atom_mapping(f.d, symbol("s1"), false);
  f.store.set_atom_mapping(f.d, symbol("s2"), false);
  f.store.set_atom_mapping(f.q, symbol("s3"), false);
  EXPECT_EQ(f.store.get_atom_mapping(f.d), (std::vector<KSYM>{symbol("s1"), symbol("s2")}));
  EXPECT_EQ(f.store.get_atom_mapping(f.q), (std::vector<KSYM>{symbol("s3")}));
  EXPECT_TRUE(f.store.get_atom_mapping(clk).empty());

  // The q term held s3; with true it ends up with s4 alone, not s3 and s4.
  f.store.set_atom_mapping(f.q, symbol("s4"), true);
  EXPECT_EQ(f.store.get_atom_mapping(f.q), (std::vector<KSYM>{symbol("s4")})) << "replacing";
  f.store.delete_atom_mapping(f.d);
  EXPECT_TRUE(f.store.get_atom_mapping(f.d).empty());
  EXPECT_EQ(f.store.get_atom_mapping(f.q), (std::vector<KSYM>{symbol("s4")}));
  // A bare nullptr has no term type, so the cast says that the input-term form of the call is
  // meant.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(f.store.get_atom_mapping(static_cast<CDB_ATOM_ITERM const*>(nullptr))),
            "term != nullptr");
}

TEST(A2cStore, AnAtomMadeLaterAtTheSameIdHasNeitherEntriesNorMappings) {
  A2C_FIXTURE f;
  f.store.set_atom_metadata(f.ff, f.key, symbol("v"));
  f.store.set_atom_mapping(f.d, symbol("s"), false);
  f.store.set_atom_mapping(f.q, symbol("s"), false);
  // The id is read now because ff, d and q must not be used once the atom is destroyed.
  std::uint32_t const id = f.ff->get_id();
  CDB_ATOM_FACTORY::destroy_node(f.ff);
  // The store hands freed ids out again first (others' freed ids among them).
  CDB_ATOM_NODE* later = f.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  // Each atom made on the way stays in the netlist and keeps its id, so the loop works through the
  // freed ids until the wanted one comes up. The bound turns an id that does not return into a
  // failed assertion instead of an endless loop.
  for (int tries = 0; later->get_id() != id && tries < 100000; ++tries)
    later = f.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  ASSERT_EQ(later->get_id(), id);
  EXPECT_TRUE(f.store.get_atom_metadata(later).empty());
  EXPECT_TRUE(f.store.get_atom_metadata(later, f.key).is_null());
  // The terms are made on the same ports as before, so a mapping left behind under the old id and
  // port would show up here.
  EXPECT_TRUE(f.store.get_atom_mapping(f.in(later, DB_DATA_IN)).empty());
  EXPECT_TRUE(f.store.get_atom_mapping(f.out(later, DB_REG_OUT)).empty());
}

class RECORDING_LOGGER : public A2C_LOGGER {
 public:
  // Only atom 7 gets its symbol back, so a non-null answer proves that this override ran and
  // received both arguments.
  KSYM get_a2c_log(unsigned int atom_id, KSYM symbol) override { return atom_id == 7 ? symbol : KSYM(); }
};

TEST(A2cLogger, TheInstalledLoggerAnswersAndWithoutOneTheBaseLoggerDoes) {
  KSYM const s = symbol("logged");
  A2C_LOGGER* base = A2C_LOGGER::get_instance();
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->get_a2c_log(7, s).is_null());
  RECORDING_LOGGER logger;
  A2C_LOGGER::set_instance(&logger);
  EXPECT_EQ(A2C_LOGGER::get_instance(), &logger);
  EXPECT_EQ(A2C_LOGGER::get_instance()->get_a2c_log(7, s), s);
  // The logger is a local object, so it has to be uninstalled before the test returns. Null brings
  // back the same base logger that was there at the start.
  A2C_LOGGER::set_instance(nullptr);
  EXPECT_EQ(A2C_LOGGER::get_instance(), base);
}

}  // namespace
