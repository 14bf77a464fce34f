// Building and changing netlists: atoms, terms, connections and their bookkeeping.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "cdb/cdb_atom_visitor.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dsym/dsym.h"
#include "cfg_test_value.h"
#include "internal_error_catcher.h"
#include "netlist_fixture.h"
#include "numbered_name.h"

namespace {

using NAMES = std::vector<std::string>;

// Ids start at 1, which leaves 0 free to mean no atom, and `s_next_id` stays above each id handed
// out.
TEST(AtomNetlist, IdsAreDenseAndFindTheirAtoms) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* first = fixture.lcell(fixture.top(), "first");
  CDB_ATOM_NODE* second = fixture.lcell(fixture.top(), "second");
  EXPECT_GE(first->get_id(), 1u);
  EXPECT_NE(second->get_id(), first->get_id());
  EXPECT_LT(second->get_id(), CDB_ATOM_NODE::s_next_id);
  EXPECT_EQ(fixture.top()->get_atom_by_id(second->get_id()), second);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom_by_id(0), nullptr);

  // The id is copied first because `first` dangles once the atom is destroyed.
  std::uint32_t const gone = first->get_id();
  fixture.top()->destroy_node(first);
  EXPECT_EQ(CDB_ATOM_FACTORY::get_atom_by_id(gone), nullptr);
  EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::RAW), NAMES{"second"});
}

// An atom names the netlist it is in, and none once taken out; a netlist made after one
// is destroyed (which may take the number it named it by) is named by its own atoms
// only, beside a netlist that lives on.
TEST(AtomNetlist, AtomsNameTheirOwnNetlistAsNetlistsComeAndGo) {
  auto kept = std::make_unique<CDB_ATOM_NETLIST>();
  CDB_ATOM_NODE* in_kept = kept->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  auto gone = std::make_unique<CDB_ATOM_NETLIST>();
  CDB_ATOM_NODE* taken_out = gone->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(taken_out->get_parent_netlist(), gone.get());
  // `remove_node` hands the atom over without freeing it, so `taken_out` outlives the netlist that
  // made it and can join another one at the end of the test.
  gone->remove_node(taken_out);
  EXPECT_EQ(taken_out->get_parent_netlist(), nullptr);
  gone.reset();

  // Each round destroys its netlist at the closing brace, so the next one may get the same number
  // again. `taken_out` must not start to name such a newcomer, and `in_kept` must not lose its own
  // netlist.
  for (int round = 0; round < 3; ++round) {
    CDB_ATOM_NETLIST fresh;
    CDB_ATOM_NODE* in_fresh = fresh.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    EXPECT_EQ(in_fresh->get_parent_netlist(), &fresh);
    EXPECT_EQ(in_kept->get_parent_netlist(), kept.get());
    EXPECT_EQ(taken_out->get_parent_netlist(), nullptr);
  }
  kept->add_node(taken_out);
  EXPECT_EQ(taken_out->get_parent_netlist(), kept.get());
  EXPECT_EQ(kept->size(), 2u);
}

// An atom made from a catalogue entry, a further primitive's too, has that entry and
// comes last in the list.
TEST(AtomNetlist, AnAtomMadeFromAnEntryHasIt) {
  CDB_ATOM_NETLIST netlist;
  // Calling `front()` on an empty list is undefined, so the test has to stop here if there are no
  // further types.
  ASSERT_FALSE(wys_further_wysiwyg_types().empty());
  WYS_ATOM_TYPE_INFO const* further = wys_atom_type_info_by_wysiwyg(wys_further_wysiwyg_types().front());
  ASSERT_NE(further, nullptr);
  for (WYS_ATOM_TYPE_INFO const* entry : {&wys_atom_type_info(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), further}) {
    CDB_ATOM_NODE* atom = netlist.create_node(*entry);
    // Addresses are compared, so the atom must refer to the catalogue entry itself; an equal copy
    // would not pass.
    EXPECT_EQ(&atom->get_type_info(), entry);
    EXPECT_EQ(netlist.get_last_atom(), atom);
  }
}

