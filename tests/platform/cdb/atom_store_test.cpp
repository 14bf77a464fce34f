// The atom store: id reuse, stale handles, flat memory under churn and lock-free lookups.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "cdb/cdb_atom_bulk_build.h"
#include "cdb/cdb_atom_bulk_link.h"
#include "cdb_atom_store.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "mem/mem_heap.h"
#include "mem/mem_populate.h"
#include "netlist_fixture.h"
#include "numbered_name.h"

namespace {

// A logic cell with one input and one output and nothing else: a tool's helper atom.
CDB_ATOM_NODE* helper_atom() {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  NETLIST_FIXTURE::in(atom);
  NETLIST_FIXTURE::out(atom);
  return atom;
}

TEST(AtomStore, FreedIdIsReusedAndTheOldHandleIsRefused) {
  CDB_ATOM_NODE* first = helper_atom();
  CDB_ATOM_HANDLE const old = first->get_handle();
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(old), first);
  CDB_ATOM_FACTORY::destroy_node(first);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(old), nullptr);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom_by_id(old.id), nullptr);

  CDB_ATOM_NODE* second = helper_atom();
  EXPECT_EQ(second->get_id(), old.id);
  EXPECT_NE(second->get_handle(), old);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(old), nullptr);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(second->get_handle()), second);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom_by_id(old.id), second);
  CDB_ATOM_FACTORY::destroy_node(second);
}

// What few atoms have (implementation, primary output) is kept by atom id: it goes
// with the atom, and the next atom to get the id starts without it.
TEST(AtomStore, AnAtomsRareDataGoesWithItAndNotToTheNextWithItsId) {
  CDB_ATOM_NODE* first = helper_atom();
  first->set_device_element({7});
  first->set_register_kind(5);
  first->set_primary_oterm(first->get_oterm_slot(0));
  std::uint32_t const id = first->get_id();
  CDB_ATOM_FACTORY::destroy_node(first);

  CDB_ATOM_NODE* second = helper_atom();
  ASSERT_EQ(second->get_id(), id);
  EXPECT_TRUE(second->get_device_element().is_none());
  EXPECT_EQ(second->get_register_kind(), 0);
  EXPECT_EQ(second->get_primary_oterm_slot(), CDB_ATOM_NODE::NO_SLOT);
  second->set_device_element({3});
  EXPECT_EQ(second->get_device_element().number, 3);
  second->set_device_element({});
  EXPECT_TRUE(second->get_device_element().is_none());
  CDB_ATOM_FACTORY::destroy_node(second);
}

// A tool may keep a netlist in a static until exit, made before the process-wide stores
// and catalogues were first used: it is freed cleanly after them.
TEST(AtomStoreDeathTest, NetlistHeldUntilExitIsFreedCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, stores not yet used
  EXPECT_EXIT(
      {
        static std::unique_ptr<CDB_ATOM_NETLIST> held;
        held = std::make_unique<CDB_ATOM_NETLIST>();
        CDB_ATOM_NODE* cell = held->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
        cell->set_lutmask(CDB_LUTMASK(6, 0x8888888888888888ull), false);
        NETLIST_FIXTURE::in(cell);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

std::size_t thread_count() {
  std::size_t count = 0;
  for (auto const& entry : std::filesystem::directory_iterator("/proc/self/task")) count += entry.is_directory();
  return count;
}

// A process that makes a few atoms maps nothing ahead and starts no populating thread;
// one that builds past the store's first block has its blocks backed ahead.
TEST(AtomStoreDeathTest, StoreIsPopulatedAheadOnlyWhenBuiltInBulk) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, stores not yet used
  EXPECT_EXIT(
      {
        std::size_t const threads = thread_count();
        for (int i = 0; i < 100; ++i) helper_atom();
        if (thread_count() != threads) std::exit(1);
        while (CDB_ATOM_FACTORY::get_store_usage().bytes < std::uint64_t{24} << 20) helper_atom();
        std::exit(thread_count() > threads ? 0 : 2);
      },
      ::testing::ExitedWithCode(0), "");
}

// Resident and huge-page kB of the mapping that holds `address`.
std::pair<long, long> backed_kb(void const* address) {
  auto const at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  long rss = -1;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t first = 0, end = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &first, &end) == 2) {  // a mapping's first line
      inside = first <= at && at < end;
      continue;
    }
    if (!inside) continue;
    long kb = 0;
    if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) rss = kb;
    if (std::sscanf(line.c_str(), "AnonHugePages: %ld kB", &kb) == 1) return {rss, kb};
  }
  return {rss, -1};
}

// A chain of logic cells built in bulk, each driving the next; answers the last.
CDB_ATOM_NODE* build_chain(CDB_ATOM_NETLIST& netlist, int cells) {
  netlist.reserve(cells, cells, cells);
  CDB_ATOM_NODE* previous = nullptr;
  for (int i = 0; i < cells; ++i) {
    CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    if (previous) NETLIST_FIXTURE::out(previous)->insert_fanout(NETLIST_FIXTURE::in(cell));
    previous = cell;
  }
  mem_populate_wait();
  return previous;
}

// A small design built in bulk backs little more than it takes: its atoms, terms and
// links sit on small pages, where a huge page would be backed whole for its first byte.
bool small_design_stays_on_small_pages() {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE const* last = build_chain(netlist, 5000);
  auto const [atoms_rss, atoms_huge] = backed_kb(last);
  auto const [links_rss, links_huge] = backed_kb(&CDB_ATOM_TERMS::link(1));
  return atoms_huge == 0 && atoms_rss > 0 && atoms_rss < 2048 && links_huge == 0 && links_rss < 512;
}

