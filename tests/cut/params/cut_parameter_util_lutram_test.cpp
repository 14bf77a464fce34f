// Atom parameter listing: the LUT-RAM blocks of the Duskavel, Wyvrel, Kestramo and
// Freyamo families, their generated list corrected from store values, mode flags and
// the user's feed-through setting.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_ram_enums.h"
#include "cfg_test_value.h"
#include "cga/cga_astr.h"
#include "cut_debug_output.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_sys.h"
#include "cut_util_sys.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "msg/msg_index.h"
#include "netlist_builder.h"
#include "parameter_table_store.h"
#include "stdout_capture.h"
#include "wys/wys_words.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;

// What a test needs to know about a family. The flag tells whether the synchronous clear alone
// leads to a clear record: Duskavel lists none, the other three list "sclear".
struct FAMILY {
  char const* name;
  CDB_ATOM_TYPE type;
  bool tests_sclear;
};
FAMILY const DUSKAVEL{"Duskavel", CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, false};
FAMILY const WYVREL{"Wyvrel", CDB_ATOM_WYVREL_LUTRAM_ENUM, true};
FAMILY const KESTRAMO{"Kestramo", CDB_ATOM_KESTRAMO_LUTRAM_ENUM, true};
FAMILY const FREYAMO{"Freyamo", CDB_ATOM_FREYAMO_LUTRAM_ENUM, true};
FAMILY const FAMILIES[] = {DUSKAVEL, WYVREL, KESTRAMO, FREYAMO};

// The same without the byte-enable records.
std::vector<std::string> const WITHOUT_BYTE_ENABLES{"mixed_port_feed_through_mode", "init_file",
                                                    "logical_ram_depth", "logical_ram_width", "address_width",
                                                    "first_bit_number", "data_width", "first_address",
                                                    "last_address"};
// Serves as the atom's name, as the target of the user's setting and as the expected logical name,
// so the three always agree.
char const* const PATH = "top|mem|lutram";
unsigned const WARNING_ID = 21206;

// Stays empty if the mode has no user text, since the result of the call is ignored.
std::string user_text(int mode) {
  std::string text;
  astr_get_enum_data_user_string(CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, mode, &text);
  return text;
}

// The enumerator is itself the bit number, so each flag passed in has to be below 93.
KTL_BOOL_VECTOR ram_flags(std::vector<CDB_RAM_FLAG_ENUM> const& set) {
  KTL_BOOL_VECTOR flags(93);
  for (CDB_RAM_FLAG_ENUM flag : set) flags.set(flag);
  return flags;
}

