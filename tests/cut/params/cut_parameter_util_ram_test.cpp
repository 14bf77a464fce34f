// Atom parameter listing: the RAM blocks of the Duskavel, Wyvrel, Kestramo and Freyamo
// families, listed through the dispatch from chosen mode flags and store values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg/cfg.h"
#include "cfg_test_value.h"
#include "cga/cga_astr.h"
#include "cut_debug_output.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_util_sys.h"
#include "delegating_store.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "wys/wys_info.h"
#include "wys/wys_words.h"

namespace {

bool contains(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

using PARAM = CUT_ATOM_PARAMETER;
using FLAGS = std::vector<unsigned>;

// Turns the flag numbers of a case into a port's flag set. The tests write the numbers directly;
// an empty list sets no flag.
CUT_RAM_MODE mode_of(FLAGS const& flags) {
  CUT_RAM_MODE mode;
  for (unsigned flag : flags) mode.set(static_cast<CDB_RAM_FLAG_ENUM>(flag));
  return mode;
}

// The installed store: the platform's own, except that it answers the ports' flag sets
// from the test, refuses the chosen ids, and keeps every read the platform's store
// refused (a parameter the atom's type lacks).
class RAM_STORE : public DELEGATING_STORE {
 public:
  // Installs the store on construction and remembers the interface it replaced, so a test needs no
  // call of its own to have its reads answered here.
  RAM_STORE() : m_previous(cga_set_current_interface(this)) {}
  // Puts the earlier interface back, so no read can reach this object once it is gone. Nested
  // stores would have to be destroyed in the reverse order of their construction.
  ~RAM_STORE() override { cga_set_current_interface(m_previous); }
  // A copy would carry the same m_previous without having installed itself, and its destructor
  // would take the original out of use early.
  RAM_STORE(RAM_STORE const&) = delete;
  RAM_STORE& operator=(RAM_STORE const&) = delete;

  // These answer for whatever atom is asked about, not for one atom. ram() overwrites both, so an
  // atom must be listed before the next one is created, or it is listed with the other's flags.
  CUT_RAM_MODE port_a, port_b;
  // Keyed by kind and id together, because each kind has its own enumeration and the same number
  // can occur in several of them.
  std::set<std::pair<CGA_KIND, int>> refused;
  // Mutable because the reads that fill it are const overrides.
  mutable std::set<std::pair<CGA_KIND, int>> lacking;

// Defines one override for each kind of data. The using declaration keeps the base's other
// overloads of the name visible, which the override would otherwise hide. The read is handed on as
// a lambda, so a refused id never reaches the platform's store and *value keeps what the caller
// had in it.
#define X(name, enumeration, type)                                                                                     \
  using DELEGATING_STORE::get_##name##_data;                                                                           \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, type* value) const override {                      \
    return answer(CGA_KIND_OF<enumeration>, id, [&] { return DELEGATING_STORE::get_##name##_data(atom, id, value); }); \
  }
  // This line, for example, yields get_bool_data for CGA_BOOL_DATA_ENUM ids. Flag data is written
  // out below instead, since two of its ids are answered from the test.
  X(bool, CGA_BOOL_DATA_ENUM, bool)
  X(uint, CGA_UINT_DATA_ENUM, unsigned)
  X(string, CGA_STRING_DATA_ENUM, std::string)
  X(enum, CGA_ENUM_DATA_ENUM, KTL_ENUM_BASE)
  X(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR)
  X(hdbid, CGA_HDBID_DATA_ENUM, unsigned)
#undef X

  bool get_flag_data(CDB_ATOM_NODE const* atom, CGA_FLAG_DATA_ENUM id, KTL_BOOL_VECTOR* value) const override {
    // The two port flag sets are answered before answer() is asked, so they can be neither refused
    // nor noted as lacking.
    if (id == CGA_FLAG_PORT_A_RAM_FLAGS || id == CGA_FLAG_PORT_B_RAM_FLAGS) {
      *value = id == CGA_FLAG_PORT_A_RAM_FLAGS ? port_a : port_b;
      return true;
    }
    return answer(CGA_KIND_FLAG, id, [&] { return DELEGATING_STORE::get_flag_data(atom, id, value); });
  }

 private:
  // The order matters: an id the test refuses returns before the delegate runs and is not noted,
  // so `lacking` holds only what the platform's store itself refused.
  bool answer(CGA_KIND kind, int id, std::function<bool()> const& delegate) const {
    if (refused.count({kind, id})) return false;
    if (delegate()) return true;
    lacking.insert({kind, id});
    return false;
  }

  // Declared last, so the flag sets and id sets are already constructed when its initializer
  // installs the store.
  CGA_INTERFACE* m_previous;
};

// The text starts empty and the call's result is not looked at, so a value without a user text
// answers "". ARefusedUntestedEnumerationListsValueZerosText relies on that.
std::string user_text(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  astr_get_enum_data_user_string(id, value, &text);
  return text;
}

// Looks the name up by the atom's own wysiwyg type, so a test can ask for a record by parameter
// type where no name constant is used. The name has to come from an atom of the family being
// listed.
char const* type_name(CDB_ATOM_NODE const* atom, WYS_PARAM_TYPE type) {
  return WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(), type, 1);
}

// The type decides which atom ram() creates and so which family's list the dispatch gives; the
// name only appears in failure messages.
struct FAMILY {
  char const* name;
  CDB_ATOM_TYPE type;
};
FAMILY const DUSKAVEL{"Duskavel", CDB_ATOM_DUSKAVEL_RAM_ENUM};
FAMILY const WYVREL{"Wyvrel", CDB_ATOM_WYVREL_RAM_ENUM};
FAMILY const KESTRAMO{"Kestramo", CDB_ATOM_KESTRAMO_RAM_ENUM};
FAMILY const FREYAMO{"Freyamo", CDB_ATOM_FREYAMO_RAM_ENUM};
FAMILY const FAMILIES[] = {DUSKAVEL, WYVREL, KESTRAMO, FREYAMO};

// The order of the members carries the lifetimes: the context outlives the lister that points to
// it, the namespace outlives the netlist it is set on, and the store, built after these, is
// uninstalled before they go.
struct CutParameterUtilRamTest : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL lister{&context};
  HDB_NAMESPACE design{"rev"};
  NETLIST_BUILDER builder;
  RAM_STORE store;
  std::vector<PARAM> records;

  CutParameterUtilRamTest() { builder.top()->set_namespace(&design); }

  // A medium RAM block of the family, also placed on a medium block, with the ports' flags.
  CDB_ATOM_NODE* ram(FAMILY const& family, FLAGS const& a, FLAGS const& b = {}) {
    // Block type and target block type are two separate settings, and a listing shows one or the
    // other depending on extended output. Both start as medium; a test that needs another type
    // sets it after this call.
    CDB_ATOM_NODE* atom = builder.top()->create_node(family.type);
    store.port_a = mode_of(a);
    store.port_b = mode_of(b);
    CUT_RAM_UTIL::set_block_type(atom, CDB_RAM_BLOCK_TYPE_MEDIUM);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand
    // in a function that returns the atom.
    EXPECT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM));
    return atom;
  }

  // Lists the atom into `records`; answers the internal error ("" if none).
  std::string list(CDB_ATOM_NODE* atom, bool extended_output = false) {
    // Cleared here and not afterwards, so when an internal error stops the listing the records
    // written before it stay for the test to look at.
    records.clear();
    return INTERNAL_ERROR_TEXT(lister.get_parameter_list(atom, &records, false, extended_output));
  }

  // Returns a copy, so the names stay usable after the next listing has replaced `records`.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (PARAM const& record : records) all.push_back(record.get_name());
    return all;
  }
  bool has(std::string const& name) const {
    return std::any_of(records.begin(), records.end(), [&](PARAM const& r) { return r.get_name() == name; });
  }
  // The value of the first record of the name as text, or "(none)".
  std::string value_of(std::string const& name) const {
    // Integers are turned into decimal text so that all kinds compare as strings. Later records of
    // the same name are not seen here; values_of is for checks where a repeated record matters.
    for (PARAM const& record : records) {
      if (record.get_name() != name) continue;
      return record.get_type() == PARAM::INTEGER ? std::to_string(record.get_int_value()) : record.get_string_value();
    }
    return "(none)";
  }
  // The values of every record of the name, in order.
  std::vector<std::string> values_of(std::string const& name) const {
    std::vector<std::string> values;
    for (PARAM const& record : records)
      if (record.get_name() == name)
        values.push_back(record.get_type() == PARAM::INTEGER ? std::to_string(record.get_int_value())
                                                             : record.get_string_value());
    return values;
  }
};