TEST(AtomStoreDeathTest, SmallDesignBuiltInBulkStaysOnSmallPages) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, stores not yet used
  EXPECT_EXIT(std::exit(small_design_stays_on_small_pages() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// What was backed ahead of a bulk build and not taken goes back with the heap's free
// pages, and the store builds on from there.
bool release_gives_back_what_was_backed_ahead() {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* last = build_chain(netlist, 5000);
  long const before = backed_kb(last).first;
  mem_release_free_heap();
  long const after = backed_kb(last).first;
  CDB_ATOM_NODE* next = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_ITERM* input = NETLIST_FIXTURE::in(next);
  NETLIST_FIXTURE::out(last)->insert_fanout(input);
  return after + 128 <= before && input->get_source() == NETLIST_FIXTURE::out(last) &&
         NETLIST_FIXTURE::out(last)->get_number_of_raw_fanouts() == 1;
}

TEST(AtomStoreDeathTest, ReleaseGivesBackWhatWasBackedAheadOfABulkBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, stores not yet used
  EXPECT_EXIT(std::exit(release_gives_back_what_was_backed_ahead() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25
#endif

// Collapses the huge page holding the address as the kernel's background collapsing may
// at any time, filling what is not backed of it (where the kernel cannot, nothing).
void collapse_huge_page_of(void const* address) {
  constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
  auto const start = reinterpret_cast<std::uintptr_t>(address) & ~(HUGE_PAGE - 1);
  ::madvise(reinterpret_cast<void*>(start), HUGE_PAGE, MADV_COLLAPSE);
}

// The huge page a bulk build ends in goes back past the small page it ends in, and stays
// back: a design of a few MB would otherwise hold up to a huge page more than it takes.
bool release_gives_back_the_rest_of_the_last_huge_page() {
  constexpr int CELLS = 20000;
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* last = build_chain(netlist, CELLS);
  unsigned chains = 1;
  for (; backed_kb(last).second <= 0 && chains < 20; ++chains) last = build_chain(netlist, CELLS);
  auto const [rss_before, huge_before] = backed_kb(last);
  mem_release_free_heap();
  long const rss_after = backed_kb(last).first;
  collapse_huge_page_of(last);
  long const rss_collapsed = backed_kb(last).first;
  CDB_ATOM_NODE* const next = build_chain(netlist, CELLS);
  return huge_before >= 2048 && rss_after + 512 <= rss_before && rss_collapsed <= rss_after &&
         next->get_id() > last->get_id() && NETLIST_FIXTURE::out(next)->get_number_of_raw_fanouts() == 0 &&
         netlist.size() == (chains + 1) * CELLS;
}

TEST(AtomStoreDeathTest, ReleaseGivesBackTheRestOfTheLastHugePage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, stores not yet used
  EXPECT_EXIT(std::exit(release_gives_back_the_rest_of_the_last_huge_page() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(AtomStore, HandlesOfIdsNeverHandedOutAreRefused) {
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(CDB_ATOM_HANDLE{}), nullptr);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(CDB_ATOM_HANDLE{CDB_ATOM_NODE::s_next_id, 0}), nullptr);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom_by_id(UINT32_MAX), nullptr);
}

TEST(AtomStore, AMillionHelperAtomsKeepTheStoreFlat) {
  CDB_ATOM_FACTORY::destroy_node(helper_atom());  // the first round may grow the pools
  CDB_ATOM_STORE_USAGE const before = CDB_ATOM_FACTORY::get_store_usage();
  std::uint32_t const next_id = CDB_ATOM_NODE::s_next_id;
  for (int i = 0; i < 1000000; ++i) CDB_ATOM_FACTORY::destroy_node(helper_atom());
  CDB_ATOM_STORE_USAGE const after = CDB_ATOM_FACTORY::get_store_usage();
  EXPECT_EQ(after.bytes, before.bytes);
  EXPECT_EQ(after.live_atoms, before.live_atoms);
  EXPECT_EQ(CDB_ATOM_NODE::s_next_id, next_id);
}

// A netlist going whole frees its input terms in number order before its atoms go: a
// black box's terms are gone when its child netlist's port atoms are destroyed. Enough
// atoms after the box make that order pay, as a refused hierarchical design has them.
TEST(AtomStore, ANetlistGoingWholeTakesItsBoxesAndTheirPortsWithIt) {
  auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
  CDB_ATOM_NODE* driver = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_BLACKBOX* box = netlist->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  CDB_ATOM_BOUNDARY_PORT* in = box->create_input_port(DB_DATA_IN, 0);
  CDB_ATOM_BOUNDARY_PORT* out = box->create_output_port(DB_DATA_OUT, 0);
  CDB_ATOM_NODE* inner = box->get_child_netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(driver), box->get_input_term_by_type(DB_DATA_IN, 0));
  NETLIST_FIXTURE::connect(in->get_inside_oterm(), NETLIST_FIXTURE::in(inner));
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(inner), out->get_inside_iterm());
  for (int i = 0; i < 5000; ++i) {
    CDB_ATOM_NODE* after = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    NETLIST_FIXTURE::connect(box->get_output_term_by_type(DB_DATA_OUT, 0), NETLIST_FIXTURE::in(after));
  }
  std::vector<CDB_ATOM_HANDLE> const handles{box->get_handle(), in->get_handle(), out->get_handle(),
                                             inner->get_handle()};
  std::uint64_t const live = CDB_ATOM_FACTORY::get_store_usage().live_atoms;
  netlist.reset();
  for (CDB_ATOM_HANDLE const handle : handles) EXPECT_EQ(CDB_ATOM_FACTORY::get_atom(handle), nullptr);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, live - 5005);
}

// A netlist destroyed whole gives back its atoms and terms so that the same netlist
// built again takes no more room and lies in memory in the order it is built, as the
// first did.
TEST(AtomStore, NetlistBuiltAgainAfterATeardownReusesItsRoomInOrder) {
  auto build = [] {
    auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
    std::vector<CDB_ATOM_NODE*> cells;
    for (int i = 0; i < 20000; ++i) cells.push_back(netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM));
    for (std::size_t i = 0; i + 2 < cells.size(); ++i)
      for (int k = 0; k < 2; ++k) NETLIST_FIXTURE::out(cells[i])->insert_fanout(NETLIST_FIXTURE::in(cells[i + 1 + k], k));
    return netlist;
  };
  // Steps back in memory from one atom (or output term) to the next: a few where the
  // store's chunks meet, far fewer than the atoms.
  auto steps_back = [](CDB_ATOM_NETLIST const& netlist) {
    std::uintptr_t last_atom = 0, last_term = 0;
    int steps = 0;
    for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::RAW)) {
      auto const here = reinterpret_cast<std::uintptr_t>(atom);
      auto const term = reinterpret_cast<std::uintptr_t>(atom->get_output_term_by_type(DB_COMB_OUT));
      steps += (here < last_atom) + (term && term < last_term);
      last_atom = here;
      if (term) last_term = term;
    }
    return steps;
  };
  build().reset();
  CDB_ATOM_STORE_USAGE const before = CDB_ATOM_FACTORY::get_store_usage();
  for (int round = 0; round < 3; ++round) {
    auto netlist = build();
    EXPECT_LT(steps_back(*netlist), 20) << "round " << round;
    CDB_ATOM_OTERM const* first = NETLIST_FIXTURE::out(netlist->get_first_atom());
    EXPECT_EQ(first->get_number_of_raw_fanouts(), 2u);
    netlist.reset();
    EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().bytes, before.bytes) << "round " << round;
  }
}

TEST(AtomStore, OutputTermIdsAreDistinctAndReused) {
  CDB_ATOM_NODE* a = helper_atom();
  CDB_ATOM_NODE* b = helper_atom();
  CDB_ATOM_OTERM* out_a = NETLIST_FIXTURE::out(a);
  std::uint32_t const id_a = out_a->get_id();
  EXPECT_NE(id_a, 0u);
  EXPECT_NE(id_a, NETLIST_FIXTURE::out(b)->get_id());
  a->delete_output_term(out_a);
  EXPECT_EQ(NETLIST_FIXTURE::out(a)->get_id(), id_a);
  CDB_ATOM_FACTORY::destroy_node(a);
  CDB_ATOM_FACTORY::destroy_node(b);
}

// A deleted input term's room goes to the next input term made, which starts afresh.
TEST(AtomStore, DeletedInputTermIsReusedUnconnected) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* driver = fixture.lcell(fixture.top(), "driver");
  CDB_ATOM_NODE* sink = fixture.lcell(fixture.top(), "sink");
  CDB_ATOM_ITERM* old = NETLIST_FIXTURE::in(sink);
  NETLIST_FIXTURE::out(driver)->insert_fanout(old);
  old->set_invert(true);
  sink->delete_input_term(old);
  EXPECT_EQ(NETLIST_FIXTURE::out(driver)->get_number_of_raw_fanouts(), 0u);

  CDB_ATOM_ITERM* again = sink->create_input_term(DB_DATA_B);
  EXPECT_EQ(again, old);
  EXPECT_EQ(again->get_atom(), sink);
  EXPECT_EQ(again->get_port_type(), DB_DATA_B);
  EXPECT_EQ(again->get_source(), nullptr);
  EXPECT_FALSE(again->is_connected(true));
  EXPECT_FALSE(again->is_inverted());
  EXPECT_EQ(sink->get_input_term_by_type(DB_DATA_B), again);
}

