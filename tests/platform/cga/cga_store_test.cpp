// The parameter store: typed values per (kind, id) as each atom type's parameter list allows.
#include <gtest/gtest.h>

#include <memory>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_interface.h"
#include "internal_error_catcher.h"
#include "wys/wys_catalogue.h"

namespace {

// A netlist with one atom of a catalogued type that defines an id of the kind.
struct ONE_ATOM {
  // The fixture keeps the netlist alive for as long as its atom is used.
  std::unique_ptr<CDB_ATOM_NETLIST> netlist = std::make_unique<CDB_ATOM_NETLIST>();
  // Stays null, with id at -1, when no catalogued type has a parameter of the kind. Tests
  // therefore assert on it before using either field.
  CDB_ATOM_NODE* atom = nullptr;
  int id = -1;

  // Takes the first type in catalogue order whose id list for the kind is not empty, and the first
  // id of that list. The choice is repeatable, so two fixtures of one kind get the same type and
  // id.
  explicit ONE_ATOM(CGA_KIND kind) {
    for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
      std::vector<int> const& ids = wys_atom_type_info(type).ids_of(kind);
      if (ids.empty()) continue;
      atom = netlist->create_node(type);
      id = ids.front();
      return;
    }
  }
};

// Dereferences the installed store without a check, so it must not be called while the current
// interface is null.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// Uses the value type's own operator==. For CGA_OBJECT* that compares addresses, not the contents
// of the objects.
template <class T>
bool same(T const& a, T const& b) {
  return a == b;
}

// Builds a vector of the given width and sets the listed positions, which must lie below size:
// bits(70, {0, 65}) has 70 bits with 0 and 65 set.
KTL_BOOL_VECTOR bits(unsigned size, std::initializer_list<unsigned> set) {
  KTL_BOOL_VECTOR v(size);
  for (unsigned i : set) v.set(i);
  return v;
}

// Every kind starts empty, keeps what is written, and takes a second write.
template <class T, class ID>
void round_trip(CGA_KIND kind, bool (CGA_INTERFACE::*get)(CDB_ATOM_NODE const*, ID, T*) const,
                bool (CGA_INTERFACE::*set)(CDB_ATOM_NODE*, ID, T const&), T const& first, T const& second) {
  // All kinds run through this one body, so the trace is what names the failing kind in a report.
  SCOPED_TRACE(cga_kind_name(kind));
  ONE_ATOM fixture(kind);
  // A failed ASSERT leaves only round_trip, not the calling test, so the remaining kinds are still
  // tried.
  ASSERT_NE(fixture.atom, nullptr) << "no catalogued type defines a parameter of this kind";
  ID const id = static_cast<ID>(fixture.id);
  // Starts as the first test value rather than the empty one. The check for emptiness can then
  // pass only if the read really overwrote it.
  T value = first;
  ASSERT_TRUE((store().*get)(fixture.atom, id, &value));
  EXPECT_TRUE(same(value, T())) << "a fresh atom holds the empty value";
  ASSERT_TRUE((store().*set)(fixture.atom, id, first));
  ASSERT_TRUE((store().*get)(fixture.atom, id, &value));
  EXPECT_TRUE(same(value, first));
  // Writes over a value already held. Where the second value is empty or shorter, this also shows
  // that nothing of the first one remains.
  ASSERT_TRUE((store().*set)(fixture.atom, id, second));
  ASSERT_TRUE((store().*get)(fixture.atom, id, &value));
  EXPECT_TRUE(same(value, second));
}

