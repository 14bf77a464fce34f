// The atom record holds its instance name and its parameter run by 32-bit numbers: a
// name by its process-wide number, a run by its place in the store's word range.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "hdb/hdb_instance_name.h"
#include "wys/wys_catalogue.h"
#include "numbered_name.h"

namespace {

CGA_INTERFACE& store() { return *cga_current_interface(); }

// A table of `count` names below its root, "n0" ... in id order.
std::unique_ptr<HDB_NAME_TABLE> table_of(unsigned count) {
  auto table = std::make_unique<HDB_NAME_TABLE>();
  for (unsigned i = 0; i < count; ++i) table->create(table->get_root(), numbered("n", i));
  return table;
}

// More names than a page of the table holds.
constexpr unsigned PAGES_OF_NAMES = 1500;

// Numbers of names of tables living side by side, across their pages, are distinct and
// answer their own names; a table made after one went takes its numbers again.
TEST(InstanceNameNumber, NumbersAnswerTheirNamesAcrossPagesAndTables) {
  EXPECT_EQ(HDB_INSTANCE_NAME::from_number(0), nullptr);
  auto const check_all = [](std::vector<HDB_NAME_TABLE*> const& tables, std::set<std::uint32_t>* numbers) {
    for (HDB_NAME_TABLE* table : tables)
      for (HDB_INSTANCE_NAME* name : table->get_names()) {
        std::uint32_t const number = name->get_number();
        EXPECT_NE(number, 0u);
        EXPECT_EQ(HDB_INSTANCE_NAME::from_number(number), name);
        EXPECT_TRUE(numbers->insert(number).second) << "a number given twice";
      }
  };
  auto first = table_of(PAGES_OF_NAMES);
  auto second = table_of(PAGES_OF_NAMES);
  std::set<std::uint32_t> numbers;
  check_all({first.get(), second.get()}, &numbers);

  std::uint32_t const gone = first->get(PAGES_OF_NAMES)->get_number();
  first.reset();
  auto third = table_of(PAGES_OF_NAMES);
  std::set<std::uint32_t> again;
  check_all({second.get(), third.get()}, &again);
  EXPECT_TRUE(again.contains(gone)) << "the numbers of a table gone are taken again";
  EXPECT_EQ(HDB_INSTANCE_NAME::from_number(gone)->get_table(), third.get());
}

// An atom of the kind in the netlist, of the type with the most integer parameters (a
// port atom with the box that makes it).
CDB_ATOM_NODE* make_of_kind(CDB_ATOM_NETLIST& netlist, CDB_ATOM_KIND kind) {
  if (kind == CDB_ATOM_KIND_BOUNDARY_PORT)
    return netlist.create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox()->create_input_port(DB_DATA_IN);
  CDB_ATOM_TYPE chosen = CDB_ATOM_TYPE{};
  bool found = false;
  std::size_t most = 0;
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    if (info.kind != kind || (found && info.ids_of(CGA_KIND_INT).size() <= most)) continue;
    chosen = type, found = true, most = info.ids_of(CGA_KIND_INT).size();
  }
  EXPECT_TRUE(found) << "no catalogued type of the kind";
  return found ? netlist.create_node(chosen) : nullptr;
}

// The integer parameters of the atom's type, at most eight: writing more than one grows
// the atom's run and moves it.
std::vector<CGA_INT_DATA_ENUM> int_params(CDB_ATOM_NODE const* atom) {
  std::vector<int> const& ids = atom->get_type_info().ids_of(CGA_KIND_INT);
  std::vector<CGA_INT_DATA_ENUM> out;
  for (std::size_t i = 0; i < std::min<std::size_t>(ids.size(), 8); ++i)
    out.push_back(static_cast<CGA_INT_DATA_ENUM>(ids[i]));
  return out;
}

