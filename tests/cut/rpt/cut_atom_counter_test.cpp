/*
 * Tests the tally of a netlist's atoms per device element, which goes through a table with one row
 * per WYSIWYG type. Counts are read back as whole vectors indexed by element, so an atom counted
 * on the wrong element shows as well as one that is missed. The table is compared with the rows of
 * its .def file and with a naming rule plus exceptions, and types past its end are resolved
 * through the atom definitions. A counter must complete a count before it can be read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_store.h"
#include "cut_atom_counter_sys.h"
#include "cut_atom_counter_table.h"
#include "dev/dev_dstr.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "wys/dbs_translator.h"

namespace {

// This value has two roles: it is one past the last element that can be read, hence the size of
// the count vectors, and in a table row it stands for no element.
DEV_ELEMENT_ENUM generic() { return dsym_get_generic_dev_element_enum(); }

// Every element's count, by element (index 0 stays 0).
std::vector<int> all_counts(CUT_ATOM_COUNTER const& counter) {
  // The loop starts at 1 because get_count_of raises an internal error for anything not above
  // DEV_ELEMENT_INVALID.
  std::vector<int> counts(generic(), 0);
  for (int e = 1; e < generic(); ++e) counts[e] = counter.get_count_of(static_cast<DEV_ELEMENT_ENUM>(e));
  return counts;
}

std::vector<CDB_ATOM_NODE*> flat_atoms(CDB_ATOM_NETLIST& netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  // The flattened walk also enters the child netlists of black boxes, so the list holds the same
  // atoms that counting the netlist itself reaches.
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return atoms;
}

// The netlist's counts, the same when its atoms are counted as its walk lists them.
std::vector<int> counts_of(CDB_ATOM_NETLIST& netlist) {
  // Separate counters keep the two ways of counting independent of each other.
  CUT_ATOM_COUNTER walked, listed;
  walked.count_used_resources(&netlist);
  listed.count_used_resources(flat_atoms(netlist));
  EXPECT_EQ(all_counts(listed), all_counts(walked));
  return all_counts(walked);
}

// All other elements are zero, so comparing with this also proves that nothing else was counted.
std::vector<int> only(DEV_ELEMENT_ENUM element, int count) {
  std::vector<int> counts(generic(), 0);
  counts[element] = count;
  return counts;
}

TEST(CutAtomCounter, ReadingNeedsACompletedCountAndARealElement) {
  CUT_ATOM_COUNTER counter;
  std::string const range = "elem_enum > DEV_ELEMENT_INVALID && elem_enum < dsym_get_generic_dev_element_enum()";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.get_count_of(DEV_ELEMENT_FF)), "Must count_used_resources first!");
  // The element's range is checked before the state: the same fresh counter reports a missing
  // count for FF but a range error here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.get_count_of(DEV_ELEMENT_INVALID)), range);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.count_used_resources(nullptr)), "netlist");
  // A count that failed on a null netlist does not make the counter readable.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.get_count_of(DEV_ELEMENT_FF)), "Must count_used_resources first!");

  CDB_ATOM_NETLIST empty;
  // An empty netlist is still a completed count, so afterwards all elements read as zero.
  counter.count_used_resources(&empty);
  EXPECT_EQ(all_counts(counter), std::vector<int>(generic(), 0));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.get_count_of(DEV_ELEMENT_INVALID)), range);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.get_count_of(generic())), range);
}

TEST(CutAtomCounter, ACountDescribesTheLastNetlistAlone) {
  CDB_ATOM_NETLIST registers, cells;
  for (int i = 0; i < 2; ++i) registers.create_node(CDB_ATOM_WYVREL_FF_ENUM);
  cells.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(&registers);
  EXPECT_EQ(all_counts(counter), only(DEV_ELEMENT_FF, 2));
  // Counting starts again from zero: the two registers of the first netlist are gone and one
  // LE_COMB is left.
  counter.count_used_resources(&cells);
  EXPECT_EQ(all_counts(counter), only(DEV_ELEMENT_LE_COMB, 1));
}

TEST(CutAtomCounter, ABlackBoxCountsTheAtomsOfItsChildNetlist) {
  CDB_ATOM_NETLIST top;
  CDB_ATOM_NETLIST* child = top.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox()->create_child_netlist();
  for (int i = 0; i < 3; ++i) child->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  // The box is the sole atom of the top netlist and adds nothing itself, so the result is the
  // three registers inside it.
  EXPECT_EQ(counts_of(top), only(dstr_get_dev_element_enum_by_string("FF"), 3));
}

TEST(CutAtomCounter, TheTypesOfNoElementCountNothing) {
  int const none[] = {1, 2, 11, 12, 25, 26, 53, 387};
  CDB_ATOM_NETLIST netlist;
  int made = 0;
  for (int type : none) {
    EXPECT_EQ(cut_atom_counter_table_row(type), std::vector<DEV_ELEMENT_ENUM>{generic()}) << type;
    auto const wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(type);
    // The translator answers the maximum atom type for a WYSIWYG type it cannot map; no atom can
    // be made of those, so just their table row is checked.
    if (DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(wysiwyg) == dsym_get_max_cdb_atom_type()) continue;
    netlist.create_node(wysiwyg);
    ++made;
  }
  // Guards the next check, which would pass trivially if every type had been skipped.
  EXPECT_GE(made, 4);
  EXPECT_EQ(counts_of(netlist), std::vector<int>(generic(), 0));
}

TEST(CutAtomCounter, RowsCountOnTheElementsTheyName) {
  struct CASE {
    int row;
    char const* element;
  } const cases[] = {{47, "FF"}, {38, "FF"}, {91, "KE8_30_HBMC"}, {247, "HSSI_K2677A"}, {9, "LE_COMB"},
                     {64, "EC"}, {85, "SYN_FF"}};
  for (CASE const& c : cases)
    EXPECT_EQ(cut_atom_counter_table_row(c.row), std::vector<DEV_ELEMENT_ENUM>{dstr_get_dev_element_enum_by_string(c.element)})
        << c.row;
  // The loop above resolves names through the same string lookup on which its expected values
  // rest. These two lines tie the rows to the enum constants directly.
  EXPECT_EQ(cut_atom_counter_table_row(47).front(), DEV_ELEMENT_FF);
  EXPECT_EQ(cut_atom_counter_table_row(247).front(), DEV_ELEMENT_HSSI_K2677A);
}

// The table's rows by the runs of one family prefix they come in, and the rows whose
// element is not the type's name without its prefix.
struct RUN {
  // Both bounds are inclusive. The runs must cover rows 0 to 387 without gap or overlap, since the
  // test visits a row through its run.
  int first, last;
  std::string prefix;
};
RUN const k_runs[] = {{0, 0, "VELTRONAV_"},   {1, 1, "BLACKBOX"},   {2, 2, "BOUNDARY_PORT"}, {3, 3, "VELTRONAV_"},
                      {4, 4, "WYVREL_"},      {5, 41, "DUSKAVEL_"}, {42, 62, "WYVREL_"},     {63, 80, "KESTRAMO_"},
                      {81, 86, "SYN_"},       {87, 88, "FREYAMO_"}, {89, 108, "KESTRAMO_"},  {109, 296, "WYVREL_"},
                      {297, 386, "DUSKAVEL_"}, {387, 387, "GENERIC_WYSIWYG_TYPE"}};

// An empty answer means that the row follows the general rule, where the element is the type's
// name without the run's prefix. The tests for no element are kept apart from this list.
std::string exception_element(int row) {
  if (row == 6 || row == 43 || row == 66) return "IO_INPUT_BUFFER";
  if (row == 7 || row == 44 || row == 67) return "IO_OUTPUT_BUFFER";
  if (row == 9 || row == 45) return "LE_COMB";
  if ((row >= 38 && row <= 41) || (row >= 47 && row <= 51) || (row >= 74 && row <= 78)) return "FF";
  if (row == 64 || row == 88) return "EC";
  if (row == 110) return "CLKBURSTBLOCK";
  if (row == 111) return "CLKDIVBLOCK";
  if (row == 290 || row == 385) return "TERMINATION_LOGIC";
  return "";
}

struct ROW {
  int number;
  std::string name;
  char const* element;  // null: no element
};

std::vector<ROW> table_rows() {
  std::vector<ROW> rows;
// The .def file is included with both row macros defined as a push_back, so the vector gets its
// rows in file order. #name turns the type's name into text as it is spelled there.
#define CUT_ATOM_COUNTER_ROW(number, name, element) rows.push_back({number, #name, element});
#define CUT_ATOM_COUNTER_NO_ELEMENT_ROW(number, name) rows.push_back({number, #name, nullptr});
#include "cut_atom_counter_elements.def"
  return rows;
}

TEST(CutAtomCounter, EveryRowFollowsItsRunAndTheExceptions) {
  std::vector<ROW> const rows = table_rows();
  // The .def rows and the compiled table must agree in size; the test ends here if not, because
  // the loop below indexes both by row number.
  ASSERT_EQ(static_cast<int>(rows.size()), 388);
  ASSERT_EQ(cut_atom_counter_table_size(), 388);
  int const none[] = {1, 2, 11, 12, 25, 26, 53, 387};
  int exceptions = 0;
  for (RUN const& run : k_runs) {
    for (int i = run.first; i <= run.last; ++i) {
      ROW const& row = rows[i];
      ASSERT_EQ(row.number, i);
      // rfind with position 0 can match at the start alone, which makes this a test for the
      // prefix.
      ASSERT_EQ(row.name.rfind(run.prefix, 0), 0u) << i << " " << row.name;
      bool const counts_nothing = std::find(std::begin(none), std::end(none), i) != std::end(none);
      std::string const special = exception_element(i);
      // Adds one for a row that has no element or a special one; a row of the general rule adds
      // zero.
      exceptions += counts_nothing || !special.empty();
      if (counts_nothing) {
        EXPECT_EQ(row.element, nullptr) << i;
        EXPECT_EQ(cut_atom_counter_table_row(i), std::vector<DEV_ELEMENT_ENUM>{generic()}) << i;
        continue;
      }
      ASSERT_NE(row.element, nullptr) << i;
      // Row 91 lies in the run with prefix "KESTRAMO_", so what follows that prefix in its name
      // must be "KE8_30_HBMC".
      std::string const expected = special.empty() ? row.name.substr(run.prefix.size()) : special;
      EXPECT_EQ(row.element, expected) << i << " " << row.name;
      EXPECT_EQ(cut_atom_counter_table_row(i),
                std::vector<DEV_ELEMENT_ENUM>{dstr_get_dev_element_enum_by_string(expected.c_str())})
          << i;
    }
  }
  // Eight rows have no element and 28 have a special one. The total catches a row lost from, or
  // added to, either list.
  EXPECT_EQ(exceptions, 36);
}

TEST(CutAtomCounter, UpdatingCountsRealElementsOnly) {
  CDB_ATOM_NETLIST empty;
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(&empty);
  // Unlike reading, updating passes over the invalid and the generic element without an error. A
  // repeated element counts once per mention, here twice. The empty count before it is what allows
  // the result to be read.
  counter.update_element_count_for({DEV_ELEMENT_INVALID, generic(), DEV_ELEMENT_LUTRAM, DEV_ELEMENT_LUTRAM});
  EXPECT_EQ(all_counts(counter), only(DEV_ELEMENT_LUTRAM, 2));
}

// An atom of a type defined at run time, beyond the catalogue, made as a WYSIWYG type of
// the same number, its definition naming the element.
CDB_ATOM_NODE* dynamic_atom(CDB_ATOM_NETLIST& netlist, int number, std::string const& element) {
  auto const type = static_cast<CDB_ATOM_TYPE>(number);
  auto const wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(number);
  // The type is registered first, then the WYSIWYG number that maps to it, and the atom is created
  // last. Both registrations outlast the netlist, so the tests use a different number for each
  // type.
  CDB_ATOM_DEFINITIONS::get_instance()->register_pure_dynamic_type_for_test(type, element);
  DBS_TRANSLATOR::register_wysiwyg_type_for_test(wysiwyg, type);
  // Static, so the infos outlive this call and the atoms created from them. Holding them by
  // pointer keeps their addresses fixed when the vector grows.
  static std::vector<std::unique_ptr<WYS_ATOM_TYPE_INFO>> infos;
  auto info = std::make_unique<WYS_ATOM_TYPE_INFO>();
  info->type = type;
  info->wysiwyg = wysiwyg;
  info->enum_name = "run-time type (test)";
  info->word = "run_time_type";
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(*infos.emplace_back(std::move(info)));
  netlist.add_node(atom);
  return atom;
}

TEST(CutAtomCounter, ARunTimeTypeCountsOnTheElementItsDefinitionNames) {
  CDB_ATOM_NETLIST unknown, lutram;
  // An element name that the device does not know is no error; the atom just counts nothing.
  dynamic_atom(unknown, 400, "NO_SUCH_ELEMENT");
  EXPECT_EQ(counts_of(unknown), std::vector<int>(generic(), 0));
  // The lower-case name still counts on LUTRAM, so the lookup does not depend on case.
  dynamic_atom(lutram, 401, "lutram");
  EXPECT_EQ(counts_of(lutram), only(DEV_ELEMENT_LUTRAM, 1));
}

TEST(CutAtomCounter, ATypeBeyondTheTableMustBePureDynamic) {
  CDB_ATOM_NETLIST netlist;
  // The table's rows end at 387, so 388 is the first number past them. Such a type is taken as one
  // defined at run time, and a catalogued type fails that check whether the netlist or a list of
  // atoms is counted.
  netlist.create_node(CDB_ATOM_KESTRAMO_TX_HSSI_PMA_RX_ATT_ENUM);  // WYSIWYG 388, a catalogued type
  CUT_ATOM_COUNTER counter;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.count_used_resources(&netlist)),
            "CDB_ATOM_DEFINITIONS::get_instance()->is_pure_dynamic(type)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(counter.count_used_resources(flat_atoms(netlist))),
            "CDB_ATOM_DEFINITIONS::get_instance()->is_pure_dynamic(type)");
}

}  // namespace