// Moves on by one character after a hit, so overlapping hits count: "aa" occurs twice in "aaa". An
// empty part would be found at each position and at the end, three times in "ab".
int occurrences(std::string const& text, std::string const& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

struct CutParameterUtilLutramTest : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL lister{&context};
  // Holds the name table for the paths and the assignments for the user's settings. It stands
  // before the builder, which takes the name table on construction.
  HDB_NAMESPACE design{"rev"};
  CDB_ATOM_NETLIST netlist;
  NETLIST_BUILDER builder{&netlist, design.get_name_table()};
  PARAMETER_TABLE_STORE store;
  std::vector<PARAM> records;

  CutParameterUtilLutramTest() {
    // Ties the netlist to the design whose assignments hold the feed-through setting made by the
    // tests.
    netlist.set_namespace(&design);
    // Zero is the starting state for each test: no byte-enable records, so the list is the nine
    // names above plus the logical name.
    store.uints[CGA_UINT_BYTE_ENABLE_MASK_WIDTH] = 0;
  }

  // Creates a new atom on each call, under the same path each time. Settings made for the path
  // therefore hold for later atoms too until they are cleared.
  CDB_ATOM_NODE* lutram(FAMILY const& family) { return builder.at_path(netlist.create_node(family.type), PATH); }
  // The atom's output term, named by the path.
  void name_output(CDB_ATOM_NODE* atom, std::string const& path) {
    // A path of its own lets a test put a setting on the output term apart from the one on the
    // atom.
    NETLIST_BUILDER::out(atom, DB_DATA_OUT)->set_instance_name(design.get_name_table()->create_path(path));
  }
  void set_feed_through(std::string const& target, char const* value) {
    // A failed assertion leaves just this helper and not the calling test, which goes on with the
    // failure recorded.
    ASSERT_NE(design.get_assignments().add_assignment(ACF_VARIABLE_FEED_THROUGH, value, target), nullptr);
  }

  // Lists the atom into `records`; answers the internal error ("" if none).
  std::string list(CDB_ATOM_NODE* atom) {
    records.clear();
    // The read counts cover one listing only, whereas the values in the store stay. A test that
    // changes a value in a loop has to set it back itself.
    store.uint_reads.clear();
    return INTERNAL_ERROR_TEXT(lister.get_parameter_list(atom, &records, false, false));
  }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (PARAM const& record : records) all.push_back(record.get_name());
    return all;
  }
  std::string value(std::size_t index) const {
    // Using at() makes an index beyond the list throw instead of reading past its end.
    PARAM const& record = records.at(index);
    return record.get_type() == PARAM::INTEGER ? std::to_string(record.get_int_value()) : record.get_string_value();
  }
  // The names and values behind the generated records.
  std::vector<std::string> added(std::size_t generated) const {
    // Gives "name=value" for the records from the given index on, and nothing if the list is no
    // longer than that. With 12 records and 9 generated ones it returns the last three.
    std::vector<std::string> tail;
    for (std::size_t i = generated; i < records.size(); ++i) {
      tail.push_back(records[i].get_name());
      tail.back() += '=';
      tail.back() += value(i);
    }
    return tail;
  }
  std::string logical_name() const {
    std::string text = "logical_ram_name=";
    text += PATH;
    return text;
  }
};

TEST_F(CutParameterUtilLutramTest, ByteEnableRecordsStandBehindTheListOnlyWithANonZeroWidth) {
  for (FAMILY const& family : FAMILIES) {
    SCOPED_TRACE(family.name);
    CDB_ATOM_NODE* atom = lutram(family);
    ASSERT_EQ(list(atom), "");
    std::vector<std::string> listed = names();
    // Removing the last name leaves the nine that must match; the logical name is checked further
    // down together with its value.
    listed.pop_back();  // the logical name
    EXPECT_EQ(listed, WITHOUT_BYTE_ENABLES);
    // With width 0 the byte size is not read a second time for the records at the end, so the
    // count stays at 1.
    EXPECT_EQ(store.uint_reads[CGA_UINT_BYTE_SIZE], 1u) << "the generated list's read only";

    store.uints[CGA_UINT_BYTE_ENABLE_MASK_WIDTH] = 4;
    // The unsigned value 2147483648 does not fit a signed int and is listed as -2147483648.
    store.uints[CGA_UINT_BYTE_SIZE] = 0x80000000u;
    ASSERT_EQ(list(atom), "");
    EXPECT_EQ(added(WITHOUT_BYTE_ENABLES.size()),
              (std::vector<std::string>{"byte_enable_mask_width=4", "byte_size=-2147483648", logical_name()}));
    EXPECT_EQ(records[WITHOUT_BYTE_ENABLES.size()].get_type(), PARAM::INTEGER);
    // The store is shared by the families, and the next one must start without byte enables again.
    store.uints[CGA_UINT_BYTE_ENABLE_MASK_WIDTH] = 0;
  }
}