// Several flags can be set at once, and the order of a family's tests then decides the word. The
// cases combine flags to show that order, and set single flags to show which tests a family has at
// all.
TEST_F(CutParameterUtilRamTest, TheOperationModeIsTheFirstOfTheFamilysTestsThatHolds) {
  struct CASE {
    FAMILY family;
    FLAGS a, b;
    std::string mode;  // the listed word; none when no test holds
    bool two_port;
  };
  std::string const none = "(none)";
  // Flag 4 alone gives a mode in Freyamo and Duskavel but none in Wyvrel and Kestramo. With 3, 30
  // and 31 together Wyvrel takes the dual-port word, so 3 is tested first; Kestramo's 30 and 31
  // give the bidirectional word, so 30 comes before 31. Flag 31 alone is a quad port in Wyvrel and
  // no mode in Duskavel or Freyamo. Freyamo tests 4 before 3.
  CASE const cases[] = {
      {WYVREL, {4}, {}, none, false},
      {KESTRAMO, {4}, {}, none, false},
      {FREYAMO, {4}, {}, WYS_DV_EC_MODE_VALUE_SINGLE_PORT, false},
      {DUSKAVEL, {4}, {}, WYS_DV_EC_MODE_VALUE_SINGLE_PORT, false},
      {DUSKAVEL, {}, {4}, WYS_DV_EC_MODE_VALUE_SINGLE_PORT, false},
      {FREYAMO, {4, 3}, {}, WYS_DV_EC_MODE_VALUE_SINGLE_PORT, false},
      {FREYAMO, {}, {1}, WYS_DV_EC_MODE_VALUE_ROM, false},
      {WYVREL, {}, {1}, WYS_DV_EC_MODE_VALUE_ROM, false},
      {WYVREL, {3, 30, 31}, {80}, WYS_DV_EC_MODE_VALUE_DUAL_PORT, true},
      {KESTRAMO, {30, 31}, {}, WYS_MIREL_EC_MODE_VALUE_BIDIR_DUAL_PORT, true},
      {WYVREL, {31}, {}, WYS_MIREL_EC_MODE_VALUE_QUAD_PORT, true},
      {DUSKAVEL, {31}, {}, none, false},
      {FREYAMO, {31}, {}, none, false},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = ram(c.family, c.a, c.b);
    std::string error;
    // The warning goes to standard output while the error comes back as text, so the listing runs
    // inside the capture and hands its error out through the variable.
    std::string const posted = stdout_of([&] { error = list(atom); });
    std::string const what = std::string(c.family.name) + " " + c.mode;
    EXPECT_EQ(error, "") << what;
    EXPECT_EQ(value_of(WYS_DV_OPERATION_MODE), c.mode) << what;
    // A block without a mode is listed as a one-port block, and says so.
    EXPECT_EQ(names().front() == WYS_DV_OPERATION_MODE, c.mode != none) << what;
    EXPECT_EQ(contains(posted, "has no operation mode its family knows"), c.mode == none) << what << posted;
    // Port B's logical depth and the feed-through mode stand for the whole two-port part: both are
    // listed for a two-port mode and neither otherwise, including when no mode was found.
    EXPECT_EQ(has(WYS_ZEM_EC_PORT_B_LOGICAL_RAM_DEPTH), c.two_port) << what;
    EXPECT_EQ(has(WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE), c.two_port) << what;
  }
}

// A small or large block, which no family listed here has (a design file may hold
// it), is listed on without a block type, with a warning naming the RAM; a type outside
// the enumeration stops the listing after the mode.
TEST_F(CutParameterUtilRamTest, SmallAndLargeBlocksAreListedWithoutABlockTypeAndOtherTypesStop) {
  // An empty error means that the listing has to run to its end; a text is the internal error that
  // has to stop it.
  struct CASE {
    FAMILY family;
    CDB_RAM_BLOCK_TYPE_ENUM type;
    std::string error;
  };
  CASE const cases[] = {
      {WYVREL, CDB_RAM_BLOCK_TYPE_SMALL, ""},   {DUSKAVEL, CDB_RAM_BLOCK_TYPE_SMALL, ""},
      {KESTRAMO, CDB_RAM_BLOCK_TYPE_SMALL, ""}, {FREYAMO, CDB_RAM_BLOCK_TYPE_SMALL, ""},
      {FREYAMO, CDB_RAM_BLOCK_TYPE_LARGE, ""},  {DUSKAVEL, CDB_RAM_BLOCK_TYPE_LARGE, ""},
      {WYVREL, static_cast<CDB_RAM_BLOCK_TYPE_ENUM>(5), "Unknown ram block type."},
  };
  for (CASE const& c : cases) {
    std::string const what = std::string(c.family.name) + " " + std::to_string(c.type);
    CDB_ATOM_NODE* atom = ram(c.family, {1});
    // Set after ram(), which makes the block medium. The target type stays medium, but a listing
    // without extended output does not show it.
    CUT_RAM_UTIL::set_block_type(atom, c.type);
    std::string error;
    std::string const posted = stdout_of([&] { error = list(atom); });
    EXPECT_EQ(error, c.error) << what;
    // Flag 1 gives each of these blocks a mode, so the operation mode is the first record. It is
    // written before the block type is looked at, and is therefore present even when the type
    // stops the listing.
    EXPECT_EQ(records.front().get_name(), WYS_DV_OPERATION_MODE) << what;
    EXPECT_FALSE(has(WYS_ZEM_EC_RAM_BLOCK_TYPE)) << what;
    bool const listed = c.error.empty();
    // A stopped listing holds the mode alone, so more than one record means that it went on past
    // the block type.
    EXPECT_EQ(records.size() > 1, listed) << what;
    EXPECT_EQ(contains(posted, "has a block type its family has no blocks of: its parameters are listed without one"),
              listed)
        << what << posted;
  }
}

TEST_F(CutParameterUtilRamTest, ExtendedOutputListsTheTargetBlockTypeAndOtherwiseTheBlockType) {
  for (FAMILY const& family : FAMILIES) {
    CDB_ATOM_NODE* atom = ram(family, {1});
    // The target becomes AUTO while the block type stays medium from ram(). With equal values the
    // test could not tell which of the two a listing had read.
    ASSERT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_AUTO));
    ASSERT_EQ(list(atom, true), "");
    EXPECT_EQ(value_of(WYS_ZEM_EC_RAM_BLOCK_TYPE), WYS_ZEM_EC_RAM_BLOCK_AUTO) << family.name;
    ASSERT_EQ(list(atom, false), "");
    // The same medium type has a word of its own in Duskavel; the other three families share
    // Wyvrel's.
    char const* const medium = family.type == CDB_ATOM_DUSKAVEL_RAM_ENUM ? WYS_DUSKAVEL_RAM_BLOCK : WYS_WYVREL_RAM_BLOCK;
    EXPECT_EQ(value_of(WYS_ZEM_EC_RAM_BLOCK_TYPE), medium) << family.name;
  }
}