TEST(ParameterStore, EveryValueKindRoundTrips) {
  // T is spelled out and ID is deduced from the two member pointers. Where a name is overloaded,
  // as for slice information with its element access, the parameter types select the whole-value
  // form. The first vector has 70 bits, more than one 64-bit word, and the second shrinks to 3.
  round_trip<KTL_BOOL_VECTOR>(CGA_KIND_BITVEC, &CGA_INTERFACE::get_bitvec_data, &CGA_INTERFACE::set_bitvec_data,
                              bits(70, {0, 65}), bits(3, {2}));
  round_trip<bool>(CGA_KIND_BOOL, &CGA_INTERFACE::get_bool_data, &CGA_INTERFACE::set_bool_data, true, false);
  // Keeps the width at 93 and goes from only the last bit set to none set, so the second write
  // must clear a bit without changing the size.
  round_trip<KTL_BOOL_VECTOR>(CGA_KIND_FLAG, &CGA_INTERFACE::get_flag_data, &CGA_INTERFACE::set_flag_data,
                              bits(93, {92}), bits(93, {}));
  // The elements have different widths, 3 and 5 bits, so each must keep its own size.
  round_trip<std::vector<KTL_BOOL_VECTOR>>(CGA_KIND_FLAG_VEC, &CGA_INTERFACE::get_flag_vec_data,
                                           &CGA_INTERFACE::set_flag_vec_data, {bits(3, {1}), bits(5, {4})}, {});
  round_trip<unsigned>(CGA_KIND_HDBID, &CGA_INTERFACE::get_hdbid_data, &CGA_INTERFACE::set_hdbid_data, 42u, 7u);
  // Covers a negative number and the largest 32-bit signed value.
  round_trip<int>(CGA_KIND_INT, &CGA_INTERFACE::get_int_data, &CGA_INTERFACE::set_int_data, -7, 2147483647);
  // The rows are ragged, with an empty one in the middle, so the row boundaries must survive and
  // not just the sequence of numbers.
  round_trip<CGA_INT_ROWS>(CGA_KIND_INT_2D, &CGA_INTERFACE::get_int_2d_data, &CGA_INTERFACE::set_int_2d_data,
                           {{5, 5, 5}, {}, {5}}, {{-1}});
  round_trip<std::vector<int>>(CGA_KIND_INT_VEC, &CGA_INTERFACE::get_int_vec_data, &CGA_INTERFACE::set_int_vec_data,
                               {1, -2, 3}, {4});
  // A mask of n inputs has 2^n bits: 32 for the first and 64 for the second. Going from 5 to 6
  // inputs checks that the input count is replaced along with the bits.
  round_trip<CDB_LUTMASK>(CGA_KIND_LUTMASK, &CGA_INTERFACE::get_lutmask_data, &CGA_INTERFACE::set_lutmask_data,
                          CDB_LUTMASK(5, 0x12345678), CDB_LUTMASK(6, 0xAAAAAAAAAAAAAAAAull));
  // The first value has its only set bit above the low 32, the second has all 64 bits set, so a
  // truncated store would fail on either.
  round_trip<std::uint64_t>(CGA_KIND_QWORD, &CGA_INTERFACE::get_qword_data, &CGA_INTERFACE::set_qword_data,
                            std::uint64_t{1} << 40, ~std::uint64_t{0});
  // The line break must come back unchanged, and the second write takes the string back to empty.
  round_trip<std::string>(CGA_KIND_STRING, &CGA_INTERFACE::get_string_data, &CGA_INTERFACE::set_string_data,
                          "line\nbreak", "");
  round_trip<std::vector<std::string>>(CGA_KIND_STRING_VEC, &CGA_INTERFACE::get_string_vec_data,
                                       &CGA_INTERFACE::set_string_vec_data, {"a", ""}, {"b"});
  round_trip<CGA_TIME_VALUE>(CGA_KIND_TIME, &CGA_INTERFACE::get_time_data, &CGA_INTERFACE::set_time_data,
                             CGA_TIME_VALUE{2.5, 9}, CGA_TIME_VALUE{-1e-12, 2});
  // 0x80000000 has the top bit of 32 set, the place where a mix-up between signed and unsigned
  // handling would matter.
  round_trip<unsigned>(CGA_KIND_UINT, &CGA_INTERFACE::get_uint_data, &CGA_INTERFACE::set_uint_data, 0x80000000u,
                       1u);
  round_trip<std::vector<unsigned>>(CGA_KIND_UINT_VEC, &CGA_INTERFACE::get_uint_vec_data,
                                    &CGA_INTERFACE::set_uint_vec_data, {0xFFFFFFFFu, 4u}, {});
  round_trip<std::vector<CDB_RAM_SLICE_INFO>>(CGA_KIND_SLICE_INFO, &CGA_INTERFACE::get_slice_info_data,
                                              &CGA_INTERFACE::set_slice_info_data,
                                              {CDB_RAM_SLICE_INFO(nullptr, 1, 0, 15)}, {});
  round_trip<std::vector<int>>(CGA_KIND_ENUM_VEC, &CGA_INTERFACE::get_enum_vec_data, &CGA_INTERFACE::set_enum_vec_data,
                               {1, 2}, {-3});
  round_trip<std::uint64_t>(CGA_KIND_POINTER, &CGA_INTERFACE::get_pointer_data, &CGA_INTERFACE::set_pointer_data,
                            std::uint64_t{0x7fff00001234}, 1);
  // Declared outside the call because the store is given its address, which must stay valid for
  // the whole round trip. The following null write returns the parameter to its empty value.
  CGA_BYTES_OBJECT pointed;
  round_trip<CGA_OBJECT*>(CGA_KIND_OBJPTR, &CGA_INTERFACE::get_objptr_data, &CGA_INTERFACE::set_objptr_data, &pointed,
                          nullptr);
}

TEST(ParameterStore, SliceInformationIsReadAndWrittenByElement) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  CGA_SLICE_INFO_DATA_ENUM const port_b = CGA_SLICE_INFO_PORT_B_SLICE_INFO;
  // Starts at 9 so that the check for 0 proves the size was written.
  unsigned long size = 9;
  ASSERT_TRUE(store().size_of_slice_info_data(ram, port_b, &size));
  EXPECT_EQ(size, 0u);
  CDB_RAM_SLICE_INFO const slice(nullptr, 7, 128, 255);
  // The vector has 0 elements, so even index 0 is outside it. Callers must resize before they
  // write elements.
  EXPECT_FALSE(store().set_slice_info_data(ram, port_b, 0, slice)) << "a write does not grow the vector";

  // With size 2 the valid indexes are 0 and 1. The write goes to the last one, and the read at 2
  // below is refused.
  ASSERT_TRUE(store().resize_slice_info_data(ram, port_b, 2));
  ASSERT_TRUE(store().set_slice_info_data(ram, port_b, 1, slice));
  CDB_RAM_SLICE_INFO read;
  ASSERT_TRUE(store().get_slice_info_data(ram, port_b, 1, &read));
  EXPECT_EQ(read, slice);
  EXPECT_FALSE(store().get_slice_info_data(ram, port_b, 2, &read));
  // The flag is kept per id. Port B counts as written here, while the size check on port A shows
  // that its vector was not touched.
  EXPECT_TRUE(store().is_written(ram, CGA_KIND_SLICE_INFO, port_b));
  unsigned long port_a_size = 9;
  ASSERT_TRUE(store().size_of_slice_info_data(ram, CGA_SLICE_INFO_PORT_A_SLICE_INFO, &port_a_size));
  EXPECT_EQ(port_a_size, 0u) << "the ports keep separate vectors";

  // A type without slice information refuses every access.
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // Unlike the RAM, where an empty vector still answers with size 0, the cell refuses the query
  // itself.
  EXPECT_FALSE(store().size_of_slice_info_data(cell, port_b, &size));
  EXPECT_FALSE(store().resize_slice_info_data(cell, port_b, 1));
}