TEST_F(CutParameterUtilLutramTest, ClockAndClearRecordsFollowTheModeFlagsBeforeTheLogicalName) {
  std::string const clock = fmt::format("port_b_data_out_clock={}", WYS_DV_CLOCK1);
  struct CASE {
    std::vector<CDB_RAM_FLAG_ENUM> flags;
    std::vector<std::string> with_sclear, without_sclear;
  };
  // With both clear flags set there is a single record and "clear" wins over "sclear". The clock
  // record comes before the clear record whenever both are present.
  std::vector<CASE> const cases = {
      {{}, {}, {}},
      {{CDB_RAM_CLEAR_OUTPUT, CDB_RAM_SCLEAR_OUTPUT}, {"port_b_data_out_clear=clear"}, {"port_b_data_out_clear=clear"}},
      {{CDB_RAM_SCLEAR_OUTPUT}, {"port_b_data_out_clear=sclear"}, {}},
      {{CDB_RAM_REG_DATA_OUT}, {clock}, {clock}},
      {{CDB_RAM_REG_DATA_OUT, CDB_RAM_SCLEAR_OUTPUT}, {clock, "port_b_data_out_clear=sclear"}, {clock}},
  };
  for (FAMILY const& family : FAMILIES) {
    CDB_ATOM_NODE* atom = lutram(family);
    for (CASE const& c : cases) {
      SCOPED_TRACE(fmt::format("{} flags {}", family.name, c.flags.size()));
      store.ram_flags = ram_flags(c.flags);
      ASSERT_EQ(list(atom), "");
      // Only the cases with the synchronous clear and no plain clear differ between the two lists,
      // so Duskavel takes the second one.
      std::vector<std::string> expected = family.tests_sclear ? c.with_sclear : c.without_sclear;
      expected.push_back(logical_name());
      EXPECT_EQ(added(WITHOUT_BYTE_ENABLES.size()), expected);
    }
  }
}

TEST_F(CutParameterUtilLutramTest, AFlagSetShorterThanTheFlagsReadCountsThemClear) {
  // Only bits 0 to 2 exist and all are set. The clock and clear flags lie beyond them and must
  // read as clear, which leaves the logical name as the one added record.
  store.ram_flags = KTL_BOOL_VECTOR(3, true);
  ASSERT_EQ(list(lutram(WYVREL)), "");
  EXPECT_EQ(added(WITHOUT_BYTE_ENABLES.size()), std::vector<std::string>{logical_name()});
}

TEST_F(CutParameterUtilLutramTest, InternalErrorsOfTheMembersOwnReads) {
  std::string const byte_enable_error =
      "::cga_current_interface()->get_uint_data(atom, CGA_UINT_BYTE_ENA_MASK_WIDTH, &uint_value)";
  std::string const byte_size_error = "::cga_current_interface()->get_uint_data(atom, CGA_UINT_BYTE_SIZE, &uint_value)";
  for (FAMILY const& family : FAMILIES) {
    SCOPED_TRACE(family.name);
    CDB_ATOM_NODE* atom = lutram(family);
    // The generated list uses up the one answered read, so the second read of the same id, made
    // for the records at the end, is the one that fails.
    store.answered_uint_reads = {{CGA_UINT_BYTE_ENABLE_MASK_WIDTH, 1}};
    EXPECT_EQ(list(atom), byte_enable_error);
    // The byte size is read again only for a non-zero width. The new limit below replaces the
    // earlier one, so the width itself can be read freely.
    store.uints[CGA_UINT_BYTE_ENABLE_MASK_WIDTH] = 2;
    store.answered_uint_reads = {{CGA_UINT_BYTE_SIZE, 1}};
    EXPECT_EQ(list(atom), byte_size_error);
  }
}

// A LUT-RAM without a name (a design file may lack it) lists an empty logical name, and
// says so.
TEST_F(CutParameterUtilLutramTest, AnUnnamedLutramListsAnEmptyLogicalNameWithAWarning) {
  for (FAMILY const& family : FAMILIES) {
    SCOPED_TRACE(family.name);
    // Created directly by the netlist and not through lutram(), which would give it a path.
    CDB_ATOM_NODE* atom = netlist.create_node(family.type);
    std::string error;
    std::string const posted = stdout_of([&] { error = list(atom); });
    EXPECT_EQ(error, "");
    // Looks at the last record alone. If the list were empty, the index would wrap to the largest
    // value and added() would return nothing, so the comparison fails without an access out of
    // range.
    EXPECT_EQ(added(records.size() - 1), std::vector<std::string>{"logical_ram_name="});
    // Without a path the message has to name the atom by its id, so an atom with id 7 appears as
    // "atom7".
    std::string const warning = "LUT-RAM \"atom" + std::to_string(atom->get_id()) + "\" has no instance name";
    EXPECT_NE(posted.find(warning), std::string::npos) << posted;
  }
}