// One side of an atom's terms, so that a test runs on inputs and outputs alike.
struct INPUT_SIDE {
  using TERM = CDB_ATOM_ITERM;
  static constexpr int MAPPED = DB_DATA_A, OUTSIDE = 9999;
  static TERM* make(CDB_ATOM_NODE* atom, int port, unsigned short index) {
    return atom->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(port), index);
  }
  // Found both ways, which agree.
  static TERM* find(CDB_ATOM_NODE const* atom, int port, unsigned short index) {
    TERM* const term = atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), index);
    EXPECT_EQ(CDB_ATOM_NODE::ITERM_FINDER(*atom).find(port, index), term) << "port " << port << "[" << index << "]";
    return term;
  }
  static TERM* slot(CDB_ATOM_NODE const* atom, unsigned s) { return atom->get_iterm_slot(s); }
  static unsigned slots(CDB_ATOM_NODE const* atom) { return atom->get_num_iterm_slots(); }
  static void remove(CDB_ATOM_NODE* atom, TERM* term) { atom->delete_input_term(term); }
};

struct OUTPUT_SIDE {
  using TERM = CDB_ATOM_OTERM;
  static constexpr int MAPPED = DB_COMB_OUT, OUTSIDE = 9999;
  static TERM* make(CDB_ATOM_NODE* atom, int port, unsigned short index) {
    return atom->create_output_term(static_cast<DB_OUTPUT_PORT_TYPE>(port), index);
  }
  static TERM* find(CDB_ATOM_NODE const* atom, int port, unsigned short index) {
    return atom->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(port), index);
  }
  static TERM* slot(CDB_ATOM_NODE const* atom, unsigned s) { return atom->get_oterm_slot(s); }
  static unsigned slots(CDB_ATOM_NODE const* atom) { return atom->get_num_oterm_slots(); }
  static void remove(CDB_ATOM_NODE* atom, TERM* term) { atom->delete_output_term(term); }
};

// The terms made on one side of an atom, with the slot each was made in.
template <class SIDE>
class LIVE_TERMS {
 public:
  using TERM = typename SIDE::TERM;
  explicit LIVE_TERMS(CDB_ATOM_NODE* atom) : m_atom(atom) {}

  void make(int port, unsigned short index) {
    TERM* term = SIDE::make(m_atom, port, index);
    unsigned slot = 0;
    while (slot < SIDE::slots(m_atom) && SIDE::slot(m_atom, slot) != term) ++slot;
    ASSERT_LT(slot, SIDE::slots(m_atom));
    m_live[{port, index}] = {term, slot};
  }
  void remove(int port, unsigned short index) {
    SIDE::remove(m_atom, m_live.at({port, index}).first);
    m_live.erase({port, index});
    EXPECT_EQ(SIDE::find(m_atom, port, index), nullptr);
  }
  // Every term is in the slot it was made in and found by port and index; every other
  // slot is empty.
  void check(char const* step) const {
    unsigned filled = 0;
    for (unsigned s = 0; s < SIDE::slots(m_atom); ++s) filled += SIDE::slot(m_atom, s) != nullptr;
    EXPECT_EQ(filled, m_live.size()) << step;
    for (auto const& [key, held] : m_live) {
      EXPECT_EQ(SIDE::slot(m_atom, held.second), held.first) << step << " slot " << held.second;
      EXPECT_EQ(SIDE::find(m_atom, key.first, static_cast<unsigned short>(key.second)), held.first) << step;
    }
  }

 private:
  CDB_ATOM_NODE* m_atom;
  std::map<std::pair<int, unsigned>, std::pair<TERM*, unsigned>> m_live;  // (port, index) -> term, slot
};

// Makes a port-map term and `outside` terms outside the map, deletes some, makes them
// again and checks the terms after each step.
template <class SIDE>
void make_delete_and_remake(unsigned outside) {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  LIVE_TERMS<SIDE> live(atom);
  live.make(SIDE::MAPPED, 0);
  for (unsigned i = 0; i < outside; ++i) live.make(SIDE::OUTSIDE, static_cast<unsigned short>(i));
  live.check("made");
  std::vector<std::pair<int, unsigned short>> gone{{SIDE::MAPPED, 0}};
  for (unsigned i = 0; i < outside; i += 3) gone.emplace_back(SIDE::OUTSIDE, static_cast<unsigned short>(i));
  for (auto const& [port, index] : gone) live.remove(port, index);
  live.check("deleted");
  for (auto const& [port, index] : gone) live.make(port, index);
  live.check("made again");
  CDB_ATOM_FACTORY::destroy_node(atom);
}

// Slot runs hold the terms an atom has: the filled slots' numbers with a bitmap in the
// atom up to 32 slots in all, with a bitmap at the run's start up to 512, and a number
// for every slot past that. Every layout and the change between them keeps the terms in
// their slots, and an atom gives back all the room it took.
TEST(AtomStore, TermsKeepTheirSlotsInEveryLayout) {
  CDB_ATOM_NODE* fresh = CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  unsigned const map_inputs = INPUT_SIDE::slots(fresh), map_outputs = OUTPUT_SIDE::slots(fresh);
  CDB_ATOM_FACTORY::destroy_node(fresh);
  ASSERT_LT(map_inputs, 32u);
  ASSERT_LT(map_outputs, 32u);
  struct CASE {
    char const* what;
    unsigned slots;  // in all once the outside terms are made
  };
  for (CASE c : {CASE{"port map only", 0}, CASE{"32 slots", 32}, CASE{"33 slots", 33}, CASE{"300 slots", 300},
                 CASE{"600 slots", 600}}) {
    SCOPED_TRACE(c.what);
    auto run = [&] {
      make_delete_and_remake<INPUT_SIDE>(c.slots > map_inputs ? c.slots - map_inputs : 0);
      make_delete_and_remake<OUTPUT_SIDE>(c.slots > map_outputs ? c.slots - map_outputs : 0);
    };
    run();  // may grow the pools
    std::uint64_t const held = CDB_ATOM_FACTORY::get_store_usage().bytes;
    run();
    EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().bytes, held);
  }
}

// An atom type of the ordinary kind without a port map (one without a catalogue row):
// all its slots are made by its terms.
CDB_ATOM_TYPE type_without_port_map() {
  for (int t = 0; t < dsym_get_max_enum<CDB_ATOM_TYPE>(); ++t) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(static_cast<CDB_ATOM_TYPE>(t));
    if (!info.has_port_map() && info.kind == CDB_ATOM_KIND_NODE) return info.type;
  }
  ADD_FAILURE() << "every atom type has a port map";
  return CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
}