TEST(ParameterStore, EnumValuesRoundTripThroughHolderAndInteger) {
  ONE_ATOM fixture(CGA_KIND_ENUM);
  ASSERT_NE(fixture.atom, nullptr);
  auto const id = static_cast<CGA_ENUM_DATA_ENUM>(fixture.id);
  // Holds 5 beforehand, so the 0 read back must come from the store and not from a
  // default-constructed holder.
  KTL_ENUM_BASE holder(5);
  ASSERT_TRUE(store().get_enum_data(fixture.atom, id, &holder));
  EXPECT_EQ(holder.get_int_value(), 0);
  // The value is written as a plain integer and read back through the integer overload, while the
  // first read used the holder overload. Both reach the same parameter.
  ASSERT_TRUE(store().set_enum_data(fixture.atom, id, 9));
  int value = 0;
  ASSERT_TRUE(store().get_enum_data(fixture.atom, id, &value));
  EXPECT_EQ(value, 9);
}

TEST(ParameterStore, ObjectsAreCopiedInAndOut) {
  ONE_ATOM fixture(CGA_KIND_OBJECT);
  ASSERT_NE(fixture.atom, nullptr);
  auto const id = static_cast<CGA_OBJECT_DATA_ENUM>(fixture.id);
  int type = -1;
  EXPECT_FALSE(store().get_object_type(fixture.atom, id, &type)) << "nothing stored yet";
  CGA_BYTES_OBJECT written;
  written.bytes = {1, 2, 3};
  ASSERT_TRUE(store().set_object_data(fixture.atom, id, &written));
  // Empties the caller's object after the write. Reading 1, 2, 3 back later proves that the store
  // took a copy and does not refer to this object.
  written.bytes.clear();
  ASSERT_TRUE(store().get_object_type(fixture.atom, id, &type));
  EXPECT_EQ(type, CGA_BYTES_OBJECT::TYPE);
  // The shared object serves as the target of the read, so it holds these bytes afterwards. Code
  // that uses it should fill it first and not expect it to be empty.
  CGA_OBJECT* shared = cga_static_object(type);
  ASSERT_NE(shared, nullptr);
  ASSERT_TRUE(store().get_object_data(fixture.atom, id, shared));
  // The cast is valid because the stored type was checked above to be the byte object's type, and
  // the shared object was looked up by it.
  EXPECT_EQ(static_cast<CGA_BYTES_OBJECT*>(shared)->bytes, (std::vector<std::uint8_t>{1, 2, 3}));
  CGA_OBJECT* pll_record = cga_static_object(CDB_ATOM_PLL_INTERNAL_PARAMETERS::TYPE);
  ASSERT_NE(pll_record, nullptr);
  EXPECT_EQ(pll_record->get_object_type(), CDB_ATOM_PLL_INTERNAL_PARAMETERS::TYPE);
  EXPECT_FALSE(store().get_object_data(fixture.atom, id, pll_record)) << "of another type";
  EXPECT_EQ(cga_static_object(CGA_OBJTYPE_COUNT), nullptr);
  // A null object is refused, so this call is not a way to clear the parameter.
  EXPECT_FALSE(store().set_object_data(fixture.atom, id, nullptr));
}

TEST(ParameterStore, UndefinedParametersAreRefusedBothWays) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  struct CASE {
    CGA_KIND kind;
    int id;
  };
  // Ids the lcell's type does not list, one per kind, and one a type of its kind lists.
  CASE const cases[] = {{CGA_KIND_BOOL, 13}, {CGA_KIND_INT, 118}, {CGA_KIND_UINT, 0}, {CGA_KIND_STRING, 0},
                        {CGA_KIND_ENUM, 116}, {CGA_KIND_LUTMASK, 3}, {CGA_KIND_TIME, 5}, {CGA_KIND_BITVEC, 0}};
  // Asks is_defined alone, without reading or writing, so a failure here points at the type's
  // parameter list and not at an accessor.
  for (CASE const& c : cases) EXPECT_FALSE(store().is_defined(cell, c.kind, c.id)) << cga_kind_name(c.kind);

  // Starts as true because false is the empty value of a bool. A refused read that still stored
  // the empty value would be seen.
  bool flag = true;
  EXPECT_FALSE(store().get_bool_data(cell, CGA_BOOL_DATAIN_PROMOTED_TO_ADATASDATA, &flag));
  EXPECT_TRUE(flag) << "a refused read leaves the value alone";
  EXPECT_FALSE(store().set_bool_data(cell, CGA_BOOL_DATAIN_PROMOTED_TO_ADATASDATA, false));
  int number = 11;
  EXPECT_FALSE(store().get_int_data(cell, CGA_INT_ALE_OFFSET, &number));
  EXPECT_EQ(number, 11);
  EXPECT_FALSE(store().set_int_data(cell, CGA_INT_ALE_OFFSET, 1));
  std::string text = "kept";
  EXPECT_FALSE(store().get_string_data(cell, static_cast<CGA_STRING_DATA_ENUM>(0), &text));
  EXPECT_EQ(text, "kept");
  EXPECT_FALSE(store().set_string_data(cell, static_cast<CGA_STRING_DATA_ENUM>(0), "x"));
  EXPECT_FALSE(store().set_enum_data(cell, static_cast<CGA_ENUM_DATA_ENUM>(116), 1));
  // A negative id is answered with a refusal like any unlisted one, so callers need not check the
  // range first.
  EXPECT_FALSE(store().get_enum_data(cell, static_cast<CGA_ENUM_DATA_ENUM>(-1), &number));
  // A null atom is refused too, although the id passed would be valid for other types.
  EXPECT_FALSE(store().get_bool_data(nullptr, CGA_BOOL_DATAIN_PROMOTED_TO_ADATASDATA, &flag));

  // The counterpart to the refusals: id 115 is listed for this cell while its neighbour 116 is
  // not, so the check works on exact ids and not on a range.
  EXPECT_TRUE(store().is_defined(cell, CGA_KIND_ENUM, 115));
  EXPECT_TRUE(store().set_enum_data(cell, CGA_ENUM_EXTENDED_LUT, 9));
}