// Each case sets the utility's mode to something other than what the flags say, or the flags to
// something other than the utility's mode, so the listed word shows which source was used.
TEST_F(CutParameterUtilRamTest, FeedThroughOfDualPortsByPortBFlagsOfOthersByTheUtility) {
  struct CASE {
    char const* what;
    FAMILY family;
    FLAGS a, b;
    CDB_RAM_FEED_THROUGH_MODE_ENUM utility;
    std::string expected;  // the word; none when the flags name none
  };
  std::string const unknown = "(none)";
  // For a dual port, port B's flags decide: 80 with 77 gives the old-data word, so 80 is tested
  // before 77, and 79 wins over 78. A bidirectional Wyvrel block with flag 80 and the utility at
  // DONT_CARE lists don't care, so the flag is not used. Duskavel goes by the flags for
  // bidirectional blocks too: 79 gives don't care although the utility says old data, and 77 names
  // no mode.
  CASE const cases[] = {
      {"dual 80 77", WYVREL, {3}, {80, 77}, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, WYS_ZEM_EC_MIXED_PORT_FEED_OLD},
      {"dual 79", WYVREL, {3}, {79, 78}, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE},
      {"dual 77", WYVREL, {3}, {77}, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, WYS_WYVREL_EC_MIXED_PORT_FEED_NEW_A_OLD_B},
      {"dual 78", FREYAMO, {3}, {78}, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, WYS_WYVREL_EC_MIXED_PORT_FEED_NEW_A_OLD_B},
      {"dual none", WYVREL, {3}, {}, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, unknown},
      {"bidir 2", WYVREL, {30}, {80}, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE},
      {"bidir 1", WYVREL, {30}, {80}, CDB_RAM_FEED_THROUGH_MODE_NEW_DATA, unknown},
      {"quad 0", KESTRAMO, {31}, {}, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, WYS_ZEM_EC_MIXED_PORT_FEED_OLD},
      {"bidir 4", FREYAMO, {30}, {}, CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B, WYS_WYVREL_EC_MIXED_PORT_FEED_NEW_A_OLD_B},
      {"Duskavel bidir 77", DUSKAVEL, {30}, {77}, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, unknown},
      {"Duskavel bidir 79", DUSKAVEL, {30}, {79}, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA,
       WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE},
      {"Duskavel dual 80", DUSKAVEL, {3}, {80, 79}, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE,
       WYS_ZEM_EC_MIXED_PORT_FEED_OLD},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = ram(c.family, c.a, c.b);
    CUT_RAM_UTIL::set_mixed_port_feed_through_mode(atom, c.utility);
    std::string error;
    std::string const posted = stdout_of([&] { error = list(atom); });
    EXPECT_EQ(error, "") << c.what;
    EXPECT_EQ(value_of(WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE), c.expected) << c.what;
    // A mode without a word is no error: the record is left out, a warning is posted and the
    // listing goes on, which is why the error is expected to be empty in each case.
    EXPECT_EQ(contains(posted, "has no mixed-port feed-through mode its family knows"), c.expected == unknown)
        << c.what << posted;
  }
}

TEST_F(CutParameterUtilRamTest, TheFileLayoutIsTheContentViewsPortAndAnyOtherViewStops) {
  // The internal error's text is the condition that failed. Port A has been ruled out by then, so
  // the view must be port B, and anything else stops the listing.
  std::string const other = "CUT_RAM_UTIL::get_content_view(atom) == CDB_RAM_PORT_B";
  for (FAMILY const& family : FAMILIES) {
    // Flag 2 on port A is what brings in the file records. The Wyvrel block at the end of the test
    // has flag 1 only and lists neither the file nor its layout.
    CDB_ATOM_NODE* atom = ram(family, {1, 2});
    ASSERT_TRUE(cga_atom_store()->set_string_data(atom, CGA_STRING_INIT_FILE, "content.mif"));
    struct CASE {
      unsigned view;
      std::string expected;
    };
    for (CASE const& c : {CASE{0, WYS_ZEM_EC_FILE_LAYOUT_PORT_A}, CASE{1, WYS_ZEM_EC_FILE_LAYOUT_PORT_B},
                          CASE{2, other}}) {
      CUT_RAM_UTIL::set_content_view(atom, static_cast<CDB_RAM_PORT_ENUM>(c.view));
      std::string const error = list(atom);
      // The file name is written before the layout, so it is there even for view 2, where the
      // layout stops the listing.
      EXPECT_EQ(value_of(WYS_DV_EC_FILE), "content.mif") << family.name;
      // One expectation covers both outcomes: without an error the layout word is compared,
      // otherwise the error text, so for view 2 the expected text is the failed condition.
      EXPECT_EQ(error.empty() ? value_of(WYS_ZEM_EC_FILE_LAYOUT) : error, c.expected) << family.name << c.view;
    }
  }
  CDB_ATOM_NODE* refused = ram(KESTRAMO, {1, 2});
  // A refused layout read ends in the same error as an unknown view: it must not pass for port A.
  // The refusal is lifted again before the last listing.
  store.refused.insert({CGA_KIND_ENUM, CGA_ENUM_INIT_FILE_LAYOUT});
  EXPECT_EQ(list(refused), other);
  store.refused.clear();
  ASSERT_EQ(list(ram(WYVREL, {1})), "");
  EXPECT_FALSE(has(WYS_DV_EC_FILE));
  EXPECT_FALSE(has(WYS_ZEM_EC_FILE_LAYOUT));
}

TEST_F(CutParameterUtilRamTest, AByteEnableListsItsWidthAndTheBytesSizeOnlyWhenItHasAWidth) {
  struct CASE {
    unsigned data_width, mask_width;
    std::vector<std::string> width, size;
  };
  // The byte size is the data width divided by the mask width, rounded down: 36 / 4 gives 9 and 10
  // / 4 gives 2. With a mask width of 0 neither record is listed, and nothing is divided by 0.
  CASE const cases[] = {{36, 4, {"4"}, {"9"}}, {10, 4, {"4"}, {"2"}}, {10, 0, {}, {}}};
  for (FAMILY const& family : FAMILIES) {
    for (CASE const& c : cases) {
      CDB_ATOM_NODE* atom = ram(family, {1});
      CUT_RAM_UTIL::set_data_width(atom, CDB_RAM_PORT_A, c.data_width);
      CUT_RAM_UTIL::set_byte_enable_mask_width(atom, CDB_RAM_PORT_A, c.mask_width);
      ASSERT_EQ(list(atom), "");
      // values_of compares all records of the name, so a width listed twice fails here, and an
      // empty list means no record at all.
      EXPECT_EQ(values_of(WYS_ZEM_EC_PORT_A_BYTEENA_WIDTH), c.width) << family.name << c.data_width;
      EXPECT_EQ(values_of(WYS_ZEM_EC_PORT_A_BYTE_SIZE), c.size) << family.name << c.data_width;
    }
  }
}

