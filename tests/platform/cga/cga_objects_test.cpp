// Objects of the parameter store: member reads, the member record, cga_create_object
// and reads of an object parameter into an existing object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cga/cga_interface.h"
#include "cga/cga_member_record.h"

namespace {

// Fetches the current interface again on each call and dereferences it unchecked, so a store must
// be installed whenever a test uses it.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// Takes ownership of what cga_create_object returns. A null result becomes an empty pointer, so
// callers test it before use.
std::unique_ptr<CGA_OBJECT> create(CGA_OBJTYPE_ENUM type) { return std::unique_ptr<CGA_OBJECT>(cga_create_object(type)); }

// Every member read of one member id answers false on the object.
void expect_no_member(CGA_OBJECT const& object, int id) {
  // These locals only receive output. The helper checks that each read is refused, not that the
  // locals keep their values.
  bool flag = false;
  KTL_ENUM_BASE value;
  int number = 0;
  unsigned unsigned_number = 0;
  float real = 0;
  std::string text;
  CGA_OBJECT* pointer = nullptr;
  // One integer is cast to the id enum of each kind, so a single call probes the same number in
  // all these id spaces. Index 0 is used for the vector reads, the first element any non-empty
  // vector would have.
  EXPECT_FALSE(object.get_bool_data(CGA_OBJECT_BOOL_DATA_ENUM(id), &flag));
  EXPECT_FALSE(object.get_enum_data(CGA_OBJECT_ENUM_DATA_ENUM(id), &value));
  EXPECT_FALSE(object.size_of_enum_vec(CGA_OBJECT_ENUM_VEC_DATA_ENUM(id), &number));
  EXPECT_FALSE(object.get_enum_vec_data(CGA_OBJECT_ENUM_VEC_DATA_ENUM(id), 0, &value));
  EXPECT_FALSE(object.get_float_data(CGA_OBJECT_FLOAT_DATA_ENUM(id), &real));
  EXPECT_FALSE(object.get_hdbid_data(CGA_OBJECT_HDBID_DATA_ENUM(id), &unsigned_number));
  EXPECT_FALSE(object.get_int_data(CGA_OBJECT_INT_DATA_ENUM(id), &number));
  EXPECT_FALSE(object.size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM(id), &number));
  EXPECT_FALSE(object.get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM(id), 0, &number));
  EXPECT_FALSE(object.get_objptr_data(CGA_OBJECT_OBJPTR_DATA_ENUM(id), &pointer));
  EXPECT_FALSE(object.size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_DATA_ENUM(id), &number));
  EXPECT_FALSE(object.get_string_data(CGA_OBJECT_STRING_DATA_ENUM(id), &text));
  EXPECT_FALSE(object.get_uint_data(CGA_OBJECT_UINT_DATA_ENUM(id), &unsigned_number));
}

TEST(ParameterObjects, EachTypeIsCreatedEmptyAndAnUnknownTypeGivesNull) {
  for (CGA_OBJTYPE_ENUM type : {CGA_OBJTYPE_BYTES, CGA_OBJTYPE_PLL_INTERNAL_PARAMETERS, CGA_OBJTYPE_MEMBER_RECORD}) {
    std::unique_ptr<CGA_OBJECT> const made = create(type);
    // Has to be an ASSERT because the next line dereferences the object. The streamed type tells
    // which pass of the loop failed.
    ASSERT_NE(made, nullptr) << type;
    EXPECT_EQ(made->get_object_type(), type);
    EXPECT_EQ(cga_static_object(type)->get_object_type(), type);
  }
  // CGA_OBJTYPE_COUNT serves as the type that has no object. Both creation and the shared-object
  // lookup answer null for it.
  EXPECT_EQ(create(CGA_OBJTYPE_COUNT), nullptr);
  EXPECT_EQ(cga_static_object(CGA_OBJTYPE_COUNT), nullptr);
  std::unique_ptr<CGA_OBJECT> const pll_record = create(CGA_OBJTYPE_PLL_INTERNAL_PARAMETERS);
  EXPECT_NE(dynamic_cast<CDB_ATOM_PLL_INTERNAL_PARAMETERS*>(pll_record.get()), nullptr)
      << "the PLL's record type is the netlist's own record";
}