TEST(AtomNetlist, AtomByIdLooksIntoChildNetlistsOnly) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  // `inside` lives one level below the top netlist and the box lives in the top netlist itself. A
  // search therefore goes down from the top to `inside`, but does not climb from the child to the
  // box.
  CDB_ATOM_NODE* inside = fixture.lcell(b->create_child_netlist(), "inside");
  EXPECT_EQ(fixture.top()->get_atom_by_id(inside->get_id()), inside);
  EXPECT_EQ(b->get_child_netlist()->get_atom_by_id(b->get_id()), nullptr);
  EXPECT_EQ(b->get_child_netlist()->get_parent_netlist(), fixture.top());
}

TEST(AtomNetlist, FanoutsKeepTheirConnectionOrder) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "driver"));
  std::vector<CDB_ATOM_NODE*> sinks;
  for (char const* name : {"s1", "s2", "s3", "s4"}) {
    sinks.push_back(fixture.lcell(fixture.top(), name));
    NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(sinks.back()));
  }
  // A disconnected term gives up its place, and connecting it again puts it last: s2 goes from
  // second to fourth. The suffix 12 is the port type number of DB_DATA_A, which `name_of` appends
  // to the atom's name.
  NETLIST_FIXTURE::in(sinks[1])->disconnect_from_source();
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s3.12", "s4.12"}));
  NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(sinks[1]));
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s3.12", "s4.12", "s2.12"}));
  EXPECT_EQ(source->get_number_of_raw_fanouts(), 4u);

  // Connecting a driven term moves it from its old source.
  CDB_ATOM_OTERM* other = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "other"));
  NETLIST_FIXTURE::connect(other, NETLIST_FIXTURE::in(sinks[0]));
  EXPECT_EQ(walk(source, CDB_TRAVERSE::RAW), (NAMES{"s3.12", "s4.12", "s2.12"}));
  // Adopting appends the other term's fan-outs after the ones already here, keeping their order:
  // s1 stays first, then come s3, s4 and s2. Each moved input also has to name its new source,
  // which the last check reads from s4.
  other->adopt_fanouts(source);
  EXPECT_EQ(walk(other, CDB_TRAVERSE::RAW), (NAMES{"s1.12", "s3.12", "s4.12", "s2.12"}));
  EXPECT_FALSE(source->has_fanout(CDB_TRAVERSE::RAW));
  EXPECT_EQ(NETLIST_FIXTURE::in(sinks[3])->get_source(), other);
}

TEST(AtomNetlist, DestroyingAnAtomCutsItsConnections) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* driver = fixture.lcell(fixture.top(), "driver");
  CDB_ATOM_NODE* middle = fixture.lcell(fixture.top(), "middle");
  CDB_ATOM_NODE* sink = fixture.lcell(fixture.top(), "sink");
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(driver), NETLIST_FIXTURE::in(middle));
  NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(middle), NETLIST_FIXTURE::in(sink));
  // The middle atom is both a sink and a source, so both directions must be undone. The neighbours
  // survive and would otherwise hold pointers to freed terms.
  fixture.top()->destroy_node(middle);
  EXPECT_FALSE(NETLIST_FIXTURE::out(driver)->has_fanout(CDB_TRAVERSE::RAW));
  // Passing true counts hidden sources as well, so a false answer means that no source is left at
  // all.
  EXPECT_FALSE(NETLIST_FIXTURE::in(sink)->is_connected(true));
}