// An atom's input and output slots share one run of the store. Whatever its layout
// (none, a bitmap in the atom or in the run, one number a slot), making and deleting terms on one
// side, in turns with the other, leaves every term of both sides in its slot; and the
// atom gives back all the room it took.
TEST(AtomStore, InputAndOutputSlotsKeepEachOthersTerms) {
  struct CASE {
    CDB_ATOM_TYPE type;
    unsigned inputs, outputs;  // terms made outside the port map
  };
  CDB_ATOM_TYPE const bare = type_without_port_map(), lcell = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
  for (CASE c : {CASE{bare, 0, 0}, CASE{bare, 0, 4}, CASE{bare, 1, 0}, CASE{bare, 1, 1}, CASE{bare, 32, 2},
                 CASE{bare, 2, 32}, CASE{bare, 33, 1}, CASE{bare, 32, 33}, CASE{bare, 300, 3}, CASE{bare, 3, 300},
                 CASE{bare, 300, 300}, CASE{bare, 3, 600}, CASE{lcell, 0, 0}, CASE{lcell, 30, 40}, CASE{lcell, 300, 1},
                 CASE{lcell, 600, 2}}) {
    SCOPED_TRACE(std::to_string(c.type) + ": " + std::to_string(c.inputs) + " in, " + std::to_string(c.outputs) + " out");
    bool const mapped = wys_atom_type_info(c.type).has_port_map();
    auto run = [&] {
      CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(c.type);
      LIVE_TERMS<INPUT_SIDE> inputs(atom);
      LIVE_TERMS<OUTPUT_SIDE> outputs(atom);
      auto check = [&](char const* step) {
        inputs.check(step);
        outputs.check(step);
      };
      if (mapped) inputs.make(INPUT_SIDE::MAPPED, 0), outputs.make(OUTPUT_SIDE::MAPPED, 0);
      for (unsigned short i = 0; i < std::max(c.inputs, c.outputs); ++i) {
        if (i < c.inputs) inputs.make(INPUT_SIDE::OUTSIDE, i);
        if (i < c.outputs) outputs.make(OUTPUT_SIDE::OUTSIDE, i);
      }
      check("made");
      for (unsigned short i = 0; i < c.inputs; i += 2) inputs.remove(INPUT_SIDE::OUTSIDE, i);
      check("inputs deleted");
      for (unsigned short i = 1; i < c.outputs; i += 2) outputs.remove(OUTPUT_SIDE::OUTSIDE, i);
      check("outputs deleted");
      for (unsigned short i = 0; i < c.inputs; i += 2) inputs.make(INPUT_SIDE::OUTSIDE, i);
      check("inputs made again");
      if (mapped) inputs.remove(INPUT_SIDE::MAPPED, 0), outputs.remove(OUTPUT_SIDE::MAPPED, 0);
      for (unsigned short i = 0; i < c.inputs; ++i) inputs.remove(INPUT_SIDE::OUTSIDE, i);
      check("inputs gone");
      CDB_ATOM_FACTORY::destroy_node(atom);
    };
    run();  // may grow the pools
    std::uint64_t const held = CDB_ATOM_FACTORY::get_store_usage().bytes;
    run();
    EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().bytes, held);
  }
}

// An atom of tens of thousands of slots holds a run far past the largest small one: its
// terms read back from their slots, and the same atom made again after it is destroyed
// takes its freed run, no more room.
TEST(AtomStore, AnAtomOfTensOfThousandsOfSlotsTakesItsFreedRunAgain) {
  constexpr unsigned short TERMS = 40000;  // a side: a run of 2^16 words in all
  CDB_ATOM_TYPE const bare = type_without_port_map();
  auto run = [&] {
    CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(bare);
    for (unsigned short i = 0; i < TERMS; ++i) INPUT_SIDE::make(atom, INPUT_SIDE::OUTSIDE, i);
    for (unsigned short i = 0; i < TERMS; ++i) OUTPUT_SIDE::make(atom, OUTPUT_SIDE::OUTSIDE, i);
    ASSERT_EQ(atom->get_num_iterm_slots(), TERMS);
    ASSERT_EQ(atom->get_num_oterm_slots(), TERMS);
    for (unsigned short i = 0; i < TERMS; i += 997) {
      ASSERT_NE(atom->get_iterm_slot(i), nullptr);
      EXPECT_EQ(atom->get_iterm_slot(i)->get_port_index(), i);
      EXPECT_EQ(INPUT_SIDE::find(atom, INPUT_SIDE::OUTSIDE, i), atom->get_iterm_slot(i));
      EXPECT_EQ(OUTPUT_SIDE::find(atom, OUTPUT_SIDE::OUTSIDE, i), atom->get_oterm_slot(i));
    }
    CDB_ATOM_FACTORY::destroy_node(atom);
  };
  run();  // may grow the pools
  std::uint64_t const held = CDB_ATOM_FACTORY::get_store_usage().bytes;
  run();
  EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().bytes, held);
}

// The places of an atom type's port map, in map order: every index of every row.
std::vector<CDB_ATOM_TERM_PLACE> map_places(std::span<CDB_WYSIWYG_PORT_MAP const> rows) {
  std::vector<CDB_ATOM_TERM_PLACE> places;
  for (CDB_WYSIWYG_PORT_MAP const& row : rows)
    for (int i = 0; i < row.size; ++i)
      places.push_back({static_cast<std::uint16_t>(row.port_type_index), static_cast<std::uint16_t>(i)});
  return places;
}

// An input finder answers as get_input_term_by_type for every place of the port map and
// past each row's width, for port types outside the map, on atoms with some of the map's
// terms and terms outside the map (in the bitmap, past it, and indexed).
TEST(AtomStore, InputFinderAnswersAsTheLookupByType) {
  struct CASE {
    CDB_ATOM_TYPE type;
    unsigned outside;  // terms made outside the port map
  };
  CDB_ATOM_TYPE const bare = type_without_port_map(), lcell = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
  for (CASE c : {CASE{lcell, 0}, CASE{lcell, 3}, CASE{lcell, 40}, CASE{lcell, 300}, CASE{bare, 0}, CASE{bare, 5}}) {
    SCOPED_TRACE(std::to_string(c.type) + ", " + std::to_string(c.outside) + " outside");
    CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(c.type);
    WYS_ATOM_TYPE_INFO const& info = atom->get_type_info();
    std::vector<CDB_ATOM_TERM_PLACE> const mapped = map_places(info.input_ports());
    for (std::size_t p = 0; p < mapped.size(); p += 2)
      atom->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(mapped[p].port), mapped[p].index);
    for (unsigned short i = 0; i < c.outside; ++i) INPUT_SIDE::make(atom, INPUT_SIDE::OUTSIDE, i);
    std::vector<std::pair<int, unsigned short>> places;
    for (CDB_WYSIWYG_PORT_MAP const& row : info.input_ports())
      for (int i = 0; i <= row.size + 1; ++i) places.emplace_back(row.port_type_index, static_cast<unsigned short>(i));
    for (unsigned short i = 0; i <= c.outside; ++i) places.emplace_back(INPUT_SIDE::OUTSIDE, i);
    places.emplace_back(dsym_get_max_enum<DB_INPUT_PORT_TYPE>() + 100, 0);
    CDB_ATOM_NODE::ITERM_FINDER const finder(*atom);
    unsigned found = 0;
    for (auto const& [port, index] : places) {
      CDB_ATOM_ITERM* const term = atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(port), index);
      EXPECT_EQ(finder.find(port, index), term) << "port " << port << "[" << index << "]";
      found += term != nullptr;
    }
    EXPECT_EQ(found, (mapped.size() + 1) / 2 + c.outside);
    CDB_ATOM_FACTORY::destroy_node(atom);
  }
}