// Ignores the type asked for, so a test can tell from the result's type which maker ran. The
// object comes from new because create() hands it to a unique_ptr, which deletes it.
CGA_OBJECT* bytes_for_every_type(CGA_OBJTYPE_ENUM) { return new CGA_BYTES_OBJECT; }

TEST(ParameterObjects, AReplacedMakerMakesTheObjectsUntilRestored) {
  // The setter returns the maker it replaces. Null here means that no replacement was installed
  // before this test.
  EXPECT_EQ(cga_set_object_maker(&bytes_for_every_type), nullptr);
  EXPECT_EQ(create(CGA_OBJTYPE_MEMBER_RECORD)->get_object_type(), CGA_OBJTYPE_BYTES);
  EXPECT_EQ(cga_static_object(CGA_OBJTYPE_MEMBER_RECORD)->get_object_type(), CGA_OBJTYPE_MEMBER_RECORD)
      << "the shared objects stay the platform's";
  // Null brings back the default making. Without this step, later tests in the same process would
  // get byte objects from create() whatever type they asked for.
  EXPECT_EQ(cga_set_object_maker(nullptr), &bytes_for_every_type);
  EXPECT_EQ(create(CGA_OBJTYPE_MEMBER_RECORD)->get_object_type(), CGA_OBJTYPE_MEMBER_RECORD);
}

TEST(ParameterObjects, AMemberRecordHoldsOnlyTheMembersSet) {
  std::unique_ptr<CGA_OBJECT> const made = create(CGA_OBJTYPE_MEMBER_RECORD);
  auto* record = dynamic_cast<CGA_MEMBER_RECORD*>(made.get());
  ASSERT_NE(record, nullptr);
  // Probes several ids while the record is still new, so a refusal means the member was never set.
  // The later reads of 7 and "abc" then succeed only because of the two set calls.
  for (int id : {0, 1, 3, 4}) expect_no_member(*record, id);

  record->set_int_data(CGA_OBJECT_INT_N2, 7);
  record->set_string_data(CGA_OBJECT_STRING_1, "abc");
  int number = 0;
  std::string text;
  ASSERT_TRUE(record->get_int_data(CGA_OBJECT_INT_N2, &number));
  EXPECT_EQ(number, 7);
  ASSERT_TRUE(record->get_string_data(CGA_OBJECT_STRING_1, &text));
  EXPECT_EQ(text, "abc");
  // The sentinel -1 differs from both the stored 7 and a default 0, so either kind of overwrite by
  // the refused read would show.
  number = -1;
  EXPECT_FALSE(record->get_int_data(CGA_OBJECT_INT_SS, &number));
  EXPECT_EQ(number, -1) << "a refused read leaves the value alone";
}

