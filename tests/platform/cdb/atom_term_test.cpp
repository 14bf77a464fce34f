// Terms' atoms by id and the attributes few terms have: an input term's delay chain,
// global type, connect state and a usage other than its port type, an output term's
// instance name and name id. Each is read back, cloned and cleared, and leaves nothing
// behind when its term goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "netlist_fixture.h"

namespace {

std::uint64_t side_entries() { return CDB_ATOM_FACTORY::get_store_usage().side_entries; }

// The ways a term is freed: deleted alone, with its atom, or with its whole netlist.
enum class FREED { DELETE_TERM, DESTROY_ATOM, DESTROY_NETLIST };
constexpr FREED ALL_WAYS[] = {FREED::DELETE_TERM, FREED::DESTROY_ATOM, FREED::DESTROY_NETLIST};

// Frees the cell's term that way; `delete_term` deletes it alone.
template <class DELETE>
void free_term(FREED how, std::unique_ptr<NETLIST_FIXTURE>& fixture, CDB_ATOM_NODE* cell, DELETE const& delete_term) {
  if (how == FREED::DELETE_TERM) delete_term();
  if (how == FREED::DESTROY_ATOM) CDB_ATOM_FACTORY::destroy_node(cell);
  if (how == FREED::DESTROY_NETLIST) fixture.reset();
}

// Frees the cell's output term that way: the side tables hold what they held `before`,
// and the output term made next (the cell's own again after a delete, else a new
// cell's) takes the freed term's place. Answers that term.
CDB_ATOM_OTERM* oterm_made_in_freed_place(FREED how, std::unique_ptr<NETLIST_FIXTURE>& fixture, CDB_ATOM_NODE* cell,
                                          CDB_ATOM_OTERM* out, std::uint64_t before) {
  std::uint32_t const id = out->get_id();
  free_term(how, fixture, cell, [&] { cell->delete_output_term(out); });
  EXPECT_EQ(side_entries(), before);
  if (!fixture) fixture = std::make_unique<NETLIST_FIXTURE>();
  CDB_ATOM_NODE* next = fixture->lcell(fixture->top(), "next");
  CDB_ATOM_OTERM* again = how == FREED::DELETE_TERM ? NETLIST_FIXTURE::out(cell) : NETLIST_FIXTURE::out(next);
  EXPECT_EQ(again->get_id(), id);  // the freed term's place
  return again;
}

// One rare attribute of an input term: how to set it, whether a term carries it, and
// how to clear it again; and whether a clone takes it (a term keeps its own usage).
struct RARE_CASE {
  char const* what;
  std::function<void(CDB_ATOM_ITERM*)> set;
  std::function<bool(CDB_ATOM_ITERM const*)> carries;
  std::function<void(CDB_ATOM_ITERM*)> clear;
  bool cloned = true;
};

std::vector<RARE_CASE> rare_cases() {
  return {
      {"delay chain", [](CDB_ATOM_ITERM* t) { t->set_delay_chain(8, 3); },
       [](CDB_ATOM_ITERM const* t) { return t->use_delay_chain(8) && t->get_delay_chain_index(8) == 3; },
       [](CDB_ATOM_ITERM* t) { t->clear_delay_chain(); }},
      {"delay chain without an index", [](CDB_ATOM_ITERM* t) { t->set_delay_chain(5, -1); },
       [](CDB_ATOM_ITERM const* t) { return t->use_delay_chain(5) && t->get_delay_chain_index(5) == -1; },
       [](CDB_ATOM_ITERM* t) { t->clear_delay_chain(); }},
      {"global type", [](CDB_ATOM_ITERM* t) { t->set_global_type(-16); },
       [](CDB_ATOM_ITERM const* t) { return t->get_global_type() == -16; },
       [](CDB_ATOM_ITERM* t) { t->set_global_type(0); }},
      {"connect state", [](CDB_ATOM_ITERM* t) { t->disconnect_from_source(2); },
       [](CDB_ATOM_ITERM const* t) { return t->get_connect_state() == 2; },
       [](CDB_ATOM_ITERM* t) { t->disconnect_from_source(0); }},
      {"usage", [](CDB_ATOM_ITERM* t) { t->set_usage_as(DB_DATA_F); },
       [](CDB_ATOM_ITERM const* t) { return t->is_used_as(DB_DATA_F) && t->get_any_usage_as() == DB_DATA_F; },
       [](CDB_ATOM_ITERM* t) { t->clear_usage_as(); }, false},
  };
}

bool has_no_rare_attribute(CDB_ATOM_ITERM const* term) {
  return !term->use_delay_chain(8) && !term->use_delay_chain(5) && term->get_delay_chain_index(8) == -1 &&
         term->get_global_type() == 0 && term->get_connect_state() == 0 &&
         term->get_any_usage_as() == term->get_port_type() && term->is_used_as(term->get_port_type());
}

TEST(AtomTermRare, SetReadClonedAndCleared) {
  for (RARE_CASE const& c : rare_cases()) {
    SCOPED_TRACE(c.what);
    NETLIST_FIXTURE fixture;
    std::uint64_t const before = side_entries();
    CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
    CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(cell, 0);
    CDB_ATOM_ITERM* neighbour = NETLIST_FIXTURE::in(cell, 1);
    c.set(term);
    EXPECT_TRUE(c.carries(term));
    EXPECT_TRUE(has_no_rare_attribute(neighbour));

    CDB_ATOM_ITERM* clone = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "clone"));
    clone->initialize_clone(*term);
    EXPECT_EQ(c.carries(clone), c.cloned);
    EXPECT_EQ(side_entries(), before + (c.cloned ? 2 : 1));

