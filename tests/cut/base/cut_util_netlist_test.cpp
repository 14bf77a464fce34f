/*
 * Tests two walks over a netlist: one sums name ids, types and ports into a cookie, the other
 * replaces name ids through a map. Both go down into the child netlists of black boxes. Results
 * are read from the cookie log, from captured standard output, from the parameter store or from
 * the text of a caught internal error. The source id, the switches, the log and the profile bins
 * are global, so the tests set or clear what they depend on, with scoped objects where a value
 * must be put back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cga/cga_interface.h"
#include "cut_util_sys.h"
#include "gen/gen_log.h"
#include "gen/gen_profile.h"
#include "internal_error_catcher.h"
#include "ktl_hash_lite_sys.h"
#include "msg/msg_post.h"

namespace {

using base_fixture::NETLIST;
using base_fixture::stdout_of;

constexpr CDB_ATOM_TYPE LCELL = CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;  // basic type 29
constexpr CDB_ATOM_TYPE RAM = CDB_ATOM_KESTRAMO_RAM_ENUM;           // has hierarchy-id parameter 5
constexpr auto PORT_5 = static_cast<DB_INPUT_PORT_TYPE>(5);

// The source id of the run while it lives.
class SOURCE_ID {
 public:
  // std::exchange sets the new id and keeps the old one in a single step, so nested objects unwind
  // in the right order.
  explicit SOURCE_ID(int id) : m_previous(std::exchange(MSG_POST::s_source_id, id)) {}
  ~SOURCE_ID() { MSG_POST::s_source_id = m_previous; }

 private:
  int m_previous;
};

// An output term of a driver outside any netlist, with that name id.
class OUTSIDE_DRIVER {
 public:
  // The atom belongs to no netlist, so the walk does not visit it and only its name id reaches the
  // cookie. This class owns it and destroys it through the factory.
  explicit OUTSIDE_DRIVER(std::uint32_t name_id) : m_atom(CDB_ATOM_FACTORY::create_node(LCELL)) {
    m_atom->create_output_term(DB_COMB_OUT)->set_instance_name_id(name_id);
  }
  ~OUTSIDE_DRIVER() { CDB_ATOM_FACTORY::destroy_node(m_atom); }
  void drive(CDB_ATOM_ITERM* iterm) { m_atom->get_output_term_by_type(DB_COMB_OUT)->insert_fanout(iterm); }

 private:
  CDB_ATOM_NODE* m_atom;
};

std::uint64_t cookie_of(CDB_ATOM_NETLIST* netlist) {
  CFG_TEST_VALUE const on("gen_print_cookie_out", "on");
  // Entries from earlier calls would break the count of one below.
  gen_clear_logged_cookies();
  std::string label = "t";
  CUT_UTIL::print_synthesis_netlist_cookie(netlist, label);
  auto const logged = gen_get_logged_cookies();
  EXPECT_EQ(logged.size(), 1u);
  // The size check does not end the function, so an empty log must be handled before back() is
  // called.
  return logged.empty() ? 0 : logged.back().second;
}

// One lcell whose name has id 4, with output DB_DATA_OUT (3) named 7 and input port 5
// driven by a term named 9: (4 + 1) x (29 + 1) + 2 x 7 x 3 + 3 x 5 x (9 + 1) = 342.
class COOKIE_EXAMPLE {
 public:
  COOKIE_EXAMPLE() : m_driver(9) {
    // Two filler names come first so that "n4" gets id 4. The check below makes a change in id
    // numbering show up there and not only as a wrong cookie.
    m_netlist.names().get_root()->create_child("n2");
    m_netlist.names().get_root()->create_child("n3");
    CDB_ATOM_NODE* atom = m_netlist.atom(LCELL, "n4");
    EXPECT_EQ(atom->get_instance_name()->get_id(), 4u);
    atom->create_output_term(DB_DATA_OUT)->set_instance_name_id(7);
    m_driver.drive(atom->create_input_term(PORT_5));
  }
  CDB_ATOM_NETLIST* get() { return m_netlist.get(); }

 private:
  NETLIST m_netlist;
  // Declared after the netlist and so destroyed before it: the driver goes away while the input it
  // drives still exists.
  OUTSIDE_DRIVER m_driver;
};

TEST(SynthesisCookie, ExampleIsLoggedUnderItsLabelWithTheDebugLine) {
  COOKIE_EXAMPLE example;
  CUT_DEBUG_OUTPUT const debug;
  CFG_TEST_VALUE const on("gen_print_cookie_out", "on");
  SOURCE_ID const source(2);
  gen_clear_logged_cookies();
  std::string label = "post_syn";
  std::string const out = stdout_of([&] { CUT_UTIL::print_synthesis_netlist_cookie(example.get(), label); });
  // The source id 2 appears only in the printed line, as "02_"; the logged value below is the bare
  // 342.
  EXPECT_EQ(out, "Debug (CUT): Synthesis atom netlist cookie post_syn: 02_342\n");
  EXPECT_EQ(gen_get_logged_cookies(),
            (std::vector<std::pair<std::string, std::uint64_t>>{{"Atom Netlist (post_syn)", 342}}));
  // No profile bin may remain open once the call has returned.
  EXPECT_EQ(GEN_PROFILE_BINS::get_open_count(), 0u);
}

TEST(SynthesisCookie, SourceIdPrefixesTheValueOnlyWhenSet) {
  struct CASE {
    int source;
    char const* line;
  };
  COOKIE_EXAMPLE example;
  CUT_DEBUG_OUTPUT const debug;
  // The debug switch is used here in place of the cookie switch, so either one is enough to get
  // the line printed.
  CFG_TEST_VALUE const on("debug_msg", "on");
  // The ids -1 and 0 add no prefix. Others are padded to at least two digits, so 7 gives "07_",
  // while 123 is printed in full.
  for (CASE const& c : {CASE{-1, "342"}, CASE{0, "342"}, CASE{7, "07_342"}, CASE{123, "123_342"}}) {
    SOURCE_ID const source(c.source);
    std::string label = "x";
    std::string const out = stdout_of([&] { CUT_UTIL::print_synthesis_netlist_cookie(example.get(), label); });
    EXPECT_EQ(out, std::string("Debug (CUT): Synthesis atom netlist cookie x: ") + c.line + "\n") << c.source;
  }
}

TEST(SynthesisCookie, WithBothSwitchesOffNothingIsWalkedOrLogged) {
  CUT_DEBUG_OUTPUT const debug;
  gen_clear_logged_cookies();
  GEN_PROFILE_BINS::clear_bins();
  std::string label = "off";
  // The null netlist proves that no walk takes place, since walking it would fail. The profile bin
  // still counts the call, so it is entered before the switches are tested.
  std::string const out = stdout_of([&] { CUT_UTIL::print_synthesis_netlist_cookie(nullptr, label); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(gen_get_logged_cookies().empty());
  EXPECT_EQ(GEN_PROFILE_BINS::get_bin("CUT", "CUT_UTIL::print_synthesis_netlist_cookie").count, 1u);
}

TEST(SynthesisCookie, OnlyUsedSlotsTakeWeightsAndAnUndrivenInputCountsOne) {
  NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.get()->create_node(LCELL);  // unnamed: (0 + 1) x 30
  atom->create_output_term(DB_COMB_OUT)->set_instance_name_id(2);   // slot 0, weight 2
  atom->create_output_term(DB_CARRY_OUT)->set_instance_name_id(3);  // slot 2, weight 3
  atom->create_input_term(DB_DATA_A);                               // slot 0, weight 4
  atom->create_input_term(DB_DATA_C);                               // slot 2, weight 5
  // Weights run on from the outputs to the inputs, and the empty slots 1 use none up. The carry
  // output takes weight 3 but adds 0, because its port number is 0. The sum is 30 + 36 + 0 + 48 +
  // 70 = 184.
  EXPECT_EQ(cookie_of(netlist.get()), 30u + 2 * 2 * 9 + 3 * 3 * 0 + 4 * 12 * 1 + 5 * 14 * 1);
}

TEST(SynthesisCookie, DriverNameIdPlusOneWrapsInThirtyTwoBits) {
  NETLIST netlist;
  OUTSIDE_DRIVER driver(0xFFFFFFFFu);
  CDB_ATOM_NODE* atom = netlist.get()->create_node(LCELL);
  driver.drive(atom->create_input_term(DB_DATA_A));
  // 0xFFFFFFFF + 1 becomes 0 in 32 bits, so the input's product is 0 and only the 30 of the atom
  // is left. Arithmetic in 64 bits would add a large product.
  EXPECT_EQ(cookie_of(netlist.get()), 30u);
}

TEST(SynthesisCookie, BlackBoxesCountThemselvesAndTheirChildNetlists) {
  NETLIST netlist;
  CDB_ATOM_BLACKBOX* box = netlist.get()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  box->create_child_netlist()->create_node(LCELL);
  // The unnamed box adds 1 x 3 and the cell inside it 1 x 30, so the outer cookie is 33, while the
  // child netlist alone gives 30.
  EXPECT_EQ(cookie_of(netlist.get()), 1u * 3 + 1u * 30);
  EXPECT_EQ(cookie_of(box->get_child_netlist()), 30u);
  NETLIST empty;
  EXPECT_EQ(cookie_of(empty.get()), 0u);
}

using NAME_ID_MAP = KTL_HASH_LITE<unsigned, unsigned>;

// A netlist to remap, with RAM atoms carrying hierarchy-id parameter 5.
class REMAP_NETLIST {
 public:
  CGA_INTERFACE& store() { return *cga_current_interface(); }
  unsigned hdbid(CDB_ATOM_NODE const* atom) {
    unsigned value = 0;
    EXPECT_TRUE(store().get_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, &value));
    return value;
  }
  // The netlist is a parameter so that the atom can also be placed inside the child netlist of a
  // box.
  CDB_ATOM_NODE* ram(CDB_ATOM_NETLIST* netlist, unsigned id) {
    CDB_ATOM_NODE* atom = netlist->create_node(RAM);
    store().set_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, id);
    return atom;
  }
  // The map is taken by value: a test can pass a temporary, and its own map stays as it was
  // whatever the call does to the copy.
  bool remap(NAME_ID_MAP map) { return CUT_UTIL::remap_netlist_name_ids(m_netlist.get(), &map); }

  NETLIST m_netlist;
};

// Joining both bases lets the tests call the helpers directly, while the fault table below can
// still build the helper without a test fixture.
class RemapNameIds : public testing::Test, public REMAP_NETLIST {};

TEST_F(RemapNameIds, MappedIdsTakeTheirNewValuesAlsoInsideBlackBoxes) {
  m_netlist.get()->set_instance_name_id(5);
  CDB_ATOM_NODE* top = ram(m_netlist.get(), 6);
  top->create_output_term(DB_DATA_OUT)->set_instance_name_id(7);
  CDB_ATOM_BLACKBOX* box = m_netlist.get()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  box->create_output_port(DB_DATA_OUT);  // the box's term has no name id
  CDB_ATOM_NODE* inner = ram(box->get_child_netlist(), 8);
  NAME_ID_MAP map;
  // Each id has an entry of its own, so the four results show which object was remapped: the
  // netlist, a parameter, a term and a parameter inside the box.
  map[5] = 50, map[6] = 60, map[7] = 70, map[8] = 80;
  EXPECT_TRUE(remap(map));
  EXPECT_EQ(m_netlist.get()->get_instance_name_id(), 50u);
  EXPECT_EQ(hdbid(top), 60u);
  EXPECT_EQ(top->get_output_term_by_type(DB_DATA_OUT)->get_instance_name_id(), 70u);
  EXPECT_EQ(hdbid(inner), 80u);
}

TEST_F(RemapNameIds, EmptyMapClearsParametersKeepsANamedNetlistsIdAndStopsAtANamedTerm) {
  m_netlist.get()->set_instance_name(m_netlist.names().get_root()->create_child("top"));
  m_netlist.get()->set_instance_name_id(5);
  CDB_ATOM_NODE* first = ram(m_netlist.get(), 6);
  CDB_ATOM_NODE* zero = ram(m_netlist.get(), 0);
  CDB_ATOM_NODE* named = ram(m_netlist.get(), 9);
  CDB_ATOM_OTERM* term = named->create_output_term(DB_DATA_OUT);
  // The term has both an id and a name, because the error text shows the two: 12 and "q".
  term->set_instance_name_id(12);
  term->set_instance_name(m_netlist.names().get_root()->create_child("q"));
  CDB_ATOM_NODE* after = ram(m_netlist.get(), 10);
  CUT_DEBUG_OUTPUT const debug;
  std::string text;
  // The error is caught inside the capture, so the debug line printed before the stop is kept
  // along with the error text.
  std::string const out = stdout_of([&] { text = INTERNAL_ERROR_TEXT(remap(NAME_ID_MAP())); });
  EXPECT_EQ(text, "Tried to find new mapping for HDB name 12 but couldn't (q)");
  EXPECT_EQ(out, "Debug (CUT): No need to remap iname for netlist: \"top\"\n");
  EXPECT_EQ(m_netlist.get()->get_instance_name_id(), 5u);
  EXPECT_EQ(hdbid(first), 0u);
  EXPECT_EQ(hdbid(zero), 0u);
  EXPECT_EQ(hdbid(named), 0u);  // parameters go before the atom's terms
  // The walk follows creation order and stopped at the term of the atom before this one, so this
  // parameter was not reached.
  EXPECT_EQ(hdbid(after), 10u);
}

TEST_F(RemapNameIds, UnmappedParametersAreReportedOnlyUnderTheDebugSwitch) {
  // An unmapped id on an unnamed netlist is an error of its own; with a name, the walk gets as far
  // as the atom.
  m_netlist.get()->set_instance_name(m_netlist.names().get_root()->create_child("top"));
  CDB_ATOM_NODE* atom = ram(m_netlist.get(), 44);
  CUT_DEBUG_OUTPUT const debug;
  std::string const quiet = stdout_of([&] { remap(NAME_ID_MAP()); });
  EXPECT_EQ(quiet.find("ERROR"), std::string::npos);
  // The first run has already set the parameter to 0, so the unmapped id must be written again
  // before the second run has something to report.
  store().set_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, 44);
  CFG_TEST_VALUE const on("kic_pdb_debug", "on");
  std::string const out = stdout_of([&] { remap(NAME_ID_MAP()); });
  EXPECT_NE(out.find("Debug (CUT): ERROR: Node " + std::to_string(atom->get_id()) +
                     " has name enum 5 with unmapped local name 44\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(hdbid(atom), 0u);
}

TEST(RemapNameIdFaults, AreInternalErrors) {
  struct CASE {
    char const* name;
    // The lambdas capture nothing, so they convert to plain function pointers; everything they
    // change comes in through the two references.
    void (*build)(REMAP_NETLIST&, NAME_ID_MAP&);
    char const* text;
  };
  CASE const cases[] = {
      {"unnamed netlist, unmapped id",
       [](REMAP_NETLIST& t, NAME_ID_MAP&) { t.m_netlist.get()->set_instance_name_id(5); }, "Invalid netlist HDB_ID: 5"},
      {"parameter mapped to 0",
       [](REMAP_NETLIST& t, NAME_ID_MAP& map) {
         // Mapping 3 to itself gets the netlist's own id past its check, so that the fault planted
         // further on is the one that stops the run.
         map[3] = 3;
         t.m_netlist.get()->set_instance_name_id(3);
         t.ram(t.m_netlist.get(), 6);
         // An entry that maps to 0 is an error, whereas an id with no entry at all is quietly
         // cleared to 0.
         map[6] = 0;
       },
       "global_id > 0"},
      {"unnamed term of an ordinary atom",
       [](REMAP_NETLIST& t, NAME_ID_MAP& map) {
         map[3] = 3;
         t.m_netlist.get()->set_instance_name_id(3);
         // Only a box may have a term without a name id; on a logic cell the same term stops the
         // walk.
         t.m_netlist.get()->create_node(LCELL)->create_output_term(DB_COMB_OUT);
       },
       "node.is_box()"},
      {"unmapped term without a name",
       [](REMAP_NETLIST& t, NAME_ID_MAP& map) {
         map[3] = 3;
         t.m_netlist.get()->set_instance_name_id(3);
         t.m_netlist.get()->create_node(LCELL)->create_output_term(DB_COMB_OUT)->set_instance_name_id(4);
       },
       "Tried to find new mapping for HDB name 4 but couldn't (<null>)"},
  };
  for (CASE const& c : cases) {
    // An error can leave a netlist partly remapped, so each case starts with a new netlist and an
    // empty map.
    REMAP_NETLIST fresh;
    NAME_ID_MAP map;
    c.build(fresh, map);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(fresh.remap(map)), c.text) << c.name;
  }
}

}  // namespace