TEST_F(CutParameterUtilLutramTest, TheFeedThroughSettingListsConstrainedDontCareAndWarnsOfAnyOtherMode) {
  std::string const constrained = WYS_ZEM_EC_MIXED_PORT_FEED_CONSTRAINED_DONT_CARE;
  // "Moved" means that the record leaves the front of the list and returns at its end as
  // constrained don't care. "Warned" is set just for moved records whose mode was neither don't
  // care nor constrained don't care.
  struct CASE {
    char const* what;
    char const* on_atom;  // the setting on the atom's name, or none
    char const* on_term;  // on its output term's
    CDB_RAM_FEED_THROUGH_MODE_ENUM mode;
    bool moved, warned;
  };
  // A setting on the atom's name settles the matter in both directions: "on" there beats "off" on
  // the term, and "off" beats "on". The term's setting counts when the atom has none.
  CASE const cases[] = {
      {"no setting", nullptr, nullptr, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, false, false},
      {"off", "off", nullptr, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, false, false},
      {"off on the term", nullptr, "off", CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, false, false},
      {"on, old data", "on", nullptr, CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, true, true},
      {"on, don't care", "on", nullptr, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE, true, false},
      {"on, constrained don't care", "on", nullptr, CDB_RAM_FEED_THROUGH_MODE_CONSTRAINED_DONT_CARE, true, false},
      {"on, new A old B", "on", nullptr, CDB_RAM_FEED_THROUGH_MODE_NEW_A_OLD_B, true, true},
      {"on on the term", nullptr, "on", CDB_RAM_FEED_THROUGH_MODE_NEW_DATA, true, true},
      {"the atom's name decides", "on", "off", CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, true, true},
      {"the atom's name decides off", "off", "on", CDB_RAM_FEED_THROUGH_MODE_OLD_DATA, false, false},
  };
  for (FAMILY const& family : FAMILIES) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(fmt::format("{}, {}", family.name, c.what));
      // Each case uses the same paths, so an "on" left over from the case before would decide the
      // next one.
      design.get_assignments().clear();
      CDB_ATOM_NODE* atom = lutram(family);
      name_output(atom, "top|mem|lutram_out");
      if (c.on_atom) set_feed_through(PATH, c.on_atom);
      if (c.on_term) set_feed_through("top|mem|lutram_out", c.on_term);
      store.enums[CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE] = c.mode;
      std::string error;
      // The listing runs inside the capture because the warning goes to standard output; the error
      // text is carried out through the variable.
      std::string const output = stdout_of([&] { error = list(atom); });
      ASSERT_EQ(error, "");
      std::string const current = user_text(c.mode);
      std::string const warning = fmt::format(
          "The setting of parameter \"mixed_port_feed_through_mode\" on MLAB {} is being changed from \"{}\" to "
          "\"{}\". This might change the behavior of the MLAB.",
          atom->get_string_hpath(), current, constrained);
      // Counts the hits instead of just looking for one, so a warning posted twice fails as well.
      EXPECT_EQ(occurrences(output, warning), c.warned ? 1 : 0) << output;
      EXPECT_EQ(occurrences(output, "21206"), c.warned ? 1 : 0) << output;
      EXPECT_EQ(records.front().get_name() == "mixed_port_feed_through_mode", !c.moved);
      PARAM const& feed_through = c.moved ? records.back() : records.front();
      EXPECT_EQ(feed_through.get_name(), "mixed_port_feed_through_mode");
      EXPECT_EQ(feed_through.get_string_value(), c.moved ? constrained : current);
      // The total stays at ten either way: the moved record replaces the generated one and is not
      // added to it.
      EXPECT_EQ(records.size(), WITHOUT_BYTE_ENABLES.size() + 1);
    }
  }
}

TEST_F(CutParameterUtilLutramTest, ASuppressedWarningShowsNothingAndTheRecordStillMoves) {
  // Suppression is set in the default message index, which outlives this test, so it has to be
  // undone below. The check in between only records a failure and cannot skip that step.
  MSG_INDEX::get_default_index()->set_suppressed(WARNING_ID, true);
  CDB_ATOM_NODE* atom = lutram(KESTRAMO);
  set_feed_through(PATH, "on");
  store.enums[CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE] = CDB_RAM_FEED_THROUGH_MODE_OLD_DATA;
  std::string error;
  EXPECT_EQ(stdout_of([&] { error = list(atom); }), "");
  MSG_INDEX::get_default_index()->set_suppressed(WARNING_ID, false);
  EXPECT_EQ(error, "");
  EXPECT_EQ(records.back().get_string_value(), WYS_ZEM_EC_MIXED_PORT_FEED_CONSTRAINED_DONT_CARE);
}