TEST(ParameterStore, VectorElementsAndTheirBounds) {
  ONE_ATOM fixture(CGA_KIND_INT_VEC);
  ASSERT_NE(fixture.atom, nullptr);
  auto const id = static_cast<CGA_INT_VEC_DATA_ENUM>(fixture.id);
  // The explicit vector type selects the overload that writes the whole value. Two elements make 0
  // and 1 the valid indexes, so both 2 and -1 below must be refused.
  ASSERT_TRUE(store().set_int_vec_data(fixture.atom, id, std::vector<int>{10, 20}));
  int element = 0;
  EXPECT_TRUE(store().get_int_vec_data(fixture.atom, id, 1, &element));
  EXPECT_EQ(element, 20);
  EXPECT_FALSE(store().get_int_vec_data(fixture.atom, id, 2, &element));
  EXPECT_FALSE(store().get_int_vec_data(fixture.atom, id, -1, &element));
}

TEST(ParameterStore, IdListsPerKindComeFromTheCatalogue) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  // The lists are returned by pointer. This assertion guards the dereference in the next line.
  ASSERT_NE(store().get_enum_data_enums(cell), nullptr);
  // The comparison is exact, in order as well as content. A catalogue change that adds, drops or
  // reorders an enum parameter of this type shows up here.
  EXPECT_EQ(*store().get_enum_data_enums(cell), (std::vector<int>{113, 115, 324, 325}));
  EXPECT_EQ(*store().get_lutmask_data_enums(cell), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(*store().get_bool_data_enums(cell), (std::vector<int>{625, 626, 631, 656}));  // the latch descriptor
  CDB_ATOM_NODE* made = store().create_cdb_atom_node(CDB_ATOM_WYVREL_RAM_ENUM);
  ASSERT_NE(made, nullptr);
  // A node made through the store belongs to no netlist, so no netlist will free it. The caller
  // has to destroy it through the factory, as done below.
  EXPECT_EQ(made->get_parent_netlist(), nullptr);
  CDB_ATOM_FACTORY::destroy_node(made);
}

TEST(ParameterStore, ValuesBelongToTheirAtom) {
  ONE_ATOM fixture(CGA_KIND_STRING);
  ASSERT_NE(fixture.atom, nullptr);
  CDB_ATOM_NODE* first = fixture.atom;
  // Uses the same type as the first atom, so the one id is valid for both.
  CDB_ATOM_NODE* second = fixture.netlist->create_node(first->get_atom_type());
  auto const id = static_cast<CGA_STRING_DATA_ENUM>(fixture.id);
  ASSERT_TRUE(store().set_string_data(first, id, "first"));
  ASSERT_TRUE(store().set_string_data(second, id, "second"));
  // Destroying the first atom releases its parameters. The second atom's string must survive that,
  // even though both were written under the same id.
  fixture.netlist->destroy_node(first);
  std::string text;
  ASSERT_TRUE(store().get_string_data(second, id, &text));
  EXPECT_EQ(text, "second");
}

TEST(ParameterStore, AWrittenEmptyValueIsToldFromANeverWrittenOne) {
  // Each pass writes a value equal to the kind's empty value: "", 0 or {}. Reading alone could not
  // tell it from an unwritten one, so is_written has to.
  for (CGA_KIND kind : {CGA_KIND_STRING, CGA_KIND_INT, CGA_KIND_INT_VEC}) {
    ONE_ATOM fixture(kind);
    ASSERT_NE(fixture.atom, nullptr);
    // Stays unwritten as the control for the is_written check below, and later supplies the atom
    // type once the first atom is gone.
    CDB_ATOM_NODE* reused = fixture.netlist->create_node(fixture.atom->get_atom_type());
    EXPECT_FALSE(store().is_written(fixture.atom, kind, fixture.id));
    // Picks the setter that matches the kind of this pass. A kind added to the loop needs a branch
    // of its own, since the last one takes everything that is neither a string nor an int.
    bool const wrote = kind == CGA_KIND_STRING ? store().set_string_data(fixture.atom, static_cast<CGA_STRING_DATA_ENUM>(fixture.id), "")
                       : kind == CGA_KIND_INT  ? store().set_int_data(fixture.atom, static_cast<CGA_INT_DATA_ENUM>(fixture.id), 0)
                                               : store().set_int_vec_data(fixture.atom, static_cast<CGA_INT_VEC_DATA_ENUM>(fixture.id), {});
    ASSERT_TRUE(wrote);
    EXPECT_TRUE(store().is_written(fixture.atom, kind, fixture.id));
    EXPECT_FALSE(store().is_written(reused, kind, fixture.id));
    // An atom made in a freed slot starts unwritten.
    fixture.netlist->destroy_node(fixture.atom);
    // Takes the type from the other atom because fixture.atom has just been destroyed and must not
    // be read.
    CDB_ATOM_NODE* fresh = fixture.netlist->create_node(reused->get_atom_type());
    EXPECT_FALSE(store().is_written(fresh, kind, fixture.id));
  }
  // A null atom counts as unwritten rather than being an error.
  EXPECT_FALSE(store().is_written(nullptr, CGA_KIND_INT, 0));
}

// An atom of the first catalogued type with `count` integer parameters, and their ids.
struct INT_PARAMS_ATOM {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = nullptr;
  std::vector<int> ids;
  // Needs a type with at least count integer parameters and takes the first count ids in list
  // order. If there is none, atom stays null and ids stays empty.
  explicit INT_PARAMS_ATOM(std::size_t count) {
    for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
      std::vector<int> const& of_type = wys_atom_type_info(type).ids_of(CGA_KIND_INT);
      if (of_type.size() < count) continue;
      atom = netlist.create_node(type);
      ids.assign(of_type.begin(), of_type.begin() + static_cast<std::ptrdiff_t>(count));
      return;
    }
  }
};