    c.clear(term);
    EXPECT_TRUE(has_no_rare_attribute(term));
    EXPECT_EQ(c.carries(clone), c.cloned);
    // A clone of a plain term loses what it carried.
    clone->initialize_clone(*neighbour);
    EXPECT_TRUE(has_no_rare_attribute(clone));
    EXPECT_EQ(side_entries(), before);
  }
}

// The attributes of one term are kept together: clearing one keeps the others.
TEST(AtomTermRare, AttributesOfOneTermAreIndependent) {
  NETLIST_FIXTURE fixture;
  std::uint64_t const before = side_entries();
  CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "cell"));
  std::vector<RARE_CASE> const cases = rare_cases();
  for (RARE_CASE const* c : {&cases[0], &cases[2], &cases[3]}) c->set(term);
  EXPECT_EQ(side_entries(), before + 1);
  cases[2].clear(term);
  EXPECT_TRUE(cases[0].carries(term));
  EXPECT_TRUE(cases[3].carries(term));
  EXPECT_EQ(term->get_global_type(), 0);
  cases[0].clear(term);
  cases[3].clear(term);
  EXPECT_TRUE(has_no_rare_attribute(term));
  EXPECT_EQ(side_entries(), before);
}

// A clone keeps its own usage, also when the term it copies has a usage of its own.
TEST(AtomTermRare, CloneKeepsItsOwnUsage) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "cell"));
  CDB_ATOM_ITERM* clone = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "clone"), 1);
  term->set_usage_as(DB_DATA_F);
  term->set_global_type(3);
  clone->set_usage_as(DB_DATA_E);
  clone->initialize_clone(*term);
  EXPECT_EQ(clone->get_any_usage_as(), DB_DATA_E);
  EXPECT_EQ(clone->get_global_type(), 3);
  clone->initialize_clone(*NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "plain")));
  EXPECT_EQ(clone->get_any_usage_as(), DB_DATA_E);
  EXPECT_EQ(clone->get_global_type(), 0);
}

// The ports one direction's usage test uses: the term's own, the usage set on it and the
// port type it is given.
template <class PORT>
struct USAGE_PORTS {
  PORT own, used, moved;
};