// A netlist is freed in bulk unless a connection leaves it; either way no term outside
// keeps a connection into it. Each case wires `outside` (in another netlist, or in none
// after leaving the dying one) to atoms of the dying netlist.
TEST(AtomNetlist, DestroyingANetlistCutsTheConnectionsThatLeaveIt) {
  // CLOSED is the counterpart to the other four: no connection crosses the border of the dying
  // netlist, so nothing outside has to be cut.
  enum WIRING { DRIVES_IN, DRIVEN_FROM_IN, MOVED_OUT_CONNECTED, MOVED_IN_AND_BACK, CLOSED };
  for (WIRING wiring : {DRIVES_IN, DRIVEN_FROM_IN, MOVED_OUT_CONNECTED, MOVED_IN_AND_BACK, CLOSED}) {
    SCOPED_TRACE(static_cast<int>(wiring));
    NETLIST_FIXTURE fixture;
    auto dying = std::make_unique<CDB_ATOM_NETLIST>();
    CDB_ATOM_NODE* a = fixture.lcell(dying.get(), "a");
    CDB_ATOM_NODE* b = fixture.lcell(dying.get(), "b");
    NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(a), NETLIST_FIXTURE::in(b));
    // The output of `b` feeds its own second data input, so each case also contains a loop on a
    // single atom inside the dying netlist.
    NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(b), NETLIST_FIXTURE::in(b, 1));
    CDB_ATOM_NODE* outside = fixture.lcell(fixture.top(), "outside");
    if (wiring == DRIVES_IN) NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(outside), NETLIST_FIXTURE::in(a));
    if (wiring == DRIVEN_FROM_IN) NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(a), NETLIST_FIXTURE::in(outside));
    // The connection is made while both atoms share the dying netlist, and it crosses the border
    // only once `leaving` moves. Looking only at the moment of connecting would miss it.
    if (wiring == MOVED_OUT_CONNECTED) {
      CDB_ATOM_NODE* leaving = fixture.lcell(dying.get(), "leaving");
      NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(leaving), NETLIST_FIXTURE::in(a, 1));
      dying->remove_node(leaving);
      fixture.top()->add_node(leaving);
      outside = leaving;
    }
    // Here the connection starts out crossing the border, lies inside while `outside` is a member
    // of the dying netlist, and crosses again after the move back.
    if (wiring == MOVED_IN_AND_BACK) {
      NETLIST_FIXTURE::connect(NETLIST_FIXTURE::out(outside), NETLIST_FIXTURE::in(a, 1));
      fixture.top()->remove_node(outside);
      dying->add_node(outside);
      dying->remove_node(outside);
      fixture.top()->add_node(outside);
    }
    dying.reset();
    // `out` and `in` make a term on first use, so these checks also work in the cases where
    // `outside` was left without one of them.
    EXPECT_FALSE(NETLIST_FIXTURE::out(outside)->has_fanout(CDB_TRAVERSE::RAW));
    EXPECT_FALSE(NETLIST_FIXTURE::in(outside)->is_connected(true));
    // `leaving` joined the top netlist after the original outside atom, so it comes second.
    NAMES const kept = wiring == MOVED_OUT_CONNECTED ? NAMES{"outside", "leaving"} : NAMES{"outside"};
    EXPECT_EQ(walk(fixture.top(), CDB_TRAVERSE::RAW), kept);
  }
}

TEST(AtomNetlist, DuplicateTermIsAnInternalError) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  cell->create_input_term(DB_DATA_B);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->create_input_term(DB_DATA_B)), "The input term DB_DATA_B[0] exists already");
  CDB_ATOM_OTERM* out = cell->create_output_term(DB_COMB_OUT);
  // The macro runs both statements. The first insert makes the connection, and the error text
  // comes from the second, which repeats it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(out->insert_fanout(cell->get_input_term_by_type(DB_DATA_B));
                                out->insert_fanout(cell->get_input_term_by_type(DB_DATA_B))),
            "The input term is already a fan-out of this output term");
}

TEST(AtomNetlist, TermsOfAPortMapKeepMapOrderAndSlotsMayBeEmpty) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  EXPECT_EQ(cell->iterms().begin(), cell->iterms().end());
  // The terms are made in the reverse of their map order on purpose: iteration follows the port
  // map, so DB_DATA_C comes out before DB_SHARE_IN.
  cell->create_input_term(DB_SHARE_IN);
  cell->create_input_term(DB_DATA_C);
  std::vector<int> ports;
  for (CDB_ATOM_ITERM* term : cell->iterms()) ports.push_back(term->get_port_type());
  EXPECT_EQ(ports, (std::vector<int>{DB_DATA_C, DB_SHARE_IN}));
  CDB_ATOM_VALID_ITERM_ITER first = cell->iterms().begin();
  EXPECT_EQ((*first)->get_port_type(), DB_DATA_C);
  // The index is the slot in the port map, not a count of the terms passed. Slots 0 and 1 hold no
  // term and are skipped, so the first term found is at 2.
  EXPECT_EQ(first.index(), 2u);

  cell->delete_input_term(cell->get_input_term_by_type(DB_DATA_C));
  EXPECT_EQ(cell->get_input_term_by_type(DB_DATA_C), nullptr);
  EXPECT_EQ((*cell->iterms().begin())->get_port_type(), DB_SHARE_IN);
  // `implements` asks the port map and not the terms present: DB_DATA_H has no term on this cell
  // and still counts. A port outside the map yields NO_PORT as its index.
  EXPECT_TRUE(cell->implements(DB_DATA_H));
  EXPECT_FALSE(cell->implements(DB_IPORT_PAD_DATAIN));
  EXPECT_EQ(cell->get_port_map_index(DB_IPORT_PAD_DATAIN), CDB_ATOM_NODE::NO_PORT);
}