TEST_F(CutParameterUtilLutramTest, TheContentDumpWritesASliceALineUnderItsSwitch) {
  struct CASE {
    unsigned first, last;  // addresses
    std::vector<bool> bits;
    std::string header, text;
  };
  // The slice size is last minus first plus one, so addresses 4 to 6 give 3 and four bits print as
  // "110" and a short line "1". It is signed: 7 and 4 give -2. Bits print from index 0 upwards,
  // and empty content still gives one line break.
  std::vector<CASE> const cases = {
      {0, 3, {}, "HRAM content vec size = 0, slice size = 4", "\n"},
      {0, 1, {true, false, false, true}, "HRAM content vec size = 4, slice size = 2", "10\n01\n"},
      {4, 6, {true, true, false, true}, "HRAM content vec size = 4, slice size = 3", "110\n1\n"},
      // A slice size below 1 gives the whole content as one line.
      {5, 4, {true, false, true}, "HRAM content vec size = 3, slice size = 0", "101\n"},
      {7, 4, {false, true}, "HRAM content vec size = 2, slice size = -2", "01\n"},
  };
  CUT_DEBUG_OUTPUT const debug;
  // The dump depends on this switch, which stays on while the object lives, so for all families
  // and cases of the test.
  CFG_TEST_VALUE const dump("cut_dump_ram_mif", "on");
  for (FAMILY const& family : FAMILIES) {
    CDB_ATOM_NODE* atom = lutram(family);
    for (CASE const& c : cases) {
      SCOPED_TRACE(fmt::format("{} {}", family.name, c.header));
      store.uints[CGA_UINT_FIRST_ADDRESS] = c.first;
      store.uints[CGA_UINT_LAST_ADDRESS] = c.last;
      store.content = KTL_BOOL_VECTOR(static_cast<unsigned>(c.bits.size()));
      for (std::size_t i = 0; i < c.bits.size(); ++i) store.content.set(static_cast<unsigned>(i), c.bits[i]);
      std::string error;
      std::string const output = stdout_of([&] { error = list(atom); });
      ASSERT_EQ(error, "");
      // Compares the whole output, so another line printed during the listing would fail the test.
      // The line break after the text comes on top of the one that ends the last slice.
      EXPECT_EQ(output, fmt::format("Debug (CUT): {}\nDebug (CUT): LUTRAM content vec = \n{}\n", c.header, c.text));
      EXPECT_EQ(names().size(), WITHOUT_BYTE_ENABLES.size() + 1) << "the content is never listed";
    }
  }
}

TEST_F(CutParameterUtilLutramTest, TheContentDumpIsOffUnlessSwitchedOn) {
  // Debug output is on here while the dump's own switch is not, and that alone must print nothing.
  CUT_DEBUG_OUTPUT const debug;
  CDB_ATOM_NODE* atom = lutram(FREYAMO);
  std::string error;
  EXPECT_EQ(stdout_of([&] { error = list(atom); }), "");
  EXPECT_EQ(error, "");
}

TEST_F(CutParameterUtilLutramTest, TheGeneratedListComesFirstInItsOrder) {
  // Any width but zero brings in the byte-enable records. The full order is then nine generated
  // names, the two byte-enable records and the logical name, 12 in all.
  store.uints[CGA_UINT_BYTE_ENABLE_MASK_WIDTH] = 1;
  for (FAMILY const& family : FAMILIES) {
    ASSERT_EQ(list(lutram(family)), "");
    std::vector<std::string> expected = WITHOUT_BYTE_ENABLES;
    expected.insert(expected.end(), {"byte_enable_mask_width", "byte_size", "logical_ram_name"});
    EXPECT_EQ(names(), expected) << family.name;
  }
}

}  // namespace