// A one-port block has no port B widths of its own, so extended output fills port B's records from
// port A. The three numbers 7, 3 and 16 differ so that each listed value shows where it came from.
TEST_F(CutParameterUtilRamTest, AOnePortBlockWithExtendedOutputGivesPortBPortAsWidths) {
  CDB_ATOM_NODE* atom = ram(WYVREL, {1});
  CUT_RAM_UTIL::set_address_width(atom, CDB_RAM_PORT_A, 7);
  CUT_RAM_UTIL::set_address2_width(atom, CDB_RAM_PORT_A, 3);
  CUT_RAM_UTIL::set_data_width(atom, CDB_RAM_PORT_A, 16);
  ASSERT_EQ(list(atom, true), "");
  std::vector<std::string> const all = names();
  // Points just past port A's address width. The four names from there show that port B's widths
  // follow it directly and that the clock enables come right after them.
  auto const after_port_a = std::find(all.begin(), all.end(), WYS_ZEM_EC_PORT_A_ADDRESS_WIDTH) + 1;
  std::vector<std::string> const expected = {WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH, WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH,
                                             WYS_ZEM_EC_PORT_B_DATA_WIDTH, WYS_PELLOR_EC_CLK0_INPUT_CLOCK_ENABLE};
  EXPECT_EQ(std::vector<std::string>(after_port_a, after_port_a + 4), expected);
  EXPECT_EQ(value_of(WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH), "7");
  // Port B's second address width repeats port A's first address width, 7, and not its second, 3.
  EXPECT_EQ(value_of(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH), "7");
  EXPECT_EQ(value_of(WYS_ZEM_EC_PORT_B_DATA_WIDTH), "16");

  ASSERT_EQ(list(atom, false), "");
  // rfind with position 0 tests for a prefix, so no record of a one-port block may begin with
  // port_b when extended output is off.
  for (std::string const& name : names()) EXPECT_EQ(name.rfind("port_b", 0), std::string::npos) << name;

  ASSERT_EQ(list(ram(FREYAMO, {1}), true), "");
  EXPECT_TRUE(has(WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH));
  // Freyamo fills in port B's address width as well, but its list has no second address width.
  EXPECT_FALSE(has(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH));
}

TEST_F(CutParameterUtilRamTest, QuadPortBlocksListBothSecondAddressWidthsAndDualPortBlocksNeither) {
  for (FAMILY const& family : {WYVREL, KESTRAMO}) {
    CDB_ATOM_NODE* atom = ram(family, {31});
    // Different widths for the two ports, 3 and 4, would show a mix-up of the ports in the listed
    // values.
    CUT_RAM_UTIL::set_address2_width(atom, CDB_RAM_PORT_A, 3);
    CUT_RAM_UTIL::set_address2_width(atom, CDB_RAM_PORT_B, 4);
    ASSERT_EQ(list(atom), "");
    EXPECT_EQ(value_of(WYS_WYVREL_EC_PORT_A_ADDRESS2_WIDTH), "3") << family.name;
    EXPECT_EQ(values_of(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH), std::vector<std::string>{"4"}) << family.name;
    // The expected difference comes from the flags: flag 31 brings the second address widths, and
    // a block with flag 3 alone on port A lists neither.
    ASSERT_EQ(list(ram(family, {3}, {80})), "");
    EXPECT_FALSE(has(WYS_WYVREL_EC_PORT_A_ADDRESS2_WIDTH)) << family.name;
    EXPECT_FALSE(has(WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH)) << family.name;
  }
}

// Each case lists one block and checks a single record, so the flags in it are the least that
// select the word in question, or one more to show which flag wins or which family ignores it.
TEST_F(CutParameterUtilRamTest, PortWordsFollowEachFamilysFlags) {
  struct CASE {
    FAMILY family;
    FLAGS a, b;
    std::string name, expected;  // "port_a_rdw", "port_b_rdw": the port's read-during-write record
  };
  std::string const a_clear = WYS_MIREL_EC_PORT_A_DATA_OUT_CLEAR;
  std::string const b_clear = WYS_MIREL_EC_PORT_B_DATA_OUT_CLEAR;
  std::string const a_clock = WYS_MIREL_EC_PORT_A_DATA_OUT_CLOCK;
  // Many words need one flag to be present and take a second one to choose the number. In Wyvrel,
  // 27 alone lists no output clock, 9 with 27 lists clock 1, and 9 alone lists clock 0 in Freyamo.
  // Duskavel's output clear works the same way with 21 and 28. Freyamo looks at 91 before 92 and
  // at 89 before 90, and uses 92 for port B but not for port A. Its port B data-in clock is clock
  // 1 without flag 8, clock 0 with it, and clock 1 again with 8 and 45.
  CASE const cases[] = {
      {FREYAMO, {1, 92}, {}, a_clear, WYS_DV_NONE},
      {FREYAMO, {3}, {80, 92}, b_clear, WYS_DV_SCLR1},
      {FREYAMO, {3}, {80, 91, 92}, b_clear, WYS_DV_SCLR0},
      {FREYAMO, {1, 90}, {}, a_clear, WYS_DV_ACLR1},
      {FREYAMO, {1, 89, 90}, {}, a_clear, WYS_DV_ACLR0},
      {WYVREL, {1, 21, 22}, {}, a_clear, WYS_DV_SCLR},
      {KESTRAMO, {3, 21}, {80, 21}, b_clear, WYS_DV_ACLR},
      {DUSKAVEL, {1, 28}, {}, a_clear, WYS_DV_NONE},
      {DUSKAVEL, {1, 21, 28}, {}, a_clear, WYS_DV_CLEAR1},
      {DUSKAVEL, {3}, {80, 21}, b_clear, WYS_DV_CLEAR0},
      {DUSKAVEL, {1, 20, 26}, {}, WYS_ZEM_EC_PORT_A_ADDRESS_CLEAR, WYS_DV_CLEAR1},
      {DUSKAVEL, {3}, {80, 20}, WYS_ZEM_EC_PORT_B_ADDRESS_CLEAR, WYS_DV_CLEAR0},
      {WYVREL, {1, 27}, {}, a_clock, WYS_DV_NONE},
      {WYVREL, {1, 9, 27}, {}, a_clock, WYS_DV_CLOCK1},
      {FREYAMO, {1, 9}, {}, a_clock, WYS_DV_CLOCK0},
      {DUSKAVEL, {1, 56, 77}, {}, "port_a_rdw", WYS_PELLOR_EC_RDW_OLD_DATA},
      {DUSKAVEL, {1, 77, 78}, {}, "port_a_rdw", WYS_PELLOR_EC_RDW_NEW_DATA_NO_NBE_READ},
      {DUSKAVEL, {3}, {80, 78}, "port_b_rdw", WYS_PELLOR_EC_RDW_NEW_DATA_WITH_NBE_READ},
      {DUSKAVEL, {1}, {}, "port_a_rdw", WYS_PELLOR_EC_RDW_DONT_CARE},
      {FREYAMO, {1, 77}, {}, "port_a_rdw", WYS_PELLOR_EC_RDW_NEW_DATA_NO_NBE_READ},
      {FREYAMO, {1, 56, 78}, {}, "port_a_rdw", WYS_PELLOR_EC_RDW_DONT_CARE},
      {WYVREL, {3}, {80, 11, 25}, WYS_ZEM_EC_PORT_B_ADDRESS_CLOCK, WYS_DV_CLOCK1},
      {FREYAMO, {3}, {80}, WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_DV_CLOCK1},
      {FREYAMO, {3}, {80, 8}, WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_DV_CLOCK0},
      {FREYAMO, {3}, {80, 8, 45}, WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_DV_CLOCK1},
      {DUSKAVEL, {3}, {80, 8}, WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_DV_CLOCK0},
      {FREYAMO, {3}, {80, 13}, WYS_PELLOR_EC_PORT_B_READ_ENABLE_CLOCK, WYS_DV_CLOCK0},
      {FREYAMO, {3}, {80, 12, 47}, WYS_PELLOR_EC_PORT_B_WRITE_ENABLE_CLOCK, WYS_DV_CLOCK1},
      {FREYAMO, {3}, {80, 49}, WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK, WYS_DV_CLOCK0},
      {DUSKAVEL, {3}, {80, 49, 50}, WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK, WYS_DV_CLOCK1},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = ram(c.family, c.a, c.b);
    ASSERT_EQ(list(atom), "") << c.family.name << " " << c.name;
    std::map<std::string, std::string> const typed = {
        {"port_a_rdw", type_name(atom, WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE)},
        {"port_b_rdw", type_name(atom, WYS_PARAM_PORT_B_READ_DURING_WRITE_MODE)}};
    std::string const name = typed.count(c.name) ? typed.at(c.name) : c.name;
    EXPECT_EQ(value_of(name), c.expected) << c.family.name << " " << c.name << " " << ::testing::PrintToString(c.a);
  }
}