TEST(AtomNetlist, ManyTermsOutsideAPortMapAreFoundByPortAndIndex) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  // Indexes 0 to 39 are made, so the lookups below take both ends and a middle one, and index 40
  // is the first that must find nothing.
  for (unsigned short i = 0; i < 40; ++i) b->create_input_port(DB_DATA_IN, i);
  for (unsigned short i : {0, 17, 39}) {
    CDB_ATOM_ITERM* term = b->get_input_term_by_type(DB_DATA_IN, i);
    ASSERT_NE(term, nullptr);
    EXPECT_EQ(term->get_port_index(), i);
    EXPECT_NE(b->get_port_atom(term), nullptr);
  }
  EXPECT_EQ(b->get_input_term_by_type(DB_DATA_IN, 40), nullptr);
  EXPECT_EQ(b->num_ports(), 40u);
  // Each port of a box has an atom in the child netlist. Deleting the term on the box removes that
  // atom too, which leaves 39 of 40.
  b->delete_input_term(b->get_input_term_by_type(DB_DATA_IN, 17));
  EXPECT_EQ(b->get_input_term_by_type(DB_DATA_IN, 17), nullptr);
  EXPECT_EQ(b->get_child_netlist()->size(), 39u);
}

TEST(AtomNetlist, PortAtomsListTheirBoxsPortsWithNamesAndDirections) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  // The output is made first, yet `get_ports` lists it last: inputs come before outputs, whatever
  // the order of making.
  CDB_ATOM_BOUNDARY_PORT* out = b->create_output_port(DB_DATA_OUT);
  CDB_ATOM_BOUNDARY_PORT* in = fixture.named(b->create_input_port(DB_DATA_A), "a");
  CDB_ATOM_BOUNDARY_PORT* bidir = b->create_input_port(DB_DATA_B);
  // An input port that also gets an input term on its inside becomes bidirectional, and then
  // answers true to `is_input` and `is_output` as well.
  bidir->create_input_term(CDB_ATOM_BOUNDARY_PORT::INSIDE_INPUT_PORT);
  // This port atom is made directly in a netlist and belongs to no box. It has an empty name and
  // counts as an output.
  CDB_ATOM_BOUNDARY_PORT* boxless = fixture.top()->create_node(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM)->as_boundary_port();

  EXPECT_EQ(b->get_ports(), (std::vector<CDB_ATOM_BOUNDARY_PORT*>{in, bidir, out}));
  EXPECT_STREQ(in->get_port_name(), "a");
  // A port without a name of its own falls back to the text of its port type; the port named "a"
  // above shows that a given name wins.
  EXPECT_STREQ(bidir->get_port_name(), dsym_enum_to_string(DB_DATA_B));
  EXPECT_STREQ(out->get_port_name(), dsym_enum_to_string(DB_DATA_OUT));
  EXPECT_STREQ(boxless->get_port_name(), "");
  struct CASE {
    CDB_ATOM_BOUNDARY_PORT* port;
    bool bidir;
    bool input;
    bool output;
  } const cases[] = {{in, false, true, false}, {bidir, true, true, true}, {out, false, false, true},
                     {boxless, false, false, true}};
  for (CASE const& c : cases) {
    EXPECT_EQ(c.port->is_bidir(), c.bidir) << c.port->get_port_name();
    EXPECT_EQ(c.port->is_input(), c.input) << c.port->get_port_name();
    EXPECT_EQ(c.port->is_output(), c.output) << c.port->get_port_name();
  }
  b->delete_input_term(b->get_input_term_by_type(DB_DATA_A));
  EXPECT_EQ(b->get_ports(), (std::vector<CDB_ATOM_BOUNDARY_PORT*>{bidir, out}));
}