// Finders made on several threads at once for atoms of every catalogued type (whose
// tables of places the first of them builds) answer as the lookup by type.
TEST(AtomStore, InputFindersOfEveryTypeOnManyThreads) {
  std::vector<CDB_ATOM_NODE*> atoms;
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    bool const ordinary = info.kind == CDB_ATOM_KIND_NODE || info.kind == CDB_ATOM_KIND_DYNAMIC;
    if (!ordinary || info.input_ports().empty()) continue;
    CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(type);
    std::vector<CDB_ATOM_TERM_PLACE> const mapped = map_places(info.input_ports());
    for (std::size_t p = 0; p < mapped.size(); p += 3)
      atom->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(mapped[p].port), mapped[p].index);
    atoms.push_back(atom);
  }
  ASSERT_GT(atoms.size(), 20u);
  std::atomic<unsigned> differing = 0, found = 0;
  auto const search_all = [&] {
    for (CDB_ATOM_NODE const* atom : atoms) {
      CDB_ATOM_NODE::ITERM_FINDER const finder(*atom);
      for (CDB_ATOM_TERM_PLACE const& place : map_places(atom->get_type_info().input_ports())) {
        CDB_ATOM_ITERM* const term = atom->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(place.port), place.index);
        differing += finder.find(place.port, place.index) != term;
        found += term != nullptr;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) threads.emplace_back(search_all);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(found, 0u);
  for (CDB_ATOM_NODE* atom : atoms) CDB_ATOM_FACTORY::destroy_node(atom);
}

// Atoms hold their catalogue entry by a number handed out on first use: atoms of every
// catalogued type and every further primitive, made on several threads at once, each
// read back their own entry and kind.
TEST(AtomStore, AtomsOfEveryEntryMadeOnManyThreadsKeepTheirEntries) {
  std::span<CDB_ATOM_TYPE const> const types = wys_catalogued_atom_types();
  std::span<CDB_WYSIWYG_TYPE const> const primitives = wys_further_wysiwyg_types();
  std::vector<WYS_ATOM_TYPE_INFO const*> entries;
  for (CDB_ATOM_TYPE type : types) entries.push_back(&wys_atom_type_info(type));
  for (CDB_WYSIWYG_TYPE type : primitives) entries.push_back(wys_atom_type_info_by_wysiwyg(type));
  std::atomic<unsigned> differing = 0;
  auto const make_all = [&] {
    std::vector<CDB_ATOM_NODE*> atoms;
    for (CDB_ATOM_TYPE type : types) atoms.push_back(CDB_ATOM_FACTORY::create_node(type));
    for (CDB_WYSIWYG_TYPE type : primitives) atoms.push_back(CDB_ATOM_FACTORY::create_node(type));
    for (std::size_t i = 0; i < entries.size(); ++i)
      differing += &atoms[i]->get_type_info() != entries[i] || atoms[i]->get_kind() != entries[i]->kind;
    for (CDB_ATOM_NODE* atom : atoms) CDB_ATOM_FACTORY::destroy_node(atom);
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(make_all);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(entries.size(), 20u);
}

// The places with the slots the port map gives them.
std::vector<CDB_ATOM_TERM_PLACE> with_slots(WYS_ATOM_TYPE_INFO const& info, bool input, std::vector<CDB_ATOM_TERM_PLACE> places) {
  for (CDB_ATOM_TERM_PLACE& p : places) p.slot = CDB_ATOM_NODE::port_map_slot(info, input, p.port, p.index);
  return places;
}

// Terms made at once, with the slots given or not: the same slots, ports and indexes as
// making them one by one, whatever the order of the places, with places outside the
// port map, on an atom with terms already, with a bitmap of more than one word and past
// the bitmap's 512 slots.
TEST(AtomStore, TermsMadeAtOnceMatchTermsMadeOneByOne) {
  CDB_ATOM_TYPE const lcell = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
  WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(lcell);
  std::vector<CDB_ATOM_TERM_PLACE> const ins = map_places(info.input_ports()), outs = map_places(info.output_ports());
  ASSERT_GE(ins.size(), 3u);
  ASSERT_GE(outs.size(), 1u);
  auto const outside_in = static_cast<std::uint16_t>(INPUT_SIDE::OUTSIDE);
  auto const outside_out = static_cast<std::uint16_t>(OUTPUT_SIDE::OUTSIDE);
  std::vector<CDB_ATOM_TERM_PLACE> many_outside, more_than_mapped;
  for (std::uint16_t i = 0; i < 40; ++i) many_outside.push_back({outside_in, i});
  for (std::uint16_t i = 0; i < 520; ++i) more_than_mapped.push_back({outside_in, i});
  struct CASE {
    char const* what;
    std::vector<CDB_ATOM_TERM_PLACE> before;  // made one by one on both atoms first
    std::vector<CDB_ATOM_TERM_PLACE> inputs, outputs;
  };
  CASE const cases[] = {
      {"none", {}, {}, {}},
      {"the port map in order", {}, ins, outs},
      {"the port map backwards", {}, {ins.rbegin(), ins.rend()}, {outs.rbegin(), outs.rend()}},
      {"inputs only", {}, {ins[2], ins[0]}, {}},
      {"outputs only", {}, {}, {outs[0]}},
      {"some outside the port map", {}, {ins[1], {outside_in, 3}, ins[0], {outside_in, 0}}, {{outside_out, 1}, outs[0]}},
      {"an atom with a term already", {ins[1]}, {ins[2], ins[0]}, outs},
      {"a bitmap of two words", many_outside, {ins[0], ins[2]}, outs},
      {"outputs after inputs in a bitmap of two words", many_outside, {}, outs},
      {"past the bitmap's slots", more_than_mapped, {ins[0], ins[2]}, outs},
  };
  for (int run = 0; run < 2 * static_cast<int>(std::size(cases)); ++run) {
    CASE const& c = cases[run / 2];
    bool const slots_given = run % 2;
    SCOPED_TRACE(std::string(c.what) + (slots_given ? ", slots given" : ""));
    CDB_ATOM_NODE* one_by_one = CDB_ATOM_FACTORY::create_node(lcell);
    CDB_ATOM_NODE* at_once = CDB_ATOM_FACTORY::create_node(lcell);
    for (CDB_ATOM_NODE* atom : {one_by_one, at_once})
      for (CDB_ATOM_TERM_PLACE p : c.before) atom->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(p.port), p.index);
    for (CDB_ATOM_TERM_PLACE p : c.inputs) one_by_one->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(p.port), p.index);
    for (CDB_ATOM_TERM_PLACE p : c.outputs)
      one_by_one->create_output_term(static_cast<DB_OUTPUT_PORT_TYPE>(p.port), p.index);
    std::vector<CDB_ATOM_ITERM*> made_in(c.inputs.size());
    std::vector<CDB_ATOM_OTERM*> made_out(c.outputs.size());
    if (slots_given)
      at_once->create_terms(with_slots(info, true, c.inputs), with_slots(info, false, c.outputs), made_in.data(),
                            made_out.data());
    else
      at_once->create_terms(c.inputs, c.outputs, made_in.data(), made_out.data());
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
      EXPECT_EQ(made_in[i]->get_port_type(), c.inputs[i].port);
      EXPECT_EQ(made_in[i]->get_port_index(), c.inputs[i].index);
      EXPECT_EQ(made_in[i]->get_atom(), at_once);
    }
    for (std::size_t o = 0; o < c.outputs.size(); ++o) {
      EXPECT_EQ(made_out[o]->get_port_type(), c.outputs[o].port);
      EXPECT_EQ(made_out[o]->get_atom(), at_once);
    }
    auto same = [](auto const* a, auto const* b) {
      return a && b ? a->get_port_type() == b->get_port_type() && a->get_port_index() == b->get_port_index() : a == b;
    };
    ASSERT_EQ(at_once->get_num_iterm_slots(), one_by_one->get_num_iterm_slots());
    ASSERT_EQ(at_once->get_num_oterm_slots(), one_by_one->get_num_oterm_slots());
    for (unsigned s = 0; s < at_once->get_num_iterm_slots(); ++s)
      EXPECT_TRUE(same(at_once->get_iterm_slot(s), one_by_one->get_iterm_slot(s))) << "input slot " << s;
    for (unsigned s = 0; s < at_once->get_num_oterm_slots(); ++s)
      EXPECT_TRUE(same(at_once->get_oterm_slot(s), one_by_one->get_oterm_slot(s))) << "output slot " << s;
    for (CDB_ATOM_TERM_PLACE p : c.inputs)
      EXPECT_NE(at_once->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(p.port), p.index), nullptr);
    CDB_ATOM_FACTORY::destroy_node(one_by_one);
    CDB_ATOM_FACTORY::destroy_node(at_once);
  }
}

