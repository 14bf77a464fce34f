// Building atoms from decoded records: terms listed in any order of their port map,
// and names that several atoms may share (the top) or none may.
#include <gtest/gtest.h>

#include <string>

#include <tbb/task_arena.h>

#include "cdb/cdb_atom_netlist.h"
#include "khd_test_support.h"

namespace {

// A design file of `count` atom records.
std::string design(std::string const& atoms, int count) {
  return "{\"format\": \"korvane design\", \"version\": 1, \"snapshot\": \"final\"}\n"
         "{\"namespace\": \"bench\", \"compile_status\": [1, 4]}\n"
         "{\"chip\": \"DUS-D4-F484-C6\", \"part\": \"DUS-D4-F484-C6\", \"user_family\": \"Duskavel\", "
         "\"base_family\": \"Duskavel\"}\n"
         "{\"netlist\": \"top\", \"atoms\": " + std::to_string(count) +
         ", \"iterms\": 12, \"oterms\": 2, \"names\": 4}\n" + atoms + "{\"end\": " + std::to_string(count) + "}\n";
}

// A logic cell's record: its inputs as listed, one output.
std::string lcell(int id, std::string const& name, std::string const& inputs) {
  return "{\"atom\": " + std::to_string(id) + ", \"type\": \"duskavel_lcell_comb\", \"name\": \"" + name +
         "\", \"in\": " + inputs + ", \"out\": [[\"DB_COMB_OUT\", 0]]}\n";
}

struct INPUT_ORDER {
  char const* what;
  char const* inputs;
};

// Each input is found at its port, whatever the order it is listed in.
TEST(DesignBuild, InputsListedInAnyOrderAreFoundAtTheirPorts) {
  INPUT_ORDER const orders[] = {
      {"rising", R"([["DB_DATA_A", 0], ["DB_DATA_C", 0], ["DB_DATA_F", 0]])"},
      {"falling", R"([["DB_DATA_F", 0], ["DB_DATA_C", 0], ["DB_DATA_A", 0]])"},
      {"mixed", R"([["DB_DATA_C", 0], ["DB_DATA_A", 0], ["DB_DATA_F", 0]])"},
  };
  for (INPUT_ORDER const& order : orders) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::string(order.what) + " on " + std::to_string(threads));
      std::string error;
      std::unique_ptr<KHD_PARTITION_STATE> state;
      std::string const text = design(lcell(1, "top|a", order.inputs), 1);
      tbb::task_arena(threads).execute([&] { state = khd_test_parse(text, &error); });
      ASSERT_NE(state, nullptr) << error;
      CDB_ATOM_NODE const* atom = state->get_atom_netlist()->get_first_atom();
      ASSERT_NE(atom, nullptr);
      for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_C, DB_DATA_F}) {
        CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port);
        ASSERT_NE(term, nullptr);
        EXPECT_EQ(term->get_port_type(), port);
      }
      EXPECT_EQ(atom->get_input_term_by_type(DB_DATA_B), nullptr);
    }
  }
}

// Atoms named after the top share its name; two of another name are refused.
TEST(DesignBuild, OnlyTheTopNameIsSharedByAtoms) {
  std::string const inputs = R"([["DB_DATA_A", 0]])";
  std::string error;
  std::string const atoms = lcell(1, "", inputs) + lcell(2, "", inputs) + lcell(3, "top|b", inputs);
  auto const shared = khd_test_parse(design(atoms, 3), &error);
  ASSERT_NE(shared, nullptr) << error;
  EXPECT_EQ(shared->get_atom_netlist()->size(), 3u);
  EXPECT_EQ(khd_test_parse(design(lcell(1, "top|b", inputs) + lcell(2, "top|b", inputs), 2), &error), nullptr);
  EXPECT_EQ(error, "test.kdb:6: atom 2: instance name \"top|b\" is also the name of atom 1 (line 5)");
}

}  // namespace