TEST(AtomNetlist, InputTermStates) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  CDB_ATOM_ITERM* term = NETLIST_FIXTURE::in(cell);
  EXPECT_FALSE(term->is_connected(false));
  // A constant level counts as a connection even though the term has no source.
  term->set_vcc();
  EXPECT_TRUE(term->is_connected(false));
  EXPECT_TRUE(term->is_logical_vcc());
  term->set_gnd();
  EXPECT_TRUE(term->is_logical_gnd());
  // A term tied to ground reports itself as inverted, so the inversion flag alone does not tell
  // that a signal is inverted.
  EXPECT_TRUE(term->is_inverted());
  term->set_delay_chain(8, 3);
  EXPECT_TRUE(term->use_delay_chain(8));
  EXPECT_EQ(term->get_delay_chain_index(8), 3);
  // A delay chain that was not set reads as -1, which keeps it distinct from a chain set to index
  // 0.
  EXPECT_EQ(term->get_delay_chain_index(2), -1);
  term->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK);
  EXPECT_EQ(term->get_global_type(), CDB_ATOM_ITERM_GLOBAL_TYPE_ROW_CLOCK);
  // The type is stored in 5 signed bits, which hold -16 to 15. So -16 comes back unchanged and 16
  // is the first value refused.
  term->set_global_type(-16);
  EXPECT_EQ(term->get_global_type(), -16);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(term->set_global_type(16)), "Global type 16 does not fit 5 bits");
  // The usage replaces the term's own port type for this question until it is cleared; after that
  // the term counts as DB_DATA_A again.
  term->set_usage_as(DB_DATA_B);
  EXPECT_TRUE(term->is_used_as(DB_DATA_B));
  EXPECT_FALSE(term->is_used_as(DB_DATA_A));
  term->clear_usage_as();
  EXPECT_TRUE(term->is_used_as(DB_DATA_A));

  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "driver"));
  source->insert_fanout(term);
  EXPECT_TRUE(term->is_connected(false));
  // Hiding the source makes the term look unconnected unless the caller asks for hidden sources
  // too. The ground level set earlier does not count here: once driven, the term is judged by its
  // source.
  source->set_hidden(true);
  EXPECT_FALSE(term->is_connected(false));
  EXPECT_TRUE(term->is_connected(true));
}

TEST(AtomNetlist, AtomBitsFollowTheirType) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), "cell");
  EXPECT_TRUE(cell->bit_is_legal(CDB_ATOM_BITS_EXTENDED_LUT));
  EXPECT_FALSE(cell->bit_is_legal(CDB_ATOM_BITS_INPUT));
  cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  EXPECT_TRUE(cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT));
  // Testing a bit that is illegal for the type just gives false, while setting it is an internal
  // error.
  EXPECT_FALSE(cell->test_bit(CDB_ATOM_BITS_INPUT));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->set_bit(CDB_ATOM_BITS_INPUT)),
            "Atom bit CDB_ATOM_BITS_INPUT is not legal for CDB_ATOM_WYVREL_LCELL_COMB_ENUM");

  CDB_ATOM_NODE* pad = fixture.top()->create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM);
  EXPECT_TRUE(pad->is_pin());
  // Being a pin follows from the type, but being an input follows from the bit, so a new pad is
  // not an input until the bit is set.
  EXPECT_FALSE(pad->is_input());
  pad->set_bit(CDB_ATOM_BITS_INPUT);
  EXPECT_TRUE(pad->is_input());
  EXPECT_FALSE(cell->is_pin());
}