// Room made for the parameters to come keeps their run in place as each is written; a
// run grown write by write moves.
TEST(ParameterStore, ParametersWrittenIntoTheRoomReservedKeepTheirRun) {
  // Runs the same writes with and without the reservation. The two address checks expect equality
  // in the first pass and a difference in the second.
  for (bool reserved : {true, false}) {
    SCOPED_TRACE(reserved ? "reserved" : "grown");
    INT_PARAMS_ATOM fixture(4);
    ASSERT_NE(fixture.atom, nullptr) << "no catalogued type has four integer parameters";
    // The reservation takes both the number of parameters and the total of their value words, here
    // four times the words of one integer.
    if (reserved) fixture.atom->reserve_params(4, 4 * cga_kind_words(CGA_KIND_INT));
    // Taken before any write, so it shows whether the first write could use storage that was
    // already there.
    std::uint64_t const* const before = fixture.atom->param_words();
    std::uint64_t const* after_first = nullptr;
    for (std::size_t i = 0; i < fixture.ids.size(); ++i) {
      ASSERT_TRUE(store().set_int_data(fixture.atom, static_cast<CGA_INT_DATA_ENUM>(fixture.ids[i]), static_cast<int>(i) + 7));
      // Remembers the address after the first write only. The comparison after the loop then
      // covers the growth from one entry to four.
      if (i == 0) after_first = fixture.atom->param_words();
    }
    // With room reserved, the first write must leave the run where it was. Without it, the first
    // write has to create the run, so the address changes.
    EXPECT_EQ(before == after_first, reserved);
    EXPECT_EQ(fixture.atom->param_words() == after_first, reserved);
    for (std::size_t i = 0; i < fixture.ids.size(); ++i) {
      int value = 0;
      ASSERT_TRUE(store().get_int_data(fixture.atom, static_cast<CGA_INT_DATA_ENUM>(fixture.ids[i]), &value));
      // The values run 7, 8, 9, 10: all different and none of them 0, so a lost or swapped entry
      // would show.
      EXPECT_EQ(value, static_cast<int>(i) + 7);
    }
  }
}

TEST(ParameterStore, LogicCellLutMasksLiveInTheStore) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // The 64-bit mask divides into four 16-bit parts, F0 lowest to F3 highest. Here each part is
  // 0x8888, so the 32-bit adder mask made of F0 and F2 is 0x88888888.
  ASSERT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, 0x8888888888888888ull), false));
  EXPECT_EQ(cell->get_lutmask(), 0x8888888888888888ull);
  EXPECT_EQ(cell->get_adder_lutmask(true), 0x88888888u);  // F0 and F2 of the main mask
  EXPECT_EQ(cell->get_share_lutmask(), 0x8888u);           // F2
  // The 5-input carry mask is laid over two parts of the main mask: its low half 0x5a5a goes to F0
  // and its high half 0x9696 to F2. F1 and F3 keep 0x8888, which gives 0x8888969688885a5a.
  ASSERT_TRUE(cell->set_carry_lutmask(CDB_LUTMASK(5, 0x96965a5a), false));
  EXPECT_EQ(cell->get_adder_lutmask(false), 0x96965a5au);
  EXPECT_EQ(cell->get_adder_lutmask(true), 0x96965a5au);
  EXPECT_EQ(cell->get_lutmask(), 0x8888969688885a5aull);  // F1 and F3 kept
  EXPECT_EQ(cell->get_share_lutmask(), 0x9696u);
  CDB_ATOM_NODE* ff = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Asking a type without LUT masks raises an internal error instead of returning a default. The
  // test pins its text, including the type's name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(ff->get_lutmask()), "The atom type CDB_ATOM_DUSKAVEL_FF_ENUM has no LUT mask lut_mask");
}

TEST(ParameterStore, EnumValueTexts) {
  auto const id = CGA_ENUM_EXTENDED_LUT;
  std::string text;
  // The conversion works both ways for the id: 9 gives "extended_lut", and "shared_arithmetic"
  // gives 8.
  ASSERT_TRUE(cga_enum_value_to_string(id, 9, &text));
  EXPECT_EQ(text, "extended_lut");
  int value = -1;
  ASSERT_TRUE(cga_string_to_enum_value(id, "shared_arithmetic", &value));
  EXPECT_EQ(value, 8);
  EXPECT_FALSE(cga_enum_value_to_string(id, 99999, &text));
  EXPECT_FALSE(cga_string_to_enum_value(id, "no_such_value", &value));
  // The failed lookup must leave the 8 from the earlier successful one in place.
  EXPECT_EQ(value, 8);
  EXPECT_EQ(cga_enum_value_to_symbol(9).get_namespace(), ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE));
}

TEST(ParameterStore, TheStoreInUseCanBeReplaced) {
  EXPECT_EQ(cga_current_interface(), cga_atom_store());
  // Removes the store and keeps the old pointer for restoring. Until that happens store() would
  // dereference null, so only the free functions are used in between.
  CGA_INTERFACE* previous = cga_set_current_interface(nullptr);
  EXPECT_EQ(cga_current_interface(), nullptr);
  // Returns null because that was the interface in use. This step also restores the store for the
  // tests that run later in the process.
  EXPECT_EQ(cga_set_current_interface(previous), nullptr);
  EXPECT_EQ(cga_current_interface(), cga_atom_store());
}