void write_ints(CDB_ATOM_NODE* atom, int base) {
  std::vector<CGA_INT_DATA_ENUM> const ids = int_params(atom);
  for (std::size_t i = 0; i < ids.size(); ++i)
    ASSERT_TRUE(store().set_int_data(atom, ids[i], base + static_cast<int>(i)));
}

// Whether the atom reads the values write_ints wrote (base 0: none written).
bool reads_ints(CDB_ATOM_NODE const* atom, int base) {
  std::vector<CGA_INT_DATA_ENUM> const ids = int_params(atom);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    int value = -1;
    if (!store().get_int_data(atom, ids[i], &value) || value != (base ? base + static_cast<int>(i) : 0)) return false;
  }
  return true;
}

std::string path_of(CDB_ATOM_NODE const* atom) { return atom->get_string_hpath(); }

// For every kind: an atom keeps its name (on a later page of a table) and its parameters
// while other atoms of the kind, named from tables of their own, are made, given grown
// runs and destroyed with their netlists and tables; an atom that takes a freed id starts
// with neither, and reads what it is given.
TEST(AtomRecord, NameAndParametersOfEveryKindHoldThroughChurnAndReusedIds) {
  struct CASE {
    CDB_ATOM_KIND kind;
    char const* label;
    bool has_params;
  };
  CASE const cases[] = {{CDB_ATOM_KIND_NODE, "node", true},
                        {CDB_ATOM_KIND_DYNAMIC, "dynamic", true},
                        {CDB_ATOM_KIND_BLACKBOX, "black box", false},
                        {CDB_ATOM_KIND_BOUNDARY_PORT, "boundary port", false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.label);
    auto const kept_names = table_of(PAGES_OF_NAMES);
    CDB_ATOM_NETLIST kept_netlist;
    CDB_ATOM_NODE* const kept = make_of_kind(kept_netlist, c.kind);
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->get_kind(), c.kind);
    if (c.has_params) {
      ASSERT_FALSE(int_params(kept).empty());
    }
    kept->set_instance_name(kept_names->get(PAGES_OF_NAMES));
    write_ints(kept, 100);
    for (int round = 1; round <= 3; ++round) {
      std::set<std::uint32_t> freed;
      {
        auto const names = table_of(PAGES_OF_NAMES);
        CDB_ATOM_NETLIST doomed;
        CDB_ATOM_NODE* const atom = make_of_kind(doomed, c.kind);
        atom->set_instance_name(names->get(static_cast<std::uint32_t>(round * 500)));
        write_ints(atom, 10 * round);
        EXPECT_EQ(path_of(atom), numbered("n", round * 500 - 2));
        EXPECT_TRUE(reads_ints(atom, 10 * round));
        freed.insert(atom->get_id());
        if (CDB_ATOM_BOUNDARY_PORT const* port = atom->as_boundary_port()) freed.insert(port->get_blackbox()->get_id());
      }
      auto const fresh_names = table_of(PAGES_OF_NAMES);
      CDB_ATOM_NETLIST fresh_netlist;
      CDB_ATOM_NODE* const fresh = make_of_kind(fresh_netlist, c.kind);
      EXPECT_TRUE(freed.contains(fresh->get_id())) << "the new atom takes a freed id";
      EXPECT_EQ(fresh->get_instance_name(), nullptr);
      EXPECT_EQ(fresh->param_words(), nullptr);
      EXPECT_TRUE(reads_ints(fresh, 0));
      fresh->set_instance_name(fresh_names->get(2));
      write_ints(fresh, 50);
      EXPECT_EQ(path_of(fresh), "n0");
      EXPECT_TRUE(reads_ints(fresh, 50));
    }
    EXPECT_EQ(kept->get_instance_name(), kept_names->get(PAGES_OF_NAMES));
    EXPECT_EQ(path_of(kept), numbered("n", PAGES_OF_NAMES - 2));
    EXPECT_TRUE(reads_ints(kept, 100));
    kept->set_instance_name(nullptr);
    EXPECT_EQ(kept->get_instance_name(), nullptr);
  }
}

}  // namespace
