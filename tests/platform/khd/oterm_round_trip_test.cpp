// Output terms through a save and a load: the loaded terms' ids find them, and each keeps
// its place, fan-outs and routing.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "khd/khd_synthetic_design.h"
#include "khd_test_support.h"

namespace {

// What an output term carries, in its atom's slot order.
struct OTERM_FACTS {
  unsigned slot = 0;
  int port = 0;
  unsigned index = 0;
  unsigned fanouts = 0;
  std::vector<std::uint32_t> routing;
  bool operator==(OTERM_FACTS const&) const = default;
};

std::vector<OTERM_FACTS> oterm_facts(CDB_ATOM_NETLIST const& netlist, std::unordered_set<std::uint32_t>& ids) {
  std::vector<OTERM_FACTS> facts;
  for (CDB_ATOM_NODE const* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s) {
      CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s);
      if (!t) continue;
      EXPECT_EQ(CDB_ATOM_TERMS::oterm(t->get_id()), t);
      EXPECT_TRUE(ids.insert(t->get_id()).second) << "id " << t->get_id() << " twice";
      facts.push_back({s, t->get_port_type(), t->get_port_index(), t->get_number_of_raw_fanouts(),
                       t->get_routing() ? t->get_routing().to_vector() : std::vector<std::uint32_t>{}});
    }
  }
  return facts;
}

}  // namespace

TEST(OutputTermRoundTrip, LoadedTermsAreFoundByTheirIdsAndKeepFanOutsAndRouting) {
  auto const original = khd_make_synthetic_design({.atoms = 3000, .seed = 5});
  std::string const text = khd_test_format(*original);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_EQ(khd_test_format(*copy), text);
  std::unordered_set<std::uint32_t> ids;  // both designs' terms are live at once
  std::vector<OTERM_FACTS> const before = oterm_facts(*original->get_atom_netlist(), ids);
  EXPECT_GT(before.size(), 3000u);
  EXPECT_TRUE(oterm_facts(*copy->get_atom_netlist(), ids) == before);
}