TEST(ParameterStore, ParameterNames) {
  EXPECT_STREQ(cga_get_param_name(CGA_KIND_ENUM, 115), "extended_lut");
  EXPECT_EQ(cga_find_param_id(CGA_KIND_BOOL, "shift_series_termination_control"), 257);
  // Id 57000 is below the kind's id count of 57488 yet has no name. The answer is an empty string,
  // not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(cga_get_param_name(CGA_KIND_ENUM, 57000), "");
  // An unknown name gives -1, which cannot be mistaken for an id, as ids start at 0.
  EXPECT_EQ(cga_find_param_id(CGA_KIND_ENUM, "no_such_parameter"), -1);
  EXPECT_EQ(cga_kind_id_count(CGA_KIND_ENUM), 57488);
  EXPECT_EQ(CGA_UINT_DATA_ENUM_COUNT, 2525);
}

}  // namespace

// An atom holds only what was written: values of one- and two-word kinds written in any
// order, many of them, each read back as written, the others as their empty values.
TEST(ParameterStore, ManyValuesWrittenInAnyOrderKeepTheirOwn) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  // Both lists belong to the cell's own type, so the casts of their entries below give ids that
  // this cell defines.
  auto const& strings = wys_atom_type_info(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM).ids_of(CGA_KIND_STRING);
  auto const& masks = wys_atom_type_info(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM).ids_of(CGA_KIND_LUTMASK);
  ASSERT_GE(strings.size(), 4u);
  ASSERT_GE(masks.size(), 2u);
  auto const text = [](std::size_t i) { return "value " + std::to_string(i); };
  // The condition compares before it decrements, so the body sees size - 1 down to 1 and never 0.
  // With four strings the order is 3, 2, 1. Writing from the highest index down adds entries in
  // the reverse of the list order, and index 0 stays unwritten as the control.
  for (std::size_t i = strings.size(); i-- > 1;) {
    ASSERT_TRUE(store().set_string_data(cell, static_cast<CGA_STRING_DATA_ENUM>(strings[i]), text(i)));
    // For the low indexes a mask is written straight after each string, so entries of the two
    // kinds arrive interleaved.
    if (i < masks.size()) {
      ASSERT_TRUE(store().set_lutmask_data(cell, static_cast<CGA_LUTMASK_DATA_ENUM>(masks[i]), CDB_LUTMASK(6, i)));
    }
  }
  for (std::size_t i = 0; i < strings.size(); ++i) {
    // Starts as "?", so the empty result expected for index 0 must come from the read.
    std::string value = "?";
    auto const id = static_cast<CGA_STRING_DATA_ENUM>(strings[i]);
    ASSERT_TRUE(store().get_string_data(cell, id, &value));
    EXPECT_EQ(value, i == 0 ? "" : text(i));
    EXPECT_EQ(store().is_written(cell, CGA_KIND_STRING, strings[i]), i != 0);
  }
  for (std::size_t i = 0; i < masks.size(); ++i) {
    CDB_LUTMASK mask;
    ASSERT_TRUE(store().get_lutmask_data(cell, static_cast<CGA_LUTMASK_DATA_ENUM>(masks[i]), &mask));
    EXPECT_EQ(mask.get_value(), i == 0 ? 0 : i);
    // The input count is checked only where a 6-input mask was written. For index 0 only the value
    // 0 is expected.
    if (i != 0) {
      EXPECT_EQ(mask.get_num_inputs(), 6u);
    }
  }
}

// Block RAMs holding the same depth, and with `both` the same address width too, each
// given to share_params once written. Each test takes depths of its own: the runs a
// thread shared stay noted from one test to the next.
struct SHARING_RAMS {
  static constexpr auto DEPTH = CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH;
  static constexpr auto WIDTH = CGA_UINT_PORT_A_ADDRESS_WIDTH;
  static constexpr auto RAM_WIDTH = CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH;
  CDB_ATOM_NETLIST netlist;
  std::vector<CDB_ATOM_NODE*> rams;
  SHARING_RAMS(std::size_t count, unsigned depth, bool both) {
    for (std::size_t i = 0; i < count; ++i) {
      CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
      // Uses EXPECT because the ASSERT macros return from the function, which GoogleTest does not
      // support in constructors.
      EXPECT_TRUE(store().set_uint_data(ram, DEPTH, depth));
      if (both) {
        EXPECT_TRUE(store().set_uint_data(ram, WIDTH, 8));
      }
      // Called after the last write for the atom, so the run offered for sharing already holds all
      // its values.
      ram->share_params();
      rams.push_back(ram);
    }
  }
  // Reads an unwritten parameter as 0, so a caller that must tell 0 from unwritten also asks
  // is_written. EXPECT is used because ASSERT needs a function that returns void.
  static unsigned read(CDB_ATOM_NODE const* ram, CGA_UINT_DATA_ENUM id) {
    unsigned value = 0;
    EXPECT_TRUE(store().get_uint_data(ram, id, &value));
    return value;
  }
};

// Entries seen once are only noted; from the second atom on, the atoms hold one run, and
// each reads what it was given. A run of one entry is shared as it is written, a longer
// one by share_params.
TEST(ParameterStore, AtomsHoldingTheSameValuesShareOneRun) {
  unsigned depth = 0x5eed00;
  for (bool both : {false, true}) {
    SCOPED_TRACE(both ? "two values" : "one value");
    // The increment gives each pass its own depth, 0x5eed01 and then 0x5eed02. Runs noted in the
    // first pass therefore cannot match those of the second.
    SHARING_RAMS fixture(4, ++depth, both);
    auto const& rams = fixture.rams;
    // The first atom keeps its own run, since its values had been seen only once when it was
    // written. The second atom starts the shared run, which the third and fourth then join.
    EXPECT_NE(rams[0]->param_words(), rams[1]->param_words());
    EXPECT_EQ(rams[1]->param_words(), rams[2]->param_words());
    EXPECT_EQ(rams[1]->param_words(), rams[3]->param_words());
    for (CDB_ATOM_NODE const* ram : rams) {
      EXPECT_EQ(SHARING_RAMS::read(ram, SHARING_RAMS::DEPTH), depth);
      // Without the second value the width was never written and reads as the empty 0. Sharing
      // must not make a parameter appear that the atom was not given.
      EXPECT_EQ(SHARING_RAMS::read(ram, SHARING_RAMS::WIDTH), both ? 8u : 0u);
      EXPECT_EQ(store().is_written(ram, CGA_KIND_UINT, SHARING_RAMS::WIDTH), both);
      EXPECT_FALSE(store().is_written(ram, CGA_KIND_UINT, SHARING_RAMS::RAM_WIDTH));
    }
  }
}

