// Output terms on atoms of every kind: the id that finds the term, its fan-out count and
// routing, through making, freeing and making again in the freed place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "netlist_fixture.h"
#include "wys/wys_catalogue.h"
#include "numbered_name.h"

namespace {

// An output term made for the test and the atom whose destruction frees it.
struct MADE {
  CDB_ATOM_NODE* owner;
  CDB_ATOM_OTERM* term;
};

// An atom of the first catalogued type of that kind with outputs, and its first output.
MADE make_of_kind(NETLIST_FIXTURE& f, CDB_ATOM_KIND kind) {
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    if (info.kind != kind || info.output_ports().empty()) continue;
    CDB_ATOM_NODE* atom = f.atom(type, "atom");
    auto const port = static_cast<DB_OUTPUT_PORT_TYPE>(info.output_ports().front().port_type_index);
    return {atom, atom->create_output_term(port)};
  }
  ADD_FAILURE() << "no catalogued type of kind " << int{kind} << " with outputs";
  return {nullptr, nullptr};
}

MADE make_node(NETLIST_FIXTURE& f) { return make_of_kind(f, CDB_ATOM_KIND_NODE); }
MADE make_dynamic(NETLIST_FIXTURE& f) { return make_of_kind(f, CDB_ATOM_KIND_DYNAMIC); }

MADE make_box_term(NETLIST_FIXTURE& f) {
  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "box");
  return {box, box->create_output_port(DB_DATA_OUT)->get_box_oterm()};
}

MADE make_port_term(NETLIST_FIXTURE& f) {
  CDB_ATOM_BLACKBOX* box = f.box(f.top(), "box");
  return {box, box->create_input_port(DB_DATA_IN)->get_inside_oterm()};
}

struct KIND_CASE {
  char const* name;
  CDB_ATOM_KIND kind;
  MADE (*make)(NETLIST_FIXTURE&);
};

KIND_CASE const KIND_CASES[] = {
    {"node", CDB_ATOM_KIND_NODE, make_node},
    {"dynamic", CDB_ATOM_KIND_DYNAMIC, make_dynamic},
    {"black box", CDB_ATOM_KIND_BLACKBOX, make_box_term},
    {"boundary port", CDB_ATOM_KIND_BOUNDARY_PORT, make_port_term},
};

std::vector<CDB_ATOM_ITERM*> loads_beside(NETLIST_FIXTURE& f, CDB_ATOM_OTERM* source, int count) {
  std::vector<CDB_ATOM_ITERM*> loads;
  for (int k = 0; k < count; ++k) {
    CDB_ATOM_NODE* load = f.lcell(source->get_atom()->get_parent_netlist(), numbered("load", k));
    loads.push_back(NETLIST_FIXTURE::in(load));
    NETLIST_FIXTURE::connect(source, loads.back());
  }
  return loads;
}

// The term's id finds it and is the number its atom's slot holds; a fresh term drives
// nothing and has no routing.
void expect_fresh(CDB_ATOM_OTERM* term) {
  ASSERT_NE(term, nullptr);
  EXPECT_NE(term->get_id(), 0u);
  EXPECT_EQ(CDB_ATOM_TERMS::oterm(term->get_id()), term);
  EXPECT_EQ(term->get_atom()->get_output_term_by_type(term->get_port_type(), term->get_port_index()), term);
  EXPECT_EQ(term->get_number_of_raw_fanouts(), 0u);
  EXPECT_EQ(term->get_first_raw_fanout(), nullptr);
  EXPECT_FALSE(term->get_routing());
}

}  // namespace

TEST(OutputTerm, IdFanOutsAndRoutingThroughMakingFreeingAndReuseOnEveryKind) {
  for (KIND_CASE const& c : KIND_CASES) {
    SCOPED_TRACE(c.name);
    NETLIST_FIXTURE f;
    MADE const made = c.make(f);
    ASSERT_NE(made.term, nullptr);
    EXPECT_EQ(int{made.term->get_atom()->get_kind()}, int{c.kind});
    expect_fresh(made.term);
    std::uint32_t const id = made.term->get_id();

    std::vector<CDB_ATOM_ITERM*> const loads = loads_beside(f, made.term, 3);
    EXPECT_EQ(made.term->get_number_of_raw_fanouts(), 3u);
    EXPECT_EQ(made.term->get_first_raw_fanout(), loads.front());
    for (CDB_ATOM_ITERM* load : loads) EXPECT_EQ(load->get_source(), made.term);
    made.term->delete_fanout(loads[1], 0);
    EXPECT_EQ(made.term->get_number_of_raw_fanouts(), 2u);
    made.term->set_routing({id, 5, 6});
    EXPECT_EQ(made.term->get_routing().to_vector(), (std::vector<std::uint32_t>{id, 5, 6}));

    // The loads of a term inside the box go with it.
    bool const loads_stay = made.term->get_atom()->get_parent_netlist() == f.top();
    f.top()->destroy_node(made.owner);
    for (CDB_ATOM_ITERM* load : loads_stay ? loads : std::vector<CDB_ATOM_ITERM*>{})
      EXPECT_EQ(load->get_source(), nullptr);

    MADE const again = c.make(f);
    EXPECT_EQ(again.term->get_id(), id);
    expect_fresh(again.term);
  }
}

// Many terms made, every other one freed and made again: each id finds its own term, and
// the ids of live terms are distinct.
TEST(OutputTerm, IdsOfTermsMadeAgainInFreedPlacesFindTheirTerms) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* cell = f.lcell(f.top(), "wide");
  std::vector<CDB_ATOM_OTERM*> terms;
  for (unsigned short k = 0; k < 600; ++k) terms.push_back(cell->create_output_term(DB_COMB_OUT, k));
  for (std::size_t k = 0; k < terms.size(); k += 2) cell->delete_output_term(terms[k]);
  for (std::size_t k = 0; k < terms.size(); k += 2)
    terms[k] = cell->create_output_term(DB_COMB_OUT, static_cast<unsigned short>(k));
  std::vector<std::uint32_t> ids;
  for (CDB_ATOM_OTERM* term : terms) {
    EXPECT_EQ(CDB_ATOM_TERMS::oterm(term->get_id()), term);
    ids.push_back(term->get_id());
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}