TEST(AtomNetlist, PredicatesComeFromTheCatalogue) {
  NETLIST_FIXTURE fixture;
  struct CASE {
    CDB_ATOM_TYPE type;
    bool (CDB_ATOM_NODE::*predicate)() const;
  };
  // LUT-RAMs and IOPLLs appear twice because they must satisfy the broader predicate, RAM or PLL,
  // along with their own.
  CASE const cases[] = {
      {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, &CDB_ATOM_NODE::is_lcell_comb},
      {CDB_ATOM_DUSKAVEL_FF_ENUM, &CDB_ATOM_NODE::is_ff},
      {CDB_ATOM_WYVREL_RAM_ENUM, &CDB_ATOM_NODE::is_ram},
      {CDB_ATOM_WYVREL_LUTRAM_ENUM, &CDB_ATOM_NODE::is_lutram},
      {CDB_ATOM_WYVREL_LUTRAM_ENUM, &CDB_ATOM_NODE::is_ram},
      {CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, &CDB_ATOM_NODE::is_io_ibuf},
      {CDB_ATOM_DUSKAVEL_IOPLL_ENUM, &CDB_ATOM_NODE::is_iopll},
      {CDB_ATOM_DUSKAVEL_IOPLL_ENUM, &CDB_ATOM_NODE::is_pll},
      {CDB_ATOM_VELTRONAV_PLL_ENUM, &CDB_ATOM_NODE::is_generic},
      {CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, &CDB_ATOM_NODE::is_port},
  };
  // The black box serves as the counterexample for each row, so a predicate that is true for
  // everything would fail.
  CDB_ATOM_NODE* blackbox = fixture.top()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM);
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = fixture.top()->create_node(c.type);
    EXPECT_TRUE((atom->*c.predicate)()) << atom->get_type_info().enum_name;
    EXPECT_FALSE((blackbox->*c.predicate)());
  }
  EXPECT_EQ(blackbox->get_atom_type(), 1);
  EXPECT_EQ(blackbox->get_basic_type(), 2);
}

TEST(AtomNetlist, VisitorDispatchFollowsTheKind) {
  struct RECORDER : CDB_ATOM_VISITOR {
    std::vector<std::string> seen;
    void visit_atom_blackbox(CDB_ATOM_BLACKBOX*) override { seen.push_back("blackbox"); }
    void visit_atom_boundary_port(CDB_ATOM_BOUNDARY_PORT*) override { seen.push_back("port"); }
    void default_visit(CDB_ATOM_NODE*) override { seen.push_back("default"); }
  };
  // This recorder differs from its base only in handling dynamic atoms, so comparing the two shows
  // where an unhandled kind goes: the logic cell reaches `default_visit` in one and gives its type
  // name in the other. The PLL takes the default path in both.
  struct DYNAMIC_RECORDER : RECORDER {
    void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override { seen.push_back(atom->get_atom_type_name()); }
  };
  NETLIST_FIXTURE fixture;
  CDB_ATOM_BLACKBOX* b = fixture.box(fixture.top(), "B");
  b->create_input_port(DB_DATA_A);
  std::vector<CDB_ATOM_NODE*> atoms = {b, b->get_child_netlist()->get_first_atom(),
                                       fixture.top()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM),
                                       fixture.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)};
  RECORDER base;
  DYNAMIC_RECORDER dynamic;
  for (CDB_ATOM_NODE* atom : atoms) {
    atom->accept(base);
    atom->accept(dynamic);
  }
  EXPECT_EQ(base.seen, (NAMES{"blackbox", "port", "default", "default"}));
  EXPECT_EQ(dynamic.seen, (NAMES{"blackbox", "port", "default", "wyvrel_lcell_comb"}));
}

TEST(ChipDbEntry, TheInternalFamilyIsThePartsElseTheUserFamily) {
  CDB_CHIP_DB_ENTRY chip;
  CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW const view(&chip);
  EXPECT_EQ(view.get_internal_family_enum(), DEV_FAMILY_INVALID);
  chip.set_user_family_enum(DEV_FAMILY_WYVREL);
  EXPECT_EQ(view.get_internal_family_enum(), DEV_FAMILY_WYVREL) << "no part: the family the entry was given";
  // Once a part is set, its family takes precedence over the user family, which still says WYVREL.
  chip.set_part_enum(DEV_PART_FER_E1_F256_C8);
  EXPECT_EQ(view.get_internal_family_enum(), DEV_FAMILY_FERMOLD);
  // A view of no entry is allowed and answers with the invalid family.
  EXPECT_EQ(CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(nullptr).get_internal_family_enum(), DEV_FAMILY_INVALID);
}