// A write to an atom that shares its run, to a parameter it holds or a new one, shows on
// that atom alone; the others keep the run.
TEST(ParameterStore, AWriteToASharedRunIsTheWritingAtomsOwn) {
  struct CASE {
    char const* name;
    CGA_UINT_DATA_ENUM id;
  };
  unsigned depth = 0x5eed10;
  // The two cases reach the shared run differently: DEPTH is already in it and changes in place,
  // whereas RAM_WIDTH is not and makes the run longer.
  for (CASE const& c : {CASE{"rewritten", SHARING_RAMS::DEPTH}, CASE{"added", SHARING_RAMS::RAM_WIDTH}}) {
    SCOPED_TRACE(c.name);
    // Three atoms are the fewest that help here: the first only gets noted, and the second and
    // third share the run that the write below must split.
    SHARING_RAMS fixture(3, ++depth, true);
    auto const& rams = fixture.rams;
    ASSERT_TRUE(store().set_uint_data(rams[1], c.id, 77));
    // The writer must have moved to a run of its own. The reads that follow check that it took its
    // other values along and that the third atom saw no change.
    EXPECT_NE(rams[1]->param_words(), rams[2]->param_words());
    EXPECT_EQ(SHARING_RAMS::read(rams[1], c.id), 77u);
    EXPECT_EQ(SHARING_RAMS::read(rams[1], SHARING_RAMS::WIDTH), 8u);
    EXPECT_EQ(SHARING_RAMS::read(rams[2], SHARING_RAMS::DEPTH), depth);
    EXPECT_EQ(SHARING_RAMS::read(rams[2], SHARING_RAMS::RAM_WIDTH), 0u);
    // In the rewritten case DEPTH itself is now 77, so the old depth can be expected on the
    // writing atom only when another parameter was added.
    if (c.id == SHARING_RAMS::RAM_WIDTH) {
      EXPECT_EQ(SHARING_RAMS::read(rams[1], SHARING_RAMS::DEPTH), depth);
    }
  }
}

// Destroyed holders leave the run to the others.
TEST(ParameterStore, ASharedRunOutlivesItsDestroyedHolders) {
  // Of the four atoms, the last three share one run and the first has its own. Destroying the
  // second and fourth leaves the third as the only holder.
  SHARING_RAMS fixture(4, 0x5eed20, true);
  auto& rams = fixture.rams;
  fixture.netlist.destroy_node(rams[1]);
  fixture.netlist.destroy_node(rams[3]);
  EXPECT_EQ(SHARING_RAMS::read(rams[2], SHARING_RAMS::DEPTH), 0x5eed20u);
  // Created while storage from the destroyed atoms may be reused. It must still start without any
  // of their values.
  CDB_ATOM_NODE* fresh = fixture.netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  EXPECT_FALSE(store().is_written(fresh, CGA_KIND_UINT, SHARING_RAMS::DEPTH));
  // Takes away the last holder of the shared run. The first atom has the same values in a separate
  // run and must still read them.
  fixture.netlist.destroy_node(rams[2]);
  EXPECT_EQ(SHARING_RAMS::read(rams[0], SHARING_RAMS::DEPTH), 0x5eed20u);
}