void replace_by_type(CDB_ATOM_NODE* cell, CDB_ATOM_ITERM* term, DB_INPUT_PORT_TYPE port) {
  cell->replace_input_term_by_type(term, port);
}
void replace_by_type(CDB_ATOM_NODE* cell, CDB_ATOM_OTERM* term, DB_OUTPUT_PORT_TYPE port) {
  cell->replace_output_term_by_type(term, port);
}

// The usage stays when the term's port type changes, however the type is changed; a
// usage equal to the port type is no attribute of the term's own (no side entry).
template <class TERM, class PORT>
void check_usage_stays(TERM* (*make)(CDB_ATOM_NODE*), USAGE_PORTS<PORT> ports) {
  enum class HOW { SET_PORT_TYPE, REPLACE_BY_TYPE };
  for (HOW how : {HOW::SET_PORT_TYPE, HOW::REPLACE_BY_TYPE}) {
    for (bool own_usage : {false, true}) {
      SCOPED_TRACE(static_cast<int>(how) * 2 + own_usage);
      NETLIST_FIXTURE fixture;
      std::uint64_t const before = side_entries();
      CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
      TERM* term = make(cell);
      if (own_usage) term->set_usage_as(ports.used);
      EXPECT_EQ(side_entries(), before + own_usage);
      PORT const usage = own_usage ? ports.used : ports.own;
      if (how == HOW::SET_PORT_TYPE) term->set_port_type(ports.moved);
      if (how == HOW::REPLACE_BY_TYPE) replace_by_type(cell, term, ports.moved);
      EXPECT_EQ(term->get_port_type(), ports.moved);
      EXPECT_EQ(term->get_any_usage_as(), usage);
      EXPECT_FALSE(term->is_used_as(ports.moved));
      term->set_usage_as(ports.moved);
      EXPECT_TRUE(term->is_used_as(ports.moved));
      EXPECT_EQ(side_entries(), before);
      term->set_usage_as(usage);
      term->clear_usage_as();
      EXPECT_EQ(term->get_any_usage_as(), ports.moved);
      EXPECT_EQ(side_entries(), before);
    }
  }
}

TEST(AtomTermRare, UsageStaysWhenThePortTypeChanges) {
  {
    SCOPED_TRACE("input");
    check_usage_stays(+[](CDB_ATOM_NODE* cell) { return NETLIST_FIXTURE::in(cell); },
                      USAGE_PORTS<DB_INPUT_PORT_TYPE>{DB_DATA_A, DB_DATA_F, DB_DATA_C});
  }
  {
    SCOPED_TRACE("output");
    check_usage_stays(+[](CDB_ATOM_NODE* cell) { return NETLIST_FIXTURE::out(cell); },
                      USAGE_PORTS<DB_OUTPUT_PORT_TYPE>{DB_COMB_OUT, DB_REG_OUT, DB_CARRY_OUT});
  }
}

// An output term's usage of its own goes with the term: its place, reused, starts
// used as its own port type, however the term was freed.
TEST(AtomTermRare, OutputUsageGoesWithTheTerm) {
  for (FREED how : ALL_WAYS) {
    SCOPED_TRACE(static_cast<int>(how));
    auto fixture = std::make_unique<NETLIST_FIXTURE>();
    std::uint64_t const before = side_entries();
    CDB_ATOM_NODE* cell = fixture->lcell(fixture->top(), "cell");
    CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(cell);
    out->set_usage_as(DB_REG_OUT);
    EXPECT_TRUE(out->is_registered());
    CDB_ATOM_OTERM* again = oterm_made_in_freed_place(how, fixture, cell, out, before);
    EXPECT_TRUE(again->is_used_as(DB_COMB_OUT));
    EXPECT_FALSE(again->is_registered());
  }
}