// A place listed twice, or one whose term exists, is the internal error of making that
// term one by one.
TEST(AtomStore, TermsMadeAtOnceRefuseATermThatExists) {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  std::vector<CDB_ATOM_TERM_PLACE> const twice{{DB_DATA_A, 0}, {DB_DATA_A, 0}};
  std::vector<CDB_ATOM_ITERM*> made(2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(atom->create_terms(twice, {}, made.data(), nullptr)),
            "The input term DB_DATA_A[0] exists already");
  CDB_ATOM_FACTORY::destroy_node(atom);
}

// The plain type of the most slots in all that has outputs.
CDB_ATOM_TYPE widest_plain_type() {
  CDB_ATOM_TYPE widest{};
  unsigned most = 0;
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    if (!CDB_ATOM_BULK_BUILD::is_plain_type(info) || info.output_ports().empty()) continue;
    if (info.input_slots + info.output_slots > most) widest = type;
    most = std::max(most, info.input_slots + info.output_slots);
  }
  return widest;
}

// Terms made in bulk, with numbers and a slot run taken first, fill the same slots as
// terms made at once, and the atom reads its slots' numbers back from the run.
TEST(AtomStore, TermsMadeInBulkFillTheSlotsOfTermsMadeAtOnce) {
  CDB_ATOM_TYPE const wide = widest_plain_type();
  for (CDB_ATOM_TYPE type : {CDB_ATOM_TYPE{CDB_ATOM_WYVREL_LCELL_COMB_ENUM}, wide}) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    std::vector<CDB_ATOM_TERM_PLACE> const ins = map_places(info.input_ports()), outs = map_places(info.output_ports());
    std::vector<CDB_ATOM_TERM_PLACE> const last_in{ins.back()}, backwards{ins.rbegin(), ins.rend()};
    std::pair<std::vector<CDB_ATOM_TERM_PLACE>, std::vector<CDB_ATOM_TERM_PLACE>> const cases[] = {
        {ins, outs}, {backwards, outs}, {last_in, {}}, {{}, {outs.back()}}};
    for (auto const& [inputs, outputs] : cases) {
      SCOPED_TRACE(std::string(info.enum_name) + ", " + std::to_string(inputs.size()) + " in, " +
                   std::to_string(outputs.size()) + " out");
      CDB_ATOM_NODE* at_once = CDB_ATOM_FACTORY::create_node(type);
      std::vector<CDB_ATOM_ITERM*> made_in(inputs.size()), bulk_in(inputs.size());
      std::vector<CDB_ATOM_OTERM*> made_out(outputs.size()), bulk_out(outputs.size());
      at_once->create_terms(inputs, outputs, made_in.data(), made_out.data());
      std::uint32_t id = 0;
      std::vector<std::uint32_t> in_numbers(inputs.size()), out_numbers(outputs.size());
      CDB_ATOM_BULK_BUILD::take_ids({&id, 1});
      CDB_ATOM_BULK_BUILD::take_iterms(in_numbers);
      CDB_ATOM_BULK_BUILD::take_oterms(out_numbers);
      std::uint32_t* run = CDB_ATOM_BULK_BUILD::take_slots(info, static_cast<std::uint32_t>(inputs.size() + outputs.size()));
      CDB_ATOM_NODE* bulk = CDB_ATOM_BULK_BUILD::make_atom(info, id, nullptr);
      CDB_ATOM_BULK_BUILD::make_terms(bulk, inputs, outputs, in_numbers.data(), out_numbers.data(), run, bulk_in.data(),
                                      bulk_out.data());
      for (unsigned s = 0; s < info.input_slots; ++s) {
        CDB_ATOM_ITERM const* expected = at_once->get_iterm_slot(s);
        CDB_ATOM_ITERM const* got = bulk->get_iterm_slot(s);
        ASSERT_EQ(got != nullptr, expected != nullptr) << "input slot " << s;
        if (!got) continue;
        EXPECT_EQ(got->get_port_type(), expected->get_port_type()) << "input slot " << s;
        EXPECT_EQ(got->get_port_index(), expected->get_port_index()) << "input slot " << s;
      }
      for (unsigned s = 0; s < info.output_slots; ++s)
        EXPECT_EQ(bulk->get_oterm_slot(s) != nullptr, at_once->get_oterm_slot(s) != nullptr) << "output slot " << s;
      for (std::size_t i = 0; i < inputs.size(); ++i)
        EXPECT_EQ(bulk->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(inputs[i].port), inputs[i].index),
                  bulk_in[i]);
      for (std::size_t o = 0; o < outputs.size(); ++o)
        EXPECT_EQ(bulk->get_output_term_by_type(static_cast<DB_OUTPUT_PORT_TYPE>(outputs[o].port), outputs[o].index),
                  bulk_out[o]);
      CDB_ATOM_FACTORY::destroy_node(at_once);
      CDB_ATOM_FACTORY::destroy_node(bulk);
    }
  }
}

// Terms made at once take the numbers making them one by one takes: those the free list
// holds (here the ones the bulk taking hands out, given back), in its order.
TEST(AtomStore, TermsMadeAtOnceTakeTheNumbersHandedOutNext) {
  CDB_ATOM_TYPE const wide = widest_plain_type();
  WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(wide);
  std::vector<CDB_ATOM_TERM_PLACE> const outs = map_places(info.output_ports());
  std::vector<CDB_ATOM_TERM_PLACE> const backwards{outs.rbegin(), outs.rend()};
  for (auto const& outputs : {outs, backwards}) {
    std::vector<std::uint32_t> next(outputs.size());
    CDB_ATOM_BULK_BUILD::take_oterms(next);
    CDB_ATOM_BULK_BUILD::give_back({}, {}, next);
    CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(wide);
    std::vector<CDB_ATOM_OTERM*> made(outputs.size());
    atom->create_terms({}, outputs, nullptr, made.data());
    for (std::size_t o = 0; o < outputs.size(); ++o) EXPECT_EQ(made[o]->get_id(), next[o]) << "output " << o;
    CDB_ATOM_FACTORY::destroy_node(atom);
  }
}