TEST(ParameterObjects, MembersOfEveryKindReadBackAndVectorsRefuseIndexesOutside) {
  CGA_MEMBER_RECORD record;
  // The record receives the address of this stack object. The test relies on the record handing
  // back that same address and not deleting the object.
  CGA_BYTES_OBJECT pointed;
  record.set_bool_data(CGA_OBJECT_BOOL_9, true);
  record.set_enum_data(CGA_OBJECT_ENUM_21, 5);
  record.set_enum_vec_data(CGA_OBJECT_ENUM_VEC_1, {3, 4});
  record.set_float_data(CGA_OBJECT_FLOAT_7, 0.5f);
  record.set_hdbid_data(CGA_OBJECT_HDBID_3, 12u);
  record.set_int_vec_data(CGA_OBJECT_INT_VEC_CLK_INDEX, {-1});
  record.set_objptr_data(CGA_OBJECT_OBJPTR_2, &pointed);
  // A null element is allowed and still counts: the size read back below is 2.
  record.set_objptr_vec_data(CGA_OBJECT_OBJPTR_VEC_0, {&pointed, nullptr});
  // 4000000000 is above the largest 32-bit signed value, 2147483647, so a detour through int would
  // not go unnoticed by type checks that expect an unsigned value.
  record.set_uint_data(CGA_OBJECT_UINT_28, 4000000000u);

  bool flag = false;
  KTL_ENUM_BASE value;
  int number = 0;
  float real = 0;
  unsigned unsigned_number = 0;
  CGA_OBJECT* pointer = nullptr;
  EXPECT_TRUE(record.get_bool_data(CGA_OBJECT_BOOL_9, &flag) && flag);
  EXPECT_TRUE(record.get_enum_data(CGA_OBJECT_ENUM_21, &value) && value.get_int_value() == 5);
  EXPECT_TRUE(record.size_of_enum_vec(CGA_OBJECT_ENUM_VEC_1, &number) && number == 2);
  EXPECT_TRUE(record.get_enum_vec_data(CGA_OBJECT_ENUM_VEC_1, 1, &value) && value.get_int_value() == 4);
  // The vector holds 2 elements, so the valid indexes are 0 and 1, and index 2 is the first one
  // refused.
  EXPECT_FALSE(record.get_enum_vec_data(CGA_OBJECT_ENUM_VEC_1, 2, &value));
  // 0.5 has an exact binary form, so comparing with == is sound here.
  EXPECT_TRUE(record.get_float_data(CGA_OBJECT_FLOAT_7, &real) && real == 0.5f);
  EXPECT_TRUE(record.get_hdbid_data(CGA_OBJECT_HDBID_3, &unsigned_number) && unsigned_number == 12u);
  EXPECT_TRUE(record.size_of_int_vec(CGA_OBJECT_INT_VEC_CLK_INDEX, &number) && number == 1);
  EXPECT_TRUE(record.get_int_vec_data(CGA_OBJECT_INT_VEC_CLK_INDEX, 0, &number) && number == -1);
  // A negative index is refused as well. The element stored is also -1, but the index and the
  // value are unrelated.
  EXPECT_FALSE(record.get_int_vec_data(CGA_OBJECT_INT_VEC_CLK_INDEX, -1, &number));
  EXPECT_TRUE(record.get_objptr_data(CGA_OBJECT_OBJPTR_2, &pointer) && pointer == &pointed);
  EXPECT_TRUE(record.size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_0, &number) && number == 2);
  EXPECT_TRUE(record.get_uint_data(CGA_OBJECT_UINT_28, &unsigned_number) && unsigned_number == 4000000000u);
}

TEST(ParameterObjects, AnObjectParameterReadsIntoANewObjectOfItsTypeOnly) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* pll = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  CGA_MEMBER_RECORD written;
  written.set_int_data(CGA_OBJECT_INT_N2, 7);
  written.set_string_data(CGA_OBJECT_STRING_1, "abc");
  ASSERT_TRUE(store().set_object_data(pll, CGA_OBJECT_MEMBER_RECORD, &written));
  // Starts at the value that names no type, so the check below passes only if the store filled it
  // in.
  CGA_OBJTYPE_ENUM type = CGA_OBJTYPE_COUNT;
  ASSERT_TRUE(store().get_object_type(pll, CGA_OBJECT_MEMBER_RECORD, &type));
  EXPECT_EQ(type, CGA_OBJTYPE_MEMBER_RECORD);

  // Reading takes two steps: ask the store for the type, create an object of that type, then let
  // the store fill it. The caller owns the object throughout.
  std::unique_ptr<CGA_OBJECT> const read = create(type);
  ASSERT_TRUE(store().get_object_data(pll, CGA_OBJECT_MEMBER_RECORD, read.get()));
  int number = 0;
  std::string text;
  EXPECT_TRUE(read->get_int_data(CGA_OBJECT_INT_N2, &number) && number == 7);
  EXPECT_TRUE(read->get_string_data(CGA_OBJECT_STRING_1, &text) && text == "abc");
  // The temporary unique_ptr lives until the end of the full expression, so the raw pointer stays
  // valid during the call. The read is refused because a byte object cannot take a member record.
  EXPECT_FALSE(store().get_object_data(pll, CGA_OBJECT_MEMBER_RECORD, create(CGA_OBJTYPE_BYTES).get()));
  EXPECT_FALSE(store().get_object_type(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &type))
      << "object parameter 0 stays the PLL's own record, unset here";
}

TEST(ParameterObjects, ThePllRecordAnswersItsMembersThroughTheObject) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  record.scalars().m = 12;
  // Reading through the base reference goes through the member-id interface, while the value 12
  // was put directly into the record's scalars. The test ties the two views together.
  CGA_OBJECT const& object = record;
  int m = 0;
  EXPECT_TRUE(object.get_int_data(CGA_OBJECT_INT_M, &m));
  EXPECT_EQ(m, 12);
  bool flag = false;
  EXPECT_FALSE(object.get_bool_data(CGA_OBJECT_BOOL_0, &flag)) << "a kind the record does not hold";
}

}  // namespace