// A term keeps its attributes when it moves to another slot of its atom, and so does
// the term it trades places with.
TEST(AtomTermRare, KeptWhenTheTermChangesSlots) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  CDB_ATOM_ITERM* a = NETLIST_FIXTURE::in(cell, 0);
  CDB_ATOM_ITERM* b = NETLIST_FIXTURE::in(cell, 1);
  a->set_delay_chain(8, 3);
  b->set_global_type(5);
  b->set_usage_as(DB_DATA_F);
  cell->replace_input_term_by_type(a, DB_DATA_B);
  cell->replace_input_term_by_type(b, DB_DATA_A);
  EXPECT_EQ(cell->get_input_term_by_type(DB_DATA_B), a);
  EXPECT_EQ(a->get_delay_chain_index(8), 3);
  EXPECT_EQ(b->get_any_usage_as(), DB_DATA_F);
  EXPECT_EQ(a->get_global_type(), 0);
  EXPECT_EQ(b->get_global_type(), 5);
  EXPECT_FALSE(b->use_delay_chain(8));
}

// However a term is freed (deleted alone, with its atom, or with a whole netlist) its
// entry goes, and the term made next in its place starts without attributes.
TEST(AtomTermRare, DroppedWhenTheTermIsFreedAndItsNumberReused) {
  for (FREED how : ALL_WAYS) {
    for (RARE_CASE const& c : rare_cases()) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(static_cast<int>(how));
      std::uint64_t const before = side_entries();
      auto fixture = std::make_unique<NETLIST_FIXTURE>();
      CDB_ATOM_NODE* cell = fixture->lcell(fixture->top(), "cell");
      CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(cell);
      c.set(term);
      EXPECT_EQ(side_entries(), before + 1);
      free_term(how, fixture, cell, [&] { cell->delete_input_term(term); });
      EXPECT_EQ(side_entries(), before);

      if (!fixture) fixture = std::make_unique<NETLIST_FIXTURE>();
      CDB_ATOM_NODE* next = fixture->lcell(fixture->top(), "next");
      CDB_ATOM_ITERM* again = NETLIST_FIXTURE::in(next);
      EXPECT_EQ(again, term);  // the freed term's place
      EXPECT_EQ(again->get_atom(), next);
      EXPECT_TRUE(has_no_rare_attribute(again));
    }
  }
}

TEST(AtomTermName, SetReadClearedAndDroppedWithItsTerm) {
  for (FREED how : ALL_WAYS) {
    SCOPED_TRACE(static_cast<int>(how));
    std::uint64_t const before = side_entries();
    auto fixture = std::make_unique<NETLIST_FIXTURE>();
    CDB_ATOM_NODE* cell = fixture->lcell(fixture->top(), "cell");
    CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(cell);
    CDB_ATOM_OTERM* sum = cell->create_output_term(DB_SUM_OUT);
    EXPECT_EQ(out->get_instance_name(), nullptr);
    EXPECT_EQ(out->get_string_hpath(), "");
    HDB_INSTANCE_NAME* name = fixture->names().get_root()->create_child("cell~out");
    out->set_instance_name(name);
    EXPECT_EQ(out->get_instance_name(), name);
    EXPECT_EQ(out->get_string_hpath(), name->get_hierarchy_path());
    EXPECT_EQ(sum->get_instance_name(), nullptr);
    EXPECT_EQ(side_entries(), before + 1);
    out->set_instance_name(nullptr);
    EXPECT_EQ(out->get_instance_name(), nullptr);
    EXPECT_EQ(side_entries(), before);
    cell->delete_output_term(sum);

    out->set_instance_name(name);
    EXPECT_EQ(oterm_made_in_freed_place(how, fixture, cell, out, before)->get_instance_name(), nullptr);
  }
}