// Wyvrel, Kestramo and Freyamo write all four enables even when they have nothing to say, as the
// word for none. A value is then wrong in its word, never in being absent, so the four are
// compared as one list.
TEST_F(CutParameterUtilRamTest, ThreeFamiliesListFourClockEnablesAlwaysAndFreyamoAlsoEna2AndEna3) {
  struct CASE {
    FAMILY family;
    FLAGS a, b;
    std::vector<std::string> expected;  // clock 0 input and output, clock 1 input and output
  };
  std::string const none = WYS_DV_NONE;
  // On Freyamo's port B, 11 and 25 put the address on clock 1, and 68 then gives ENA1, ahead of
  // 70, which gives ENA3. Without 25 the 68 has no effect on clock 1. Wyvrel ignores 69 and 70.
  // For the outputs, 9 with 75 gives clock 0 ENA0, but adding 27 moves the output to clock 1 and
  // leaves clock 0 at none.
  CASE const cases[] = {
      {FREYAMO, {1}, {11, 25, 68, 70}, {none, none, WYS_PELLOR_EC_ENA1, none}},
      {FREYAMO, {1}, {11, 25, 70}, {none, none, WYS_PELLOR_EC_ENA3, none}},
      {FREYAMO, {1}, {11, 68}, {none, none, none, none}},
      {WYVREL, {1}, {11, 25, 70}, {none, none, none, none}},
      {FREYAMO, {1, 69}, {}, {WYS_PELLOR_EC_ENA2, none, none, none}},
      {KESTRAMO, {1, 67, 69}, {}, {WYS_PELLOR_EC_ENA0, none, none, none}},
      {WYVREL, {1, 69}, {}, {none, none, none, none}},
      {WYVREL, {1, 9, 75}, {}, {none, WYS_PELLOR_EC_ENA0, none, none}},
      {WYVREL, {1, 9, 27, 75}, {}, {none, none, none, none}},
      {KESTRAMO, {1}, {9, 27, 76}, {none, none, none, WYS_PELLOR_EC_ENA1}},
  };
  for (CASE const& c : cases) {
    // Creating and listing in one expression keeps the flags in the store those of this very
    // block.
    ASSERT_EQ(list(ram(c.family, c.a, c.b)), "");
    std::vector<std::string> const found = {value_of(WYS_PELLOR_EC_CLK0_INPUT_CLOCK_ENABLE),
                                            value_of(WYS_PELLOR_EC_CLK0_OUTPUT_CLOCK_ENABLE),
                                            value_of(WYS_PELLOR_EC_CLK1_INPUT_CLOCK_ENABLE),
                                            value_of(WYS_PELLOR_EC_CLK1_OUTPUT_CLOCK_ENABLE)};
    EXPECT_EQ(found, c.expected) << c.family.name << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
  }
}

// Unlike the other three families, Duskavel writes an enable only if a flag gives it a value. The
// expectations therefore tell an absent record, "(none)", from a listed word.
TEST_F(CutParameterUtilRamTest, DuskavelListsEachOfItsSixClockEnablesOnlyWithAValue) {
  std::vector<WYS_PARAM_TYPE> const types = {WYS_PARAM_CLK0_INPUT_CLOCK_ENABLE,  WYS_PARAM_CLK0_CORE_CLOCK_ENABLE,
                                             WYS_PARAM_CLK0_OUTPUT_CLOCK_ENABLE, WYS_PARAM_CLK1_INPUT_CLOCK_ENABLE,
                                             WYS_PARAM_CLK1_CORE_CLOCK_ENABLE,   WYS_PARAM_CLK1_OUTPUT_CLOCK_ENABLE};
  struct CASE {
    FLAGS a, b;
    std::vector<std::string> expected;  // by type, "(none)" for no record
  };
  std::string const no = "(none)";
  // The choice is made over both ports together: port B's 72 gives ENA1 although port A has 74,
  // which alone gives ENA3. On clock 0, 69 and 73 give ENA2 to input and core, and 67 and 71
  // change both to ENA0. Port B's 9 and 75 are enough for the output enable of clock 0.
  CASE const cases[] = {
      {{1}, {}, {no, no, no, no, no, no}},
      {{1, 11, 25, 74}, {11, 25, 72}, {no, no, no, no, WYS_PELLOR_EC_ENA1, no}},
      {{1, 11, 25, 74}, {}, {no, no, no, no, WYS_PELLOR_EC_ENA3, no}},
      {{1, 69, 73}, {}, {WYS_PELLOR_EC_ENA2, WYS_PELLOR_EC_ENA2, no, no, no, no}},
      {{1, 67, 69, 71}, {}, {WYS_PELLOR_EC_ENA0, WYS_PELLOR_EC_ENA0, no, no, no, no}},
      {{1}, {9, 75}, {no, no, WYS_PELLOR_EC_ENA0, no, no, no}},
      {{1, 11, 25, 70}, {11, 25, 68}, {no, no, no, WYS_PELLOR_EC_ENA1, no, no}},
      {{1, 9, 27, 76}, {}, {no, no, no, no, no, WYS_PELLOR_EC_ENA1}},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = ram(DUSKAVEL, c.a, c.b);
    ASSERT_EQ(list(atom), "");
    std::vector<std::string> found;
    // Asks for each type in the fixed order of `types`, so the position in `found` says which
    // enable is meant.
    for (WYS_PARAM_TYPE type : types) found.push_back(value_of(type_name(atom, type)));
    EXPECT_EQ(found, c.expected) << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
    // Duskavel's records carry the names of their parameter types. The constant the other families
    // use for clock 0's input enable must not occur, not even in the cases that do list that
    // enable.
    EXPECT_FALSE(has(WYS_PELLOR_EC_CLK0_INPUT_CLOCK_ENABLE));
  }
}