// An atom has room for 65535 slots a side: one more is an internal error, which leaves
// the atom's terms as they were.
TEST(AtomStore, ASlotPastTheLimitIsAnInternalError) {
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(type_without_port_map());
  CDB_ATOM_OTERM* out = atom->create_output_term(static_cast<DB_OUTPUT_PORT_TYPE>(OUTPUT_SIDE::OUTSIDE));
  auto const port = static_cast<DB_INPUT_PORT_TYPE>(INPUT_SIDE::OUTSIDE);
  for (unsigned i = 0; i < 65535; ++i) atom->create_input_term(port, static_cast<unsigned short>(i));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(atom->create_input_term(static_cast<DB_INPUT_PORT_TYPE>(port + 1))),
            "The atom has no room for another term slot");
  EXPECT_EQ(atom->get_num_iterm_slots(), 65535u);
  EXPECT_EQ(atom->get_input_term_by_type(port, 65534)->get_port_index(), 65534);
  EXPECT_EQ(atom->get_oterm_slot(0), out);
  CDB_ATOM_FACTORY::destroy_node(atom);
}

TEST(AtomStore, PrimaryOutputTermFollowsNamesUnlessSet) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  EXPECT_EQ(cell->get_primary_oterm(), nullptr);
  CDB_ATOM_OTERM* comb = NETLIST_FIXTURE::out(cell);
  CDB_ATOM_OTERM* sum = cell->create_output_term(DB_SUM_OUT);
  CDB_ATOM_OTERM* unnamed = cell->get_primary_oterm();
  EXPECT_TRUE(unnamed == comb || unnamed == sum);  // the first output term in slot order
  sum->set_instance_name(fixture.names().get_root()->create_child("cell~sum"));
  EXPECT_EQ(cell->get_primary_oterm(), sum);  // the first named output
  cell->set_primary_oterm(comb);
  EXPECT_EQ(cell->get_primary_oterm(), comb);
  cell->delete_output_term(comb);
  EXPECT_EQ(cell->get_primary_oterm(), sum);
  EXPECT_EQ(cell->get_primary_oterm_slot(), CDB_ATOM_NODE::NO_SLOT);
}

TEST(AtomStore, InstanceNameIsUniqueUnlessAnOutputCarriesIt) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(cell);
  EXPECT_TRUE(cell->is_instance_name_unique());
  out->set_instance_name(cell->get_instance_name());
  EXPECT_FALSE(cell->is_instance_name_unique());
  EXPECT_FALSE(fixture.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->is_instance_name_unique());
}

// Readers walk a netlist, look its atoms up by id and handle and read their rare data
// (kept by id) while a writer creates and destroys helper atoms with rare data of their
// own, reusing ids. Built with KORVANE_TSAN=ON this runs under
// ThreadSanitizer.
TEST(AtomStore, LookupsAndWalksRaceFreeWithChurn) {
  NETLIST_FIXTURE fixture;
  std::vector<CDB_ATOM_HANDLE> handles;
  for (int i = 0; i < 64; ++i) {
    CDB_ATOM_NODE* atom = fixture.lcell(fixture.top(), numbered("a", i));
    atom->set_device_element({i + 1});
    handles.push_back(atom->get_handle());
  }
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed)) {
        unsigned walked = 0;
        for (CDB_ATOM_NODE const* atom : fixture.top()->nodes(CDB_TRAVERSE::RAW)) {
          walked += CDB_ATOM_FACTORY::get_atom_by_id(atom->get_id()) == atom;
          if (atom->get_device_element().is_none()) mismatches.fetch_add(1);
        }
        for (CDB_ATOM_HANDLE handle : handles) walked += CDB_ATOM_FACTORY::get_atom(handle) != nullptr;
        std::uint32_t const next = CDB_ATOM_NODE::s_next_id;
        for (std::uint32_t id = 1; id < next; id += 97) (void)CDB_ATOM_FACTORY::get_atom_by_id(id);
        if (walked != 2 * handles.size()) mismatches.fetch_add(1);
      }
    });
  }
  std::vector<CDB_ATOM_NODE*> helpers;
  for (int round = 0; round < 2000; ++round) {
    helpers.push_back(helper_atom());
    helpers.back()->set_device_element({round + 1});
    if (round % 3 == 2) {
      for (CDB_ATOM_NODE* helper : helpers) CDB_ATOM_FACTORY::destroy_node(helper);
      helpers.clear();
    }
  }
  for (CDB_ATOM_NODE* helper : helpers) CDB_ATOM_FACTORY::destroy_node(helper);
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// Extensions are found by atom id without a lock: readers of atoms that have one go on
// while another thread gives atoms of id chunks that had none their first.
TEST(AtomStore, ExtensionsOfFreshIdChunksAreMadeWhileOthersAreRead) {
  std::vector<CDB_ATOM_NODE*> read;
  for (int i = 0; i < 64; ++i) {
    read.push_back(helper_atom());
    read.back()->set_register_kind(i + 1);
  }
  std::vector<CDB_ATOM_NODE*> fresh;
  constexpr unsigned k_ids_a_chunk = 4096;
  for (unsigned i = 0; i < 3 * k_ids_a_chunk; ++i) fresh.push_back(helper_atom());
  std::atomic<bool> stop{false};
  std::atomic<int> mismatches{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!stop.load(std::memory_order_relaxed))
        for (std::size_t i = 0; i < read.size(); ++i)
          if (read[i]->get_register_kind() != static_cast<int>(i) + 1) mismatches.fetch_add(1);
    });
  }
  for (std::size_t i = 0; i < fresh.size(); i += 61) fresh[i]->set_register_kind(7);
  stop = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(mismatches.load(), 0);
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(fresh[i]->get_register_kind(), i % 61 ? 0 : 7) << i;
  for (CDB_ATOM_NODE* atom : fresh) CDB_ATOM_FACTORY::destroy_node(atom);
  for (CDB_ATOM_NODE* atom : read) CDB_ATOM_FACTORY::destroy_node(atom);
}