// An output term's name id: read back, cleared, and gone with its term, whose place
// the next term takes without one.
TEST(AtomTermName, NameIdSetReadClearedAndDroppedWithItsTerm) {
  for (FREED how : ALL_WAYS) {
    SCOPED_TRACE(static_cast<int>(how));
    std::uint64_t const before = side_entries();
    auto fixture = std::make_unique<NETLIST_FIXTURE>();
    CDB_ATOM_NODE* cell = fixture->lcell(fixture->top(), "cell");
    CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(cell);
    CDB_ATOM_OTERM* sum = cell->create_output_term(DB_SUM_OUT);
    EXPECT_EQ(out->get_instance_name_id(), 0u);
    out->set_instance_name_id(4000000000u);
    sum->set_instance_name_id(7);
    HDB_INSTANCE_NAME* name = fixture->names().get_root()->create_child("cell~out");
    out->set_instance_name(name);
    EXPECT_EQ(out->get_instance_name_id(), 4000000000u);
    EXPECT_EQ(sum->get_instance_name_id(), 7u);
    EXPECT_EQ(side_entries(), before + 3);
    out->set_instance_name(nullptr);  // the name and its id are apart
    EXPECT_EQ(out->get_instance_name_id(), 4000000000u);
    sum->set_instance_name_id(0);
    EXPECT_EQ(sum->get_instance_name_id(), 0u);
    EXPECT_EQ(side_entries(), before + 1);
    cell->delete_output_term(sum);

    out->set_instance_name(name);
    EXPECT_EQ(oterm_made_in_freed_place(how, fixture, cell, out, before)->get_instance_name_id(), 0u);
  }
}

// Threads that edit the attributes of their own terms at once do not disturb each
// other, as when the attributes lay in the terms. Built with KORVANE_TSAN=ON this runs
// under ThreadSanitizer.
TEST(AtomTermRare, TermsOfSeveralThreadsAreEditedAtOnce) {
  constexpr int THREADS = 4, TERMS = 500, ROUNDS = 20;
  NETLIST_FIXTURE fixture;
  std::uint64_t const before = side_entries();
  std::vector<std::vector<CDB_ATOM_ITERM*>> terms(THREADS);
  std::vector<std::vector<CDB_ATOM_OTERM*>> outs(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    for (int i = 0; i < TERMS; ++i) {
      CDB_ATOM_NODE* atom = fixture.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
      terms[t].push_back(NETLIST_FIXTURE::in(atom));
      outs[t].push_back(NETLIST_FIXTURE::out(atom));
    }
  }
  HDB_INSTANCE_NAME* name = fixture.names().get_root()->create_child("shared");
  std::vector<int> wrong(THREADS, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < ROUNDS; ++round) {
        for (int i = 0; i < TERMS; ++i) {
          terms[t][i]->set_delay_chain(t + 1, i);
          if (i % 2) outs[t][i]->set_instance_name(name);
        }
        for (int i = 0; i < TERMS; ++i) {
          wrong[t] += terms[t][i]->get_delay_chain_index(t + 1) != i;
          wrong[t] += outs[t][i]->get_instance_name() != (i % 2 ? name : nullptr);
          terms[t][i]->clear_delay_chain();
          outs[t][i]->set_instance_name(nullptr);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(THREADS, 0));
  EXPECT_EQ(side_entries(), before);
}

// Terms name their atoms by id: atoms whose ids lie in several chunks of the atom
// table are all found again, also after atoms before them are destroyed.
TEST(AtomTerm, AtomOfEveryTermAcrossChunksOfIds) {
  constexpr std::uint32_t ID_CHUNK = 1u << 14;  // ids in one chunk of the atom table
  constexpr int ATOMS = 40000;
  auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
  std::vector<CDB_ATOM_NODE*> atoms;
  std::vector<CDB_ATOM_ITERM*> terms;
  std::vector<CDB_ATOM_OTERM*> outs;
  for (int i = 0; i < ATOMS; ++i) {
    atoms.push_back(netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM));
    terms.push_back(NETLIST_FIXTURE::in(atoms.back(), i % 4));
    outs.push_back(NETLIST_FIXTURE::out(atoms.back()));
  }
  EXPECT_GE((atoms.back()->get_id() - atoms.front()->get_id()) / ID_CHUNK, 2u);
  for (int i = 0; i < ATOMS; i += 2) CDB_ATOM_FACTORY::destroy_node(atoms[i]);
  int wrong = 0;
  for (int i = 1; i < ATOMS; i += 2) wrong += terms[i]->get_atom() != atoms[i] || outs[i]->get_atom() != atoms[i];
  EXPECT_EQ(wrong, 0);
}

}  // namespace