// A placeholder is a clock record with the word for none, written for a part of port A that the
// block does not use. The first block uses some of the parts and the second none, which shows what
// each placeholder depends on.
TEST_F(CutParameterUtilRamTest, DuskavelExtendedOutputListsPlaceholdersForPortAPartsItDoesNotUse) {
  CDB_ATOM_NODE* atom = ram(DUSKAVEL, {1});
  // Address width 5 counts as a used address and suppresses its placeholder. Data width 0 and mask
  // width 0 leave the data-in and byte-enable clocks as placeholders.
  CUT_RAM_UTIL::set_address_width(atom, CDB_RAM_PORT_A, 5);
  CUT_RAM_UTIL::set_data_width(atom, CDB_RAM_PORT_A, 0);
  CUT_RAM_UTIL::set_byte_enable_mask_width(atom, CDB_RAM_PORT_A, 0);
  CDB_ATOM_NODE* source = builder.top()->create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  // Driving input 90 suppresses the write-enable clock's placeholder; in the second block, where
  // nothing drives that input, the placeholder is listed.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_PORT_A_DATA_OUT),
                           NETLIST_BUILDER::in(atom, DB_IPORT_90));
  ASSERT_EQ(list(atom, true), "");
  std::vector<std::string> const all = names();
  // The placeholders come directly after the interleave offset and before port A's logical depth,
  // so three consecutive names check both their number and their place.
  auto const placeholders = std::find(all.begin(), all.end(), WYS_MIREL_EC_DATA_INTERLEAVE_OFFSET_IN_BITS) + 1;
  EXPECT_EQ(std::vector<std::string>(placeholders, placeholders + 3),
            (std::vector<std::string>{"port_a_data_in_clock", "port_a_byte_enable_clock",
                                      WYS_ZEM_EC_PORT_A_LOGICAL_RAM_DEPTH}));
  EXPECT_EQ(value_of("port_a_data_in_clock"), WYS_DV_NONE);
  EXPECT_FALSE(has("port_a_write_enable_clock"));
  EXPECT_FALSE(has("port_a_address_clock"));

  CDB_ATOM_NODE* unused = ram(DUSKAVEL, {1});
  // Asks for the input but connects nothing to it: an input without a driver has to count as
  // unused.
  NETLIST_BUILDER::in(unused, DB_IPORT_90);
  ASSERT_EQ(list(unused, true), "");
  std::vector<std::string> const expected = {"port_a_data_in_clock", "port_a_address_clock",
                                             "port_a_write_enable_clock", "port_a_byte_enable_clock"};
  std::vector<std::string> found;
  // Collects the names that begin with port_a_ and end in _clock. The data-out clock matches too
  // but is listed for every block, so it is left out of the comparison.
  for (std::string const& name : names())
    if (name.rfind("port_a_", 0) == 0 && name.size() > 6 && name.substr(name.size() - 6) == "_clock" &&
        name != WYS_MIREL_EC_PORT_A_DATA_OUT_CLOCK)
      found.push_back(name);
  EXPECT_EQ(found, expected);
  // The same block without extended output lists no placeholder, and neither does a Wyvrel block
  // with it: both the flag and the family are needed.
  ASSERT_EQ(list(unused, false), "");
  EXPECT_FALSE(has("port_a_data_in_clock"));
  ASSERT_EQ(list(ram(WYVREL, {1}), true), "");
  EXPECT_FALSE(has("port_a_data_in_clock"));
}

TEST_F(CutParameterUtilRamTest, KestramoListsItsMicroNocBeatsAsBitsHighestFirst) {
  struct CASE {
    KTL_BOOL_VECTOR beats;
    std::string text;
  };
  // Bits 0 and 2 of four are set. Written from bit 3 down to bit 0 that reads 0101; the opposite
  // order would read 1010, so the text shows the direction. An empty vector lists an empty text.
  KTL_BOOL_VECTOR four(4);
  four.set(0);
  four.set(2);
  for (CASE const& c : {CASE{four, "0101"}, CASE{KTL_BOOL_VECTOR(), ""}}) {
    CDB_ATOM_NODE* atom = ram(KESTRAMO, {1});
    // Different ids, 5, 6 and 7, so that a swap between the group and index records would change
    // the text 57 checked below.
    CUT_RAM_UTIL::set_unoc_group_id(atom, 5);
    CUT_RAM_UTIL::set_unoc_mcg_subgroup_id(atom, 6);
    CUT_RAM_UTIL::set_unoc_index_within_group(atom, 7);
    CUT_RAM_UTIL::set_unoc_beats_value(atom, c.beats);
    ASSERT_EQ(list(atom), "");
    std::vector<std::string> const all = names();
    // The four records close Kestramo's list, so they are taken from its end; the beats are the
    // third of them, hence size() - 2.
    std::vector<std::string> const last(all.end() - 4, all.end());
    EXPECT_EQ(last, (std::vector<std::string>{WYS_ZEM_EC_UNOC_GROUP_ID, WYS_ZEM_EC_UNOC_MCG_SUBGROUP_ID,
                                              WYS_ZEM_EC_UNOC_BEATS_VALUE, WYS_ZEM_EC_UNOC_INDEX_WITHIN_GROUP}));
    // Read from the record itself because its type matters as well: the beats are a bit vector
    // whose text keeps its leading zeros, not an integer.
    PARAM const& beats = records[records.size() - 2];
    EXPECT_EQ(beats.get_type(), PARAM::BIT_VECTOR);
    EXPECT_EQ(beats.get_string_value(), c.text);
    EXPECT_EQ(value_of(WYS_ZEM_EC_UNOC_GROUP_ID) + value_of(WYS_ZEM_EC_UNOC_INDEX_WITHIN_GROUP), "57");
  }
  ASSERT_EQ(list(ram(WYVREL, {1})), "");
  EXPECT_FALSE(has(WYS_ZEM_EC_UNOC_BEATS_VALUE));
}

// A tested read that is refused stops the listing with the failed call as its text. The last
// record then shows exactly how far it came: the ECC switch before the pipeline stage, the
// pipeline stage before BIST.
TEST_F(CutParameterUtilRamTest, RefusedEccAndBistReadsStopAfterTheRecordsBeforeThem) {
  // Has to be set before the first listing, because a member reads the switch once and keeps what
  // it found; otherwise the BIST read would never be reached.
  CFG_TEST_VALUE const bist("m20k_allow_use_of_bist_feature", "on");
  for (FAMILY const& family : FAMILIES) {
    // Flag 82 on port A turns ECC on and brings in the two ECC records. The Wyvrel block at the
    // end is listed without the flag and has no ECC record, yet still has its BIST record.
    CDB_ATOM_NODE* atom = ram(family, {3, 82}, {80});
    // The assignment replaces the whole set, so only one read is refused at a time and the earlier
    // refusal does not stop the next listing too soon.
    store.refused = {{CGA_KIND_ENUM, CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED}};
    EXPECT_EQ(list(atom),
              "::cga_current_interface()->get_enum_data(atom, CGA_ENUM_ECC_PIPELINE_STAGE_ENABLED, &enum_value)");
    EXPECT_EQ(records.back().get_name(), type_name(atom, WYS_PARAM_ENABLE_ECC)) << family.name;
    EXPECT_EQ(records.back().get_string_value(), WYS_TRUE);
    store.refused = {{CGA_KIND_ENUM, CGA_ENUM_BIST_ENA}};
    EXPECT_EQ(list(atom), "::cga_current_interface()->get_enum_data(atom, CGA_ENUM_BIST_ENA, &enum_value)");
    EXPECT_EQ(records.back().get_name(), type_name(atom, WYS_PARAM_ECC_PIPELINE_STAGE_ENABLED)) << family.name;
    store.refused.clear();
    ASSERT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_BIST_ENA, 1));
    ASSERT_EQ(list(atom), "");
    // With nothing refused, the value 1 stored above is listed as its user text.
    EXPECT_EQ(value_of(type_name(atom, WYS_PARAM_BIST_ENA)), user_text(CGA_ENUM_BIST_ENA, 1)) << family.name;
  }
  CDB_ATOM_NODE* without_ecc = ram(WYVREL, {3}, {80});
  ASSERT_EQ(list(without_ecc), "");
  EXPECT_FALSE(has(type_name(without_ecc, WYS_PARAM_ENABLE_ECC)));
  EXPECT_TRUE(has(type_name(without_ecc, WYS_PARAM_BIST_ENA)));
}