// Each thread links the loads of its own drivers through a linker of its own; the lists,
// sources and counts are those connecting one by one gives; a load in another netlist
// counts as both netlists' external link, as connecting does.
TEST(AtomStore, BulkLinkersOnSeveralThreadsGiveTheListsOfConnectingOneByOne) {
  NETLIST_FIXTURE fixture;
  constexpr int THREADS = 4, LOADS = 3000;
  std::vector<CDB_ATOM_NODE*> drivers;
  std::vector<std::vector<CDB_ATOM_ITERM*>> loads(THREADS);
  for (int t = 0; t < THREADS; ++t) {
    drivers.push_back(fixture.lcell(fixture.top(), numbered("d", t)));
    for (int i = 0; i < LOADS; ++i)
      loads[t].push_back(NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), numbered("l", t) + numbered("_", i))));
  }
  CDB_ATOM_NETLIST* child = fixture.box(fixture.top(), "box")->create_child_netlist();
  CDB_ATOM_ITERM* inside = NETLIST_FIXTURE::in(fixture.lcell(child, "inside"));
  loads[0].push_back(inside);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      CDB_ATOM_BULK_LINKER linker;
      for (CDB_ATOM_ITERM* load : loads[t]) linker.append(*NETLIST_FIXTURE::out(drivers[t]), *load);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < THREADS; ++t) {
    CDB_ATOM_OTERM const* source = NETLIST_FIXTURE::out(drivers[t]);
    EXPECT_EQ(source->get_number_of_raw_fanouts(), loads[t].size());
    std::vector<CDB_ATOM_ITERM*> listed;
    for (CDB_ATOM_ITERM* load = source->get_first_raw_fanout(); load; load = load->get_next_raw_fanout()) listed.push_back(load);
    EXPECT_EQ(listed, loads[t]);
    for (CDB_ATOM_ITERM const* load : loads[t]) EXPECT_EQ(load->get_source(CDB_TRAVERSE::RAW), source);
  }
  // A connection made afterwards one by one joins the same lists.
  CDB_ATOM_ITERM* late = NETLIST_FIXTURE::in(fixture.lcell(fixture.top(), "late"));
  NETLIST_FIXTURE::out(drivers[1])->insert_fanout(late);
  EXPECT_EQ(NETLIST_FIXTURE::out(drivers[1])->get_number_of_raw_fanouts(), LOADS + 1u);
  inside->disconnect_from_source();
  EXPECT_EQ(NETLIST_FIXTURE::out(drivers[0])->get_number_of_raw_fanouts(), static_cast<unsigned>(LOADS));
}

// Parameter runs of several sizes taken and given back on many threads at once: each
// comes zeroed and keeps what its thread wrote. What the threads gave back, those that
// have ended included, is taken again before any new room. Every thread holds all its
// runs at once, so each round needs the same room.
TEST(AtomStore, ParameterRunsTakenOnManyThreadsAreZeroedAndTheirOwn) {
  constexpr int THREADS = 6;
  constexpr std::uint32_t RUNS = 20000;
  auto const take_and_give_back = [](std::uint64_t tag, std::barrier<>& all_taken) {
    std::vector<std::uint64_t*> runs;
    bool fine = true;
    auto const words = [](std::uint32_t i) { return 1 + 2 * (1 + i % 3); };
    for (std::uint32_t i = 0; i < RUNS; ++i) {
      std::uint32_t const count = 1 + i % 3;
      std::uint64_t* const run = CDB_ATOM_BULK_BUILD::take_params(count, count);
      fine &= static_cast<std::uint32_t>(run[0]) == 1;
      for (std::uint32_t w = 1; w < words(i); ++w) fine &= run[w] == 0, run[w] = tag + i;
      runs.push_back(run);
    }
    all_taken.arrive_and_wait();
    for (std::uint32_t i = 0; i < RUNS; ++i) {
      for (std::uint32_t w = 1; w < words(i); ++w) fine &= runs[i][w] == tag + i;
      CDB_ATOM_BULK_BUILD::give_back_params(runs[i], 1 + i % 3, 1 + i % 3);
    }
    return fine;
  };
  auto const round = [&] {
    std::atomic<int> fine{0};
    std::barrier all_taken(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
      threads.emplace_back([&, t] { fine += take_and_give_back(std::uint64_t(t + 1) << 32, all_taken); });
    for (std::thread& thread : threads) thread.join();
    return fine.load();
  };
  EXPECT_EQ(round(), THREADS);
  std::uint64_t const bytes = CDB_ATOM_FACTORY::get_store_usage().bytes;
  EXPECT_EQ(round(), THREADS);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().bytes, bytes);
}

// A thread in a build scope makes atoms, terms, connections and parameters without a lock,
// while another thread that makes an atom waits until the scope ends.
TEST(AtomBuildScope, AnotherThreadWaitsUntilTheScopeEnds) {
  NETLIST_FIXTURE fixture;
  std::atomic<bool> made{false};
  std::thread other;
  {
    CDB_ATOM_BUILD_SCOPE const scope;
    CDB_ATOM_NODE* driver = fixture.lcell(fixture.top(), "driver");
    CDB_ATOM_NODE* load = fixture.lcell(fixture.top(), "load");
    NETLIST_FIXTURE::out(driver)->insert_fanout(NETLIST_FIXTURE::in(load));
    EXPECT_TRUE(driver->set_lutmask(CDB_LUTMASK(6, 0xF0F0F0F0F0F0F0F0ull), false));
    other = std::thread([&] {
      CDB_ATOM_FACTORY::destroy_node(helper_atom());
      made = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(made.load());
    EXPECT_EQ(walk(NETLIST_FIXTURE::out(driver), CDB_TRAVERSE::RAW), std::vector<std::string>{"load." + std::to_string(DB_DATA_A)});
  }
  other.join();
  EXPECT_TRUE(made.load());
}

// Scopes nest, and store operations that run others (a black box making its port
// atoms, a netlist destroying its boxes' child netlists) run inside them; afterwards
// other threads use the store again.
TEST(AtomBuildScope, NestedScopesAndOperationsInsideThem) {
  CDB_ATOM_STORE_USAGE const before = CDB_ATOM_FACTORY::get_store_usage();
  {
    CDB_ATOM_BUILD_SCOPE const outer;
    NETLIST_FIXTURE fixture;
    CDB_ATOM_BLACKBOX* box = fixture.box(fixture.top(), "box");
    {
      CDB_ATOM_BUILD_SCOPE const inner;
      CDB_ATOM_BOUNDARY_PORT* port = box->create_input_port(DB_DATA_IN, 0);
      CDB_ATOM_NODE* inside = fixture.lcell(box->get_child_netlist(), "inside");
      port->get_inside_oterm()->insert_fanout(NETLIST_FIXTURE::in(inside));
      EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, before.live_atoms + 3);
    }
    CDB_ATOM_NODE* helper = helper_atom();
    CDB_ATOM_FACTORY::destroy_node(helper);
    fixture.top()->destroy_node(box);
    EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, before.live_atoms);
  }
  std::thread([] { CDB_ATOM_FACTORY::destroy_node(helper_atom()); }).join();
  EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, before.live_atoms);
}

// A netlist destroyed whole inside a scope gives back its atoms and terms as outside
// one: built again, it takes no more room.
TEST(AtomBuildScope, NetlistDestroyedInsideAScopeGivesItsRoomBack) {
  auto build_and_destroy = [] {
    CDB_ATOM_BUILD_SCOPE const scope;
    auto netlist = std::make_unique<CDB_ATOM_NETLIST>();
    std::vector<CDB_ATOM_NODE*> cells;
    for (int i = 0; i < 5000; ++i) cells.push_back(netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM));
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
      NETLIST_FIXTURE::out(cells[i])->insert_fanout(NETLIST_FIXTURE::in(cells[i + 1]));
    netlist.reset();
  };
  build_and_destroy();
  CDB_ATOM_STORE_USAGE const after_first = CDB_ATOM_FACTORY::get_store_usage();
  build_and_destroy();
  CDB_ATOM_STORE_USAGE const after_second = CDB_ATOM_FACTORY::get_store_usage();
  EXPECT_EQ(after_second.bytes, after_first.bytes);
  EXPECT_EQ(after_second.live_atoms, after_first.live_atoms);
}

}  // namespace