TEST(ChipDbEntry, TheFloorplanResultKeepsARecordIdPerAtom) {
  CDB_CHIP_DB_ENTRY chip;
  EXPECT_EQ(chip.get_dfp_result(), nullptr);
  chip.set_dfp_result(std::make_unique<CDB_DFP_RESULT>());
  CDB_DFP_RESULT* result = chip.get_dfp_result();
  ASSERT_NE(result, nullptr);
  CDB_ATOM_NETLIST* netlist = chip.get_atom_netlist();
  CDB_ATOM_NODE* pll = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* other = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(result->get_atom_llr_id(pll), CDB_DFP_RESULT::NO_LLR_ID);
  result->set_atom_llr_id(pll, 42);
  result->set_atom_llr_id(other, 7);
  EXPECT_EQ(result->get_atom_llr_id(pll), 42);
  // Clearing affects a single atom: `pll` goes back to NO_LLR_ID while `other` keeps 7.
  result->clear_atom_llr_id(pll);
  EXPECT_EQ(result->get_atom_llr_id(pll), CDB_DFP_RESULT::NO_LLR_ID);
  EXPECT_EQ(result->get_atom_llr_id(other), 7);

  // An atom made with a destroyed atom's id is another atom: it has no record.
  std::uint32_t const id = other->get_id();
  netlist->destroy_node(other);
  CDB_ATOM_NODE* successor = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // The check after this one means something only if the freed id really was handed out again, so
  // the test stops if it was not. The record of 7 belonged to the destroyed atom and must not pass
  // to its successor.
  ASSERT_EQ(successor->get_id(), id);
  EXPECT_EQ(result->get_atom_llr_id(successor), CDB_DFP_RESULT::NO_LLR_ID);
}

TEST(AtomNetlist, PlacementRoutingAndModifiability) {
  CDB_CHIP_DB_ENTRY chip;
  CDB_ATOM_NETLIST* netlist = chip.get_atom_netlist();
  CDB_ATOM_NODE* cell = netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_FALSE(cell->is_placed());
  cell->set_location(3, 1200);
  EXPECT_EQ(cell->get_location_element(), 3);
  EXPECT_EQ(cell->get_location_index(), 1200);

  CDB_ATOM_OTERM* out = cell->create_output_term(DB_COMB_OUT);
  EXPECT_FALSE(out->get_routing());
  out->set_routing(std::vector<std::uint32_t>{7, 8, 9});
  ASSERT_TRUE(out->get_routing());
  EXPECT_EQ(out->get_routing().to_vector(), (std::vector<std::uint32_t>{7, 8, 9}));
  // Taking the atom out of its netlist drops the routing of its terms, and new routing is refused
  // until it is back in one. The output term itself stays valid throughout.
  netlist->remove_node(cell);
  EXPECT_FALSE(out->get_routing());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(out->set_routing({1})), "Routing needs the atom to be in a netlist");
  netlist->add_node(cell);

  EXPECT_TRUE(cell->is_modifiable());
  // An atom is modifiable only if its netlist and the atom itself both allow it. The two flags are
  // switched off one at a time to show that either is enough to forbid changes.
  netlist->set_modifiable(false);
  EXPECT_FALSE(cell->is_modifiable());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(out->check_is_modifiable_or_die()), "get_atom()->is_modifiable()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(out->check_is_modifiable_or_die_header()), "get_atom()->is_modifiable()");
  netlist->set_modifiable(true);
  cell->set_modifiable(false);
  EXPECT_FALSE(cell->is_modifiable());
  // Making the term succeeds on an atom marked as not modifiable; the error comes only from the
  // explicit check on the new term.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->create_input_term(DB_DATA_A)->check_is_modifiable_or_die_header()),
            "get_atom()->is_modifiable()");

  // With this setting on, the header form of the check passes although the atom is still not
  // modifiable. The empty text means that no error was raised, for the output and the input term
  // alike.
  CFG_TEST_VALUE const skip("cdb_skip_atom_is_modifiable_check_in_header", "on");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(out->check_is_modifiable_or_die_header()), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->get_input_term_by_type(DB_DATA_A)->check_is_modifiable_or_die_header()), "");
}