// Wyvrel and Kestramo each keep their own copy of the switch, so what one has read does not decide
// for the other. The same lister serves throughout.
TEST_F(CutParameterUtilRamTest, EachMemberReadsItsBistSwitchOnceWhenItFirstReachesIt) {
  std::string const bist_name = "bist_ena";
  ASSERT_EQ(type_name(ram(WYVREL, {1}), WYS_PARAM_BIST_ENA), bist_name);
  CFG_TEST_VALUE const bist("m20k_allow_use_of_bist_feature", "on");
  // A listing that stops before the switch does not read it.
  CDB_ATOM_NODE* unknown = ram(KESTRAMO, {1});
  // This listing ends at the block type while the switch is on. Had it read the switch, Kestramo
  // would list BIST further down, after the switch has been turned off.
  CUT_RAM_UTIL::set_block_type(unknown, static_cast<CDB_RAM_BLOCK_TYPE_ENUM>(5));
  EXPECT_EQ(list(unknown), "Unknown ram block type.");
  ASSERT_EQ(list(ram(WYVREL, {1})), "");
  EXPECT_TRUE(has(bist_name));
  // Wyvrel has already read "on" and goes on listing BIST. Kestramo reaches the switch for the
  // first time now, reads "off", and stays without the record even after the switch is turned on
  // again.
  cfg_set_value("m20k_allow_use_of_bist_feature", "off");
  ASSERT_EQ(list(ram(WYVREL, {1})), "");
  EXPECT_TRUE(has(bist_name));
  ASSERT_EQ(list(ram(KESTRAMO, {1})), "");
  EXPECT_FALSE(has(bist_name));
  cfg_set_value("m20k_allow_use_of_bist_feature", "on");
  ASSERT_EQ(list(ram(KESTRAMO, {1})), "");
  EXPECT_FALSE(has(bist_name));
}

// The reads of step 15 are not tested: a refused read lists value 0's text, never the
// value an earlier read of the listing gave.
TEST_F(CutParameterUtilRamTest, ARefusedUntestedEnumerationListsValueZerosText) {
  CDB_ATOM_NODE* atom = ram(WYVREL, {1});
  // Both settings become 1, and the encoder bypass is read right before force-to-zero. If the
  // refused read reused the value left by the one before it, the text of 1 would appear instead of
  // that of 0.
  ASSERT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_ENABLE_ECC_ENCODER_BYPASS, 1));
  ASSERT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_ENABLE_FORCE_TO_ZERO, 1));
  // Without two different texts the check below would pass whichever value was listed.
  ASSERT_NE(user_text(CGA_ENUM_ENABLE_FORCE_TO_ZERO, 0), user_text(CGA_ENUM_ENABLE_FORCE_TO_ZERO, 1));
  store.refused = {{CGA_KIND_ENUM, CGA_ENUM_ENABLE_FORCE_TO_ZERO}};
  ASSERT_EQ(list(atom), "");
  EXPECT_EQ(value_of(type_name(atom, WYS_PARAM_ENABLE_ECC_ENCODER_BYPASS)),
            user_text(CGA_ENUM_ENABLE_ECC_ENCODER_BYPASS, 1));
  EXPECT_EQ(value_of(type_name(atom, WYS_PARAM_ENABLE_FORCE_TO_ZERO)), user_text(CGA_ENUM_ENABLE_FORCE_TO_ZERO, 0));

  // A value without a user text lists the empty text, not the text before it.
  int const textless = 99999;
  // Makes sure that the number really has no text, since the expectation of an empty record rests
  // on it.
  ASSERT_EQ(user_text(CGA_ENUM_ENABLE_FORCE_TO_ZERO, textless), "");
  ASSERT_TRUE(cga_atom_store()->set_enum_data(atom, CGA_ENUM_ENABLE_FORCE_TO_ZERO, textless));
  // The refusal must go first, or the read would fall back to 0 again and never see this value.
  store.refused.clear();
  ASSERT_EQ(list(atom), "");
  EXPECT_EQ(value_of(type_name(atom, WYS_PARAM_ENABLE_FORCE_TO_ZERO)), "");
}

// Every parameter a member reads is one its atom type has: the platform's store refuses
// none of the reads of a listing that reaches every step.
TEST_F(CutParameterUtilRamTest, EveryStoreReadOfEachMemberIsAParameterOfItsType) {
  CFG_TEST_VALUE const bist("m20k_allow_use_of_bist_feature", "on");
  for (FAMILY const& family : FAMILIES) {
    for (bool extended : {false, true}) {
      // The flags are chosen so that the optional steps run as well: 2 for the file, 31 for the
      // second address widths, 82 for ECC, and port B's flags for its clocks. A step that is not
      // reached would not have its reads checked.
      CDB_ATOM_NODE* atom = ram(family, {2, 3, 31, 82}, {80, 8, 11, 12, 13, 49});
      // Cleared after the block is set up, so that only reads made by the listing count.
      store.lacking.clear();
      ASSERT_EQ(list(atom, extended), "") << family.name;
      std::vector<std::string> lacking;
      // Turned into names so that a failure says which parameter the type lacks instead of showing
      // two numbers.
      for (auto const& [kind, id] : store.lacking) lacking.push_back(cga_get_param_name(kind, id));
      EXPECT_EQ(lacking, std::vector<std::string>{}) << family.name << extended;
    }
  }
}