// A run holding a value outside its words (a string) stays the atom's own.
TEST(ParameterStore, RunsHoldingValuesOutsideTheirWordsAreNotShared) {
  CDB_ATOM_NETLIST netlist;
  std::vector<CDB_ATOM_NODE*> made;
  // Three atoms, because sharing would begin with the second: if string runs were shared, the
  // second and third would show the same address.
  for (int i = 0; i < 3; ++i) {
    CDB_ATOM_NODE* lutram = netlist.create_node(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
    ASSERT_TRUE(store().set_string_data(lutram, CGA_STRING_INIT_FILE, "shared.mif"));
    lutram->share_params();
    made.push_back(lutram);
  }
  EXPECT_NE(made[1]->param_words(), made[2]->param_words());
  std::string text;
  // Changing the second atom's string must leave the third's alone, which holds because each atom
  // keeps its own run.
  ASSERT_TRUE(store().set_string_data(made[1], CGA_STRING_INIT_FILE, "own.mif"));
  ASSERT_TRUE(store().get_string_data(made[2], CGA_STRING_INIT_FILE, &text));
  EXPECT_EQ(text, "shared.mif");
}

namespace {

// Two fresh atoms of a type with a parameter of the kind: one written through the store's
// setter, one by the parameter's entry in its type's list.
struct WRITTEN_BOTH_WAYS {
  // Each fixture has its own netlist, but both search the catalogue in the same way. They end up
  // with the same type and id, so their words can be compared directly.
  ONE_ATOM by_setter, by_entry;
  // Points into the type's parameter list and is not owned. It stays null when no atom could be
  // made, so checking it covers that case too.
  CGA_PARAM_DEF const* def = nullptr;
  explicit WRITTEN_BOTH_WAYS(CGA_KIND kind) : by_setter(kind), by_entry(kind) {
    if (by_entry.atom) def = by_entry.atom->get_type_info().find_param(kind, by_entry.id);
  }
  // The key and value words each holds for the parameter.
  void expect_same_words() const {
    // The lookup gives a pointer to the value words, or null if the atom does not hold the
    // parameter. The key word lies directly before the value, hence the index -1 below.
    std::uint64_t const* set = by_setter.atom->find_param_value_words(*def);
    std::uint64_t const* written = by_entry.atom->find_param_value_words(*def);
    ASSERT_TRUE(set && written);
    EXPECT_EQ(set[-1], written[-1]);
    // Compares the first value word only, so this check suits kinds whose whole value lies in that
    // word. A kind whose word refers to storage elsewhere needs a comparison by reading back.
    EXPECT_EQ(set[0], written[0]);
  }
};

template <class T, class ID>
void write_both_ways(CGA_KIND kind, bool (CGA_INTERFACE::*set)(CDB_ATOM_NODE*, ID, T const&), T const& value) {
  SCOPED_TRACE(cga_kind_name(kind));
  WRITTEN_BOTH_WAYS fixture(kind);
  // Covers both a missing atom and a missing entry, since def is set only when both are there. The
  // writes below dereference it.
  ASSERT_NE(fixture.def, nullptr);
  ASSERT_TRUE((store().*set)(fixture.by_setter.atom, static_cast<ID>(fixture.by_setter.id), value));
  ASSERT_TRUE(fixture.by_entry.atom->write_param(*fixture.def, value));
  fixture.expect_same_words();
}

}  // namespace

// A parameter written by its entry holds the words its kind's setter gives it: the value
// word and the key's second part (a LUT mask's input count).
TEST(ParameterStore, AParameterWrittenByItsEntryHoldsTheSettersWords) {
  write_both_ways<bool>(CGA_KIND_BOOL, &CGA_INTERFACE::set_bool_data, true);
  // A negative number shows how the 32-bit value is widened to the 64-bit word. Both ways must
  // fill the upper half alike for the words to match.
  write_both_ways<int>(CGA_KIND_INT, &CGA_INTERFACE::set_int_data, -5);
  write_both_ways<unsigned>(CGA_KIND_UINT, &CGA_INTERFACE::set_uint_data, 0xfffffff0u);
  write_both_ways<unsigned>(CGA_KIND_HDBID, &CGA_INTERFACE::set_hdbid_data, 42u);
  // Sets the highest and the lowest bit, so the loss of either half of the word would be seen.
  write_both_ways<std::uint64_t>(CGA_KIND_QWORD, &CGA_INTERFACE::set_qword_data, 0x8000000000000001ull);
  // The 4-input mask has 16 bits. Its input count sits in the key, so the comparison of key words
  // matters here and not just that of the values.
  write_both_ways<CDB_LUTMASK>(CGA_KIND_LUTMASK, &CGA_INTERFACE::set_lutmask_data, CDB_LUTMASK(4, 0x6996));
  WRITTEN_BOTH_WAYS enums(CGA_KIND_ENUM);
  ASSERT_NE(enums.def, nullptr);
  // A negative enum value has to be widened alike by the setter and by the entry write, as for
  // integers.
  ASSERT_TRUE(store().set_enum_data(enums.by_setter.atom, static_cast<CGA_ENUM_DATA_ENUM>(enums.by_setter.id), -3));
  ASSERT_TRUE(enums.by_entry.atom->write_param(*enums.def, -3));
  enums.expect_same_words();
}

// A string is held as its setter holds it, and a second write by entry replaces the first.
TEST(ParameterStore, AStringWrittenByItsEntryReadsBack) {
  ONE_ATOM fixture(CGA_KIND_STRING);
  ASSERT_NE(fixture.atom, nullptr);
  // The lookup can be dereferenced directly because the fixture took its id from this same type's
  // list.
  CGA_PARAM_DEF const& def = *fixture.atom->get_type_info().find_param(CGA_KIND_STRING, fixture.id);
  std::string text;
  // The second pass writes over the string of the first, so it fails if the old text is kept.
  for (char const* value : {"first.mif", "second.mif"}) {
    ASSERT_TRUE(fixture.atom->write_param(def, std::string(value)));
    ASSERT_TRUE(store().get_string_data(fixture.atom, static_cast<CGA_STRING_DATA_ENUM>(fixture.id), &text));
    EXPECT_EQ(text, value);
  }
}

// An entry of another type's list is refused, leaving the atom without parameters.
TEST(ParameterStore, AnEntryOfAnotherTypeIsRefused) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CGA_PARAM_DEF const& ram_param = ram->get_type_info().params.front();
  // The entry comes from the RAM's list, so the cell must recognise it as foreign rather than
  // store the value under it.
  EXPECT_FALSE(cell->write_param(ram_param, std::uint64_t{1}));
  // A null run shows that the refusal came before any storage was set up for the cell.
  EXPECT_EQ(cell->param_words(), nullptr);
}

// Atoms of one setting written by entry share a run from the second on, as the setter's.
TEST(ParameterStore, AtomsWrittenByEntryShareOneRun) {
  CDB_ATOM_NETLIST netlist;
  std::vector<CDB_ATOM_NODE*> rams;
  for (int i = 0; i < 3; ++i) {
    CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
    CGA_PARAM_DEF const& depth = *ram->get_type_info().find_param(CGA_KIND_UINT, SHARING_RAMS::DEPTH);
    // No share_params call follows. The run has one entry, and such a run is shared at the moment
    // it is written.
    ASSERT_TRUE(ram->write_param(depth, 0x5eed30u));
    rams.push_back(ram);
  }
  // The first atom's run was only noted, so it stays separate. The second and third hold one
  // address, and the reads below confirm that all three give the same depth.
  EXPECT_NE(rams[0]->param_words(), rams[1]->param_words());
  EXPECT_EQ(rams[1]->param_words(), rams[2]->param_words());
  for (CDB_ATOM_NODE const* ram : rams) EXPECT_EQ(SHARING_RAMS::read(ram, SHARING_RAMS::DEPTH), 0x5eed30u);
}