TEST(AtomNetlist, ParallelReadersSeeTheSameNetlist) {
  NETLIST_FIXTURE fixture;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(fixture.lcell(fixture.top(), "driver"));
  for (int i = 0; i < 2000; ++i) {
    CDB_ATOM_NODE* cell = fixture.lcell(fixture.top(), numbered("c", i));
    NETLIST_FIXTURE::connect(source, NETLIST_FIXTURE::in(cell));
  }
  // The vector has its full size before the threads start, and each reader writes only to its own
  // element, so no lock is needed.
  std::vector<unsigned> counts(4);
  std::vector<std::thread> readers;
  for (unsigned r = 0; r < counts.size(); ++r) {
    // `r` is captured by value because the loop goes on changing it while the threads run.
    readers.emplace_back([&, r] {
      for (CDB_ATOM_NODE const* atom : static_cast<CDB_ATOM_NETLIST const*>(fixture.top())->nodes(CDB_TRAVERSE::FLATTEN)) {
        for (CDB_ATOM_ITERM const* term : atom->iterms()) counts[r] += term->get_source() == source ? 1 : 0;
      }
    });
  }
  // The counts may be read only after each thread has been joined; comparing earlier would be a
  // data race.
  for (std::thread& reader : readers) reader.join();
  // Each of the 2000 cells has one input driven by `source`, and the driver has none, so each
  // reader arrives at 2000.
  EXPECT_EQ(counts, (std::vector<unsigned>(4, 2000)));
}

}  // namespace

namespace {

TEST(NetlistCookie, NetlistsAliveAtOnceHaveTheirOwn) {
  auto first = std::make_unique<CDB_ATOM_NETLIST>();
  CDB_ATOM_NETLIST second;
  std::uint32_t const cookie = cdb_get_atom_netlist_cookie(first.get());
  EXPECT_NE(cookie, 0u);
  EXPECT_NE(cookie, cdb_get_atom_netlist_cookie(&second));
  EXPECT_EQ(cdb_get_atom_netlist_cookie(first.get()), cookie) << "the same while it lives";
  first.reset();
  CDB_ATOM_NETLIST third;
  // `third` is compared with `second` only, since the cookie of the destroyed first netlist may be
  // given out again. 0 is kept for a null netlist.
  EXPECT_NE(cdb_get_atom_netlist_cookie(&third), cdb_get_atom_netlist_cookie(&second));
  EXPECT_EQ(cdb_get_atom_netlist_cookie(nullptr), 0u);
}

TEST(RegisterKinds, TheLogicRegistersHaveTheirNames) {
  EXPECT_EQ(CDB_REGISTER_KIND_HLE, 56);
  EXPECT_EQ(CDB_REGISTER_KIND_LOGIC_CELL, 394);
  EXPECT_EQ(CDB_REGISTER_KIND_LUT, 396);
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.create_node(CDB_ATOM_WYVREL_FF_ENUM);
  ff->set_register_kind(CDB_REGISTER_KIND_LUT);
  EXPECT_EQ(ff->get_register_kind(), CDB_REGISTER_KIND_LUT);
}

// The structured-ASIC cell record of logic cells, LAB registers and LUT-RAMs.
TEST(AtomParameters, LogicCellsRegistersAndLutRamsKeepACellRecordId) {
  CDB_ATOM_NETLIST netlist;
  CGA_INTERFACE& store = *cga_current_interface();
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, CDB_ATOM_WYVREL_LCELL_COMB_ENUM,
                             CDB_ATOM_DUSKAVEL_FF_ENUM, CDB_ATOM_WYVREL_FF_ENUM, CDB_ATOM_WYVREL_FF_VLRG_ENUM,
                             CDB_ATOM_KESTRAMO_FF_ENUM, CDB_ATOM_KESTRAMO_FF_VLRG_ENUM, CDB_ATOM_DUSKAVEL_LUTRAM_ENUM,
                             CDB_ATOM_WYVREL_LUTRAM_ENUM, CDB_ATOM_KESTRAMO_LUTRAM_ENUM, CDB_ATOM_FREYAMO_LUTRAM_ENUM}) {
    // The trace adds the type number to a failure message, which would otherwise not tell which of
    // the types failed.
    SCOPED_TRACE(type);
    CDB_ATOM_NODE* atom = netlist.create_node(type);
    int id = 0;
    ASSERT_TRUE(store.set_int_data(atom, CGA_INT_FK_ID, 12));
    ASSERT_TRUE(store.get_int_data(atom, CGA_INT_FK_ID, &id));
    EXPECT_EQ(id, 12);
  }
  // An I/O input register has no such record, so the store refuses the value by returning false
  // and raises no error.
  EXPECT_FALSE(store.set_int_data(netlist.create_node(CDB_ATOM_WYVREL_FF_IO_IN_ENUM), CGA_INT_FK_ID, 12));
}

}  // namespace