// The whole list of a two-port block with every conditional record, in each family's order.
TEST_F(CutParameterUtilRamTest, ATwoPortBlockListsItsRecordsInItsFamilysOrder) {
  CFG_TEST_VALUE const bist("m20k_allow_use_of_bist_feature", "on");
  // Flag 3 makes the block dual-port ahead of 31, yet 31 still brings in the second address widths
  // of Wyvrel and Kestramo. Flag 2 gives the file records and 82 the ECC ones; port B's 80 names a
  // feed-through mode, without which that record would be left out.
  FLAGS const a = {2, 3, 31, 66, 82};
  FLAGS const b = {80, 8, 11, 12, 13, 49};
  // Leaves its result in `records`, so names() has to be compared before the next family is
  // listed. It returns the atom because the typed names are looked up from it.
  auto const listed = [&](FAMILY const& family) {
    CDB_ATOM_NODE* atom = ram(family, a, b);
    // A mask width above 0 on both ports is needed for the byte-enable width and byte size to be
    // listed.
    CUT_RAM_UTIL::set_byte_enable_mask_width(atom, CDB_RAM_PORT_A, 2);
    CUT_RAM_UTIL::set_byte_enable_mask_width(atom, CDB_RAM_PORT_B, 2);
    EXPECT_EQ(list(atom), "") << family.name;
    return atom;
  };
  // The part that all four families begin with, in the same order; they differ only after port A's
  // logical width.
  std::vector<std::string> const head = {WYS_DV_OPERATION_MODE,
                                         WYS_ZEM_EC_RAM_BLOCK_TYPE,
                                         WYS_ZEM_EC_POWER_UP_UNINITIALIZED,
                                         WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE,
                                         WYS_DV_EC_LOGICAL_RAM_NAME,
                                         WYS_DV_EC_FILE,
                                         WYS_ZEM_EC_FILE_LAYOUT,
                                         WYS_MIREL_EC_DATA_INTERLEAVE_WIDTH_IN_BITS,
                                         WYS_MIREL_EC_DATA_INTERLEAVE_OFFSET_IN_BITS,
                                         WYS_ZEM_EC_PORT_A_LOGICAL_RAM_DEPTH,
                                         WYS_ZEM_EC_PORT_A_LOGICAL_RAM_WIDTH};
  std::vector<std::string> const a_out = {WYS_MIREL_EC_PORT_A_DATA_OUT_CLOCK, WYS_MIREL_EC_PORT_A_DATA_OUT_CLEAR};
  std::vector<std::string> const a_geometry = {WYS_ZEM_EC_PORT_A_FIRST_ADDRESS, WYS_ZEM_EC_PORT_A_LAST_ADDRESS,
                                               WYS_ZEM_EC_PORT_A_FIRST_BIT_NUMBER, WYS_ZEM_EC_PORT_A_DATA_WIDTH,
                                               WYS_ZEM_EC_PORT_A_ADDRESS_WIDTH};
  std::vector<std::string> const a_bytes = {WYS_ZEM_EC_PORT_A_BYTEENA_WIDTH, WYS_ZEM_EC_PORT_A_BYTE_SIZE};
  std::vector<std::string> const b_depth = {WYS_ZEM_EC_PORT_B_LOGICAL_RAM_DEPTH, WYS_ZEM_EC_PORT_B_LOGICAL_RAM_WIDTH};
  std::vector<std::string> const b_geometry = {WYS_ZEM_EC_PORT_B_FIRST_ADDRESS, WYS_ZEM_EC_PORT_B_LAST_ADDRESS,
                                               WYS_ZEM_EC_PORT_B_FIRST_BIT_NUMBER, WYS_ZEM_EC_PORT_B_DATA_WIDTH,
                                               WYS_ZEM_EC_PORT_B_ADDRESS_WIDTH};
  std::vector<std::string> const b_bytes = {WYS_ZEM_EC_PORT_B_BYTEENA_WIDTH, WYS_ZEM_EC_PORT_B_BYTE_SIZE};
  // Used for Wyvrel, Kestramo and Freyamo. The flags here give no enable a value, so these
  // families list four times none and Duskavel lists nothing.
  std::vector<std::string> const four_enables = {
      WYS_PELLOR_EC_CLK0_INPUT_CLOCK_ENABLE, WYS_PELLOR_EC_CLK0_OUTPUT_CLOCK_ENABLE,
      WYS_PELLOR_EC_CLK1_INPUT_CLOCK_ENABLE, WYS_PELLOR_EC_CLK1_OUTPUT_CLOCK_ENABLE};
  // Puts the parts one after another, so each expectation below reads as the order of the list
  // itself.
  auto const join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto const& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  auto const typed = [](CDB_ATOM_NODE const* atom, std::initializer_list<WYS_PARAM_TYPE> types) {
    std::vector<std::string> all;
    for (WYS_PARAM_TYPE type : types) all.push_back(type_name(atom, type));
    return all;
  };

  CDB_ATOM_NODE* wyvrel = listed(WYVREL);
  // Looked up from the Wyvrel atom but used in all four expectations, so the three names also have
  // to be the same in the other families.
  std::vector<std::string> const closing = typed(wyvrel, {WYS_PARAM_ENABLE_ECC, WYS_PARAM_ECC_PIPELINE_STAGE_ENABLED,
                                                          WYS_PARAM_BIST_ENA});
  std::vector<std::string> const wyvrel_reads = typed(
      wyvrel, {WYS_PARAM_ENABLE_ECC_ENCODER_BYPASS, WYS_PARAM_ENABLE_FORCE_TO_ZERO, WYS_PARAM_ENABLE_COHERENT_READ});
  // Kestramo's list begins with exactly these records, so a change to Wyvrel's port part has to
  // hold for both families or be split here.
  std::vector<std::string> const wyvrel_ports =
      join({head, a_out, a_geometry, {WYS_WYVREL_EC_PORT_A_ADDRESS2_WIDTH}, a_bytes, b_depth,
            {WYS_ZEM_EC_PORT_B_ADDRESS_CLOCK, WYS_MIREL_EC_PORT_B_DATA_OUT_CLOCK, WYS_MIREL_EC_PORT_B_DATA_OUT_CLEAR},
            b_geometry, {WYS_WYVREL_EC_PORT_B_ADDRESS2_WIDTH}, b_bytes, four_enables, closing});
  EXPECT_EQ(names(), join({wyvrel_ports, wyvrel_reads}));

  // Kestramo is Wyvrel's whole list followed by five typed reads and the four micro NoC records;
  // nothing is inserted in between.
  CDB_ATOM_NODE* kestramo = listed(KESTRAMO);
  EXPECT_EQ(names(), join({wyvrel_ports, wyvrel_reads,
                           typed(kestramo, {WYS_PARAM_PORT_A_RDADDRESS_CLEAR, WYS_PARAM_PORT_B_RDADDRESS_CLEAR,
                                            WYS_PARAM_OPTIMIZATION_OPTION, WYS_PARAM_ENABLE_UNOC,
                                            WYS_PARAM_ENABLE_UNOC_PLACE_CONTIGUOUS}),
                           {WYS_ZEM_EC_UNOC_GROUP_ID, WYS_ZEM_EC_UNOC_MCG_SUBGROUP_ID, WYS_ZEM_EC_UNOC_BEATS_VALUE,
                            WYS_ZEM_EC_UNOC_INDEX_WITHIN_GROUP}}));

  // Freyamo ignores flag 31 for second address widths. It lists port A's read-during-write mode
  // but not port B's, has more port B clocks, and ends with the address clears and core clock
  // enables after the closing records.
  CDB_ATOM_NODE* freyamo = listed(FREYAMO);
  EXPECT_EQ(names(),
            join({head, a_out, a_geometry, a_bytes, typed(freyamo, {WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE}), b_depth,
                  {WYS_ZEM_EC_PORT_B_ADDRESS_CLOCK, WYS_MIREL_EC_PORT_B_DATA_OUT_CLOCK,
                   WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_PELLOR_EC_PORT_B_READ_ENABLE_CLOCK,
                   WYS_PELLOR_EC_PORT_B_WRITE_ENABLE_CLOCK, WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK,
                   WYS_MIREL_EC_PORT_B_DATA_OUT_CLEAR},
                  b_geometry, b_bytes, four_enables, closing,
                  typed(freyamo, {WYS_PARAM_PORT_A_ADDRESS_CLEAR, WYS_PARAM_PORT_B_ADDRESS_CLEAR,
                                  WYS_PARAM_CLK0_CORE_CLOCK_ENABLE, WYS_PARAM_CLK1_CORE_CLOCK_ENABLE})}));

  // Duskavel puts port A's address clear before the output records and begins port B with the
  // data-in clock. It lists a read-during-write mode for both ports and ends with the closing
  // records.
  CDB_ATOM_NODE* duskavel = listed(DUSKAVEL);
  EXPECT_EQ(names(),
            join({head, {WYS_ZEM_EC_PORT_A_ADDRESS_CLEAR}, a_out, a_geometry, a_bytes,
                  typed(duskavel, {WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE}), b_depth,
                  {WYS_MIREL_EC_PORT_B_DATA_IN_CLOCK, WYS_ZEM_EC_PORT_B_ADDRESS_CLOCK, WYS_ZEM_EC_PORT_B_ADDRESS_CLEAR},
                  typed(duskavel, {WYS_PARAM_PORT_B_WRITE_ENABLE_CLOCK, WYS_PARAM_PORT_B_READ_ENABLE_CLOCK}),
                  {WYS_ZEM_EC_PORT_B_BYTE_ENABLE_CLOCK, WYS_MIREL_EC_PORT_B_DATA_OUT_CLOCK,
                   WYS_MIREL_EC_PORT_B_DATA_OUT_CLEAR},
                  b_geometry, b_bytes, typed(duskavel, {WYS_PARAM_PORT_B_READ_DURING_WRITE_MODE}), closing}));
}

// The members write to a list that run_listing provides and do not take one themselves. Called
// directly, a member stops at its check for that list; inside a listing it gets past that and
// stops at its check for the atom.
TEST_F(CutParameterUtilRamTest, AMemberCalledOutsideAListingOrWithoutAnAtomStops) {
  CUT_PARAMETER_UTIL_IMPL impl(&context);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.visit_atom_wyvrel_ram_common(ram(WYVREL, {1}))), "param_list != 0");
  std::vector<PARAM> none;
  std::string const error =
      INTERNAL_ERROR_TEXT(impl.run_listing(&none, false, false, [&] { impl.visit_atom_freyamo_ram_common(nullptr); }));
  EXPECT_EQ(error, "atom!=0");
}

}  // namespace
