/*
 * Tests how CUT_ATOM_IO creates, names, connects and recognises the two halves of a differential
 * I/O pair. DESIGN owns a namespace, a netlist and the I/O utility, and its pin function builds a
 * pad with the buffers its direction calls for. Tests extend or rewire those atoms, call the
 * utility, and then follow terminals, names and flags to see what was built. Violated
 * preconditions are expected as internal error texts, while user errors are read from captured
 * standard output. The last tests also need a current device, because they take I/O standards from
 * a device pad.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_pad.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "internal_error_catcher.h"

namespace {

using namespace base_fixture;
using ATOMS = std::vector<CDB_ATOM_NODE*>;

// Both flags are expected on a complement name. A direction flag comes on top, for example
// HDB_INSTANCE_NAME_FLAG_INPUT_PIN for the complement of an input pad.
constexpr std::uint32_t COMPLEMENT_FLAGS =
    HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED | HDB_INSTANCE_NAME_FLAG_COMPLEMENT_PIN;

// Answers null when the port has no terminal as well as when its terminal has no source, so tests
// needing to tell the two apart look at the terminal itself.
CDB_ATOM_NODE* source_of(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port);
  CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source ? source->get_atom() : nullptr;
}

// A missing name becomes "-", so a failed expectation prints a readable difference instead of
// dereferencing null.
std::string path_of(HDB_INSTANCE_NAME const* name) { return name ? name->get_hierarchy_path() : "-"; }

// The atoms of a pin: a pad whose pad output carries the pin's name, the output
// buffer "<pin>~obuf" driving it from its positive output when it is an output, and
// the input buffer "<pin>~ibuf" on its positive input when it is an input.
struct PIN {
  CDB_ATOM_NODE* pad = nullptr;
  // Null for an input pin.
  CDB_ATOM_NODE* obuf = nullptr;
  // Null for an output pin.
  CDB_ATOM_NODE* ibuf = nullptr;
};

// A design of Wyvrel pins whose names live in the current namespace (an unnamed root,
// so top-level pins have no parent name), with the family's I/O utility.
class DESIGN {
 public:
  // Makes this design's names current. The destructor body resets this before the members are
  // destroyed, so the current namespace never points to a dead m_ns. Tests that need several
  // designs create them one after another.
  DESIGN() { hdb_set_current_namespace(&m_ns); }
  ~DESIGN() { hdb_set_current_namespace(nullptr); }
  // Not copyable, because the address of m_ns is registered as the current namespace.
  DESIGN(DESIGN const&) = delete;
  DESIGN& operator=(DESIGN const&) = delete;

  CUT_ATOM_IO& io() { return *m_io; }
  HDB_NAMESPACE& ns() { return m_ns; }
  HDB_INSTANCE_NAME* name(std::string const& path) { return m_ns.get_name_table()->create_path(path); }

  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path) {
    return m_build.at_path(m_netlist->create_node(type), path);
  }
  PIN pin(std::string const& path, CDB_ATOM_BITS_ENUM direction) {
    PIN pin;
    pin.pad = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, path);
    pin.pad->set_bit(direction);
    NETLIST::out(pin.pad, DB_OPORT_PAD_DATAOUT)->set_instance_name(pin.pad->get_instance_name());
    // Each of the two conditions excludes only the opposite direction, so a bidirectional pin
    // passes both and gets both buffers.
    if (direction != CDB_ATOM_BITS_INPUT) {
      pin.obuf = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, path + "~obuf");
      CDB_ATOM_OTERM* out = NETLIST::out(pin.obuf, DB_OPORT_BUF_DATAOUT);
      out->set_instance_name(pin.obuf->get_instance_name());
      NETLIST::connect(out, NETLIST::in(pin.pad, DB_IPORT_PAD_DATAIN));
    }
    if (direction != CDB_ATOM_BITS_OUTPUT) {
      pin.ibuf = atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, path + "~ibuf");
      NETLIST::connect(NETLIST::out(pin.pad, DB_OPORT_PAD_DATAOUT), NETLIST::in(pin.ibuf, DB_IPORT_IBUF_DATAIN));
    }
    return pin;
  }
  void assign_io_standard(std::string const& target, std::string const& value) {
    std::string error;
    // The error text is printed when the assignment is rejected, which would otherwise show up
    // only later as an unexpected standard.
    EXPECT_NE(m_ns.get_assignments().add_assignment(ACF_VARIABLE_IO_STANDARD, value, target, {}, &error), nullptr)
        << error;
  }
  std::string io_standard_of(HDB_INSTANCE_NAME const* name) {
    auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(name, ACF_VARIABLE_IO_STANDARD, false);
    return option ? option->get_value() : "-";
  }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  // Uses both the netlist and the name table, so it has to be declared after m_netlist and m_ns.
  NETLIST_BUILDER m_build{m_netlist.get(), m_ns.get_name_table()};
  std::unique_ptr<CUT_ATOM_IO> m_io{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false)};
};

TEST(CutAtomIoDifferentialPairs, ComplementNamesOfPositiveAndNegativePads) {
  DESIGN design;
  PIN rx = design.pin("rx", CDB_ATOM_BITS_INPUT);
  // Passing false treats the pad as the positive one, and its complement gets the same path with
  // "(n)" appended.
  HDB_INSTANCE_NAME* name = CUT_ATOM_IO::create_complement_pad_instance_name(rx.pad, false);
  EXPECT_EQ(path_of(name), "rx(n)");
  // Compares the whole flag word, so an additional flag would fail the test too.
  EXPECT_EQ(name->get_flags(), COMPLEMENT_FLAGS | HDB_INSTANCE_NAME_FLAG_INPUT_PIN);

  // The suffix goes on the last part of the path and the hierarchy is kept, so "sub|tx" gives
  // "sub|tx(n)".
  PIN tx = design.pin("sub|tx", CDB_ATOM_BITS_BIDIR);
  EXPECT_EQ(path_of(CUT_ATOM_IO::create_complement_pad_instance_name(tx.pad, false)), "sub|tx(n)");

  // A negative pad's complement is named from the pad's own name.
  PIN neg = design.pin("data_n", CDB_ATOM_BITS_OUTPUT);
  HDB_INSTANCE_NAME* positive = CUT_ATOM_IO::create_complement_pad_instance_name(neg.pad, true);
  ASSERT_NE(positive, nullptr);
  EXPECT_TRUE(positive->is_synthesized());
  // The positive name is a synthesized child of the negative pad's name rather than a sibling with
  // a suffix.
  EXPECT_EQ(positive->get_parent(), neg.pad->get_instance_name());
  EXPECT_TRUE(positive->check_flag(HDB_INSTANCE_NAME_FLAG_OUTPUT_PIN));
  EXPECT_FALSE(positive->check_flag(HDB_INSTANCE_NAME_FLAG_INPUT_PIN));
  EXPECT_TRUE(positive->check_flag(COMPLEMENT_FLAGS));
}

TEST(CutAtomIoDifferentialPairs, AComplementNameThatExistsAlready) {
  // The name "rx(n)" is present in every case. The borne field says whether an atom carries it,
  // flags are its flags beforehand, and reused says whether the call should return that very name.
  // The last two fields are the expected user error and internal error, empty for none.
  struct CASE {
    char const* what;
    bool borne;
    std::uint32_t flags;
    bool reused;
    char const* message;
    char const* internal_error;
  };
  // The first two cases have the same flags and differ only in the atom bearing the name. A
  // user-entered name that no atom bears is therefore still free to use.
  for (CASE const& c :
       {CASE{"unborne", false, HDB_INSTANCE_NAME_FLAG_USER_ENTERED, true, "", ""},
        CASE{"user entered", true, HDB_INSTANCE_NAME_FLAG_USER_ENTERED, false, "Error (21164)", ""},
        CASE{"found by the compiler", true, HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED, false, "Error (21164)", ""},
        CASE{"neither", true, 0, false, "",
             "Negative pin already exists: rx(n), but USER_ENTERED and CMP_DISCOVERED is not set"}}) {
    SCOPED_TRACE(c.what);
    DESIGN design;
    PIN rx = design.pin("rx", CDB_ATOM_BITS_INPUT);
    HDB_INSTANCE_NAME* existing = design.name("rx(n)");
    existing->set_flags(c.flags);
    if (c.borne) design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "rx(n)");
    // Starts as a non-null value, so the null expected for a refused name must have come from the
    // call.
    HDB_INSTANCE_NAME* name = existing;
    std::string error;
    std::string const out = stdout_of(
        [&] { error = INTERNAL_ERROR_TEXT(name = CUT_ATOM_IO::create_complement_pad_instance_name(rx.pad, false)); });
    EXPECT_EQ(error, c.internal_error);
    // After an internal error the call may not have delivered a result, so name would still be the
    // existing one and the checks below would mean nothing.
    if (!error.empty()) continue;
    EXPECT_EQ(name, c.reused ? existing : nullptr);
    EXPECT_EQ(occurrences(out, "Error (21164)"), *c.message ? 1 : 0) << out;
    if (c.reused) {
      // The flags the name had before are kept and the complement and direction flags are added to
      // them.
      EXPECT_EQ(existing->get_flags(), c.flags | COMPLEMENT_FLAGS | HDB_INSTANCE_NAME_FLAG_INPUT_PIN);
    }
  }
}

TEST(CutAtomIoDifferentialPairs, PlainComplementOfAPositiveBidirectionalPad) {
  DESIGN design;
  PIN io = design.pin("io", CDB_ATOM_BITS_BIDIR);
  design.assign_io_standard("io", "LVDS");
  // Has to come before the creation call, which insists that a pad passed as positive is already
  // marked so.
  design.io().set_hssi_pos(io.pad, true);
  // Starts with one element, so the comparison below also shows that the call keeps what the list
  // already held.
  ATOMS created{io.ibuf};  // appended to
  // Here true stands for a positive pad, the reverse of create_complement_pad_instance_name, which
  // takes false for one. Mixing them up trips the polarity precondition.
  CDB_ATOM_NODE* comp = design.io().create_lvds_complement_atom(nullptr, io.pad, true, &created);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(created, (ATOMS{io.ibuf, comp}));
  EXPECT_EQ(comp->get_parent_netlist(), io.pad->get_parent_netlist());
  EXPECT_EQ(path_of(comp->get_instance_name()), "io(n)");
  EXPECT_TRUE(comp->is_io_pad() && comp->is_bidir());

  // The buffer's new negative output drives the complement, which feeds the negative input.
  CDB_ATOM_OTERM const* neg_out = io.obuf->get_output_term_by_type(DB_OPORT_BUF_DATAOUT_BAR);
  ASSERT_NE(neg_out, nullptr);
  // Comparing terminals rather than atoms proves that the new output reaches the complement's pad
  // input and not some other port.
  EXPECT_EQ(neg_out->get_first_fanout(CDB_TRAVERSE::FLATTEN), comp->get_input_term_by_type(DB_IPORT_PAD_DATAIN));
  EXPECT_TRUE(neg_out->get_instance_name()->is_synthesized());
  EXPECT_EQ(neg_out->get_instance_name()->get_parent(), io.obuf->get_instance_name());
  EXPECT_EQ(source_of(io.ibuf, DB_NDATA), comp);
  EXPECT_EQ(path_of(comp->get_output_term_by_type(DB_OPORT_PAD_DATAOUT)->get_instance_name()), "io(n)");

  EXPECT_TRUE(design.io().is_hssi_pos(io.pad));
  EXPECT_TRUE(design.io().is_hssi_neg(comp));
  EXPECT_FALSE(design.io().is_hssi_pos(comp));
  EXPECT_EQ(design.io().get_complement_io(io.pad), comp);
  EXPECT_EQ(design.io().get_complement_io(comp), io.pad);
  // The assignment was made for "io" only, so the value found on "io(n)" results from creating the
  // complement.
  EXPECT_EQ(design.io_standard_of(comp->get_instance_name()), "LVDS");

  // The pair is found through either buffer, and each pad's partner's output buffer.
  bool neg = true;
  // The variable neg starts as true, so the false expected next has to be written by the lookup.
  EXPECT_EQ(CUT_ATOM_IO::get_complement_pad_atom_if_exists(io.pad, &neg), comp);
  EXPECT_FALSE(neg);
  // Set on the complement before the search starts from its side. The result must lead back to the
  // original pad and report the starting pad as negative.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(comp, CGA_BOOL_COMPLEMENT_VIA_IBUF, true));
  EXPECT_EQ(CUT_ATOM_IO::get_complement_pad_atom_if_exists(comp, &neg), io.pad);
  EXPECT_TRUE(neg);
  // One buffer drives both pads, from its positive and its negative output, so both lookups end at
  // the same atom.
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer_from_complement_io(comp), io.obuf);
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer_from_complement_io(io.pad), io.obuf);
}

TEST(CutAtomIoDifferentialPairs, PlainComplementOfANegativeInputPad) {
  DESIGN design;
  PIN rx = design.pin("rx_n", CDB_ATOM_BITS_INPUT);
  // The pad sits on the buffer's negative input.
  NETLIST::connect(NETLIST::out(rx.pad, DB_OPORT_PAD_DATAOUT), NETLIST::in(rx.ibuf, DB_NDATA));
  // The pin function had wired the pad to the positive input. Freeing that input makes room for
  // the complement, which is expected there at the end.
  rx.ibuf->get_input_term_by_type(DB_IPORT_IBUF_DATAIN)->disconnect_from_source();
  design.io().set_hssi_neg(rx.pad, true);
  ATOMS created;
  CDB_ATOM_NODE* comp = design.io().create_lvds_complement_atom(nullptr, rx.pad, false, &created);
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(created, (ATOMS{comp}));
  // The complement of a negative pad gets a synthesized name, not one ending in "(n)".
  EXPECT_TRUE(comp->get_instance_name()->is_synthesized());
  EXPECT_EQ(comp->get_input_term_by_type(DB_IPORT_PAD_DATAIN), nullptr);  // an input: no pad input
  EXPECT_EQ(source_of(rx.ibuf, DB_IPORT_IBUF_DATAIN), comp);
  EXPECT_TRUE(design.io().is_hssi_pos(comp));
  EXPECT_EQ(CUT_ATOM_IO::get_output_buffer_from_complement_io(comp), nullptr);  // no output buffers
}

TEST(CutAtomIoDifferentialPairs, NoComplementWhenTheUserTookItsName) {
  DESIGN design;
  PIN rx = design.pin("rx", CDB_ATOM_BITS_INPUT);
  design.io().set_hssi_pos(rx.pad, true);
  // It takes both the flag and an atom bearing the name for it to count as taken; with the flag
  // alone it would be reused.
  design.name("rx(n)")->set_flags(HDB_INSTANCE_NAME_FLAG_USER_ENTERED);
  design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "rx(n)");
  ATOMS created;
  std::string const out =
      stdout_of([&] { EXPECT_EQ(design.io().create_lvds_complement_atom(nullptr, rx.pad, true, &created), nullptr); });
  // A refused name must leave nothing half done: no atom is listed and the negative input of the
  // buffer still has no source.
  EXPECT_TRUE(created.empty());
  EXPECT_EQ(occurrences(out, "Error (21164)"), 1) << out;
  EXPECT_EQ(source_of(rx.ibuf, DB_NDATA), nullptr);

  // This pad was never marked as positive, so the call stops at its precondition before any name
  // is considered.
  PIN plain = design.pin("plain", CDB_ATOM_BITS_INPUT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().create_lvds_complement_atom(nullptr, plain.pad, true, &created)),
            "is_hssi_pos(lvds_io_atom)");
}

TEST(CutAtomIoDifferentialPairs, ComplementOutputBufferSharesTheOutputEnable) {
  // When tied is set, inverted chooses GND over VCC. A terminal at GND is expected to read as
  // inverted, which lets the same comparison of is_inverted() serve all four cases.
  struct CASE {
    char const* what;
    bool tied;
    bool inverted;
  };
  for (CASE const& c : {CASE{"tied to VCC", true, false}, CASE{"tied to GND", true, true}, CASE{"driven", false, false},
                        CASE{"driven inverted", false, true}}) {
    SCOPED_TRACE(c.what);
    DESIGN design;
    PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
    CDB_ATOM_ITERM* oe = NETLIST::in(tx.obuf, DB_OUTPUT_ENABLE);
    // Created in the tied cases too, but left unconnected there.
    CDB_ATOM_NODE* enable = design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "enable");
    if (c.tied) {
      c.inverted ? oe->set_gnd() : oe->set_vcc();
    } else {
      NETLIST::connect(NETLIST::out(enable, DB_COMB_OUT), oe);
      oe->set_invert(c.inverted);
    }
    CDB_ATOM_NODE* comp = design.io().create_complement_obuf(tx.obuf, nullptr, nullptr);
    ASSERT_NE(comp, nullptr);
    EXPECT_TRUE(comp->is_io_obuf());
    EXPECT_EQ(path_of(comp->get_instance_name()), "tx~obuf(n)");
    EXPECT_EQ(comp->get_output_term_by_type(DB_OPORT_BUF_DATAOUT)->get_instance_name(), comp->get_instance_name());
    ASSERT_NE(comp->get_input_term_by_type(DB_IPORT_OBUF_DATAIN), nullptr);
    // The data input exists but is left open; connecting it is up to the caller, as the splitter
    // test further down shows for its new buffer.
    EXPECT_FALSE(comp->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)->is_connected(false));
    CDB_ATOM_ITERM const* copy = comp->get_input_term_by_type(DB_OUTPUT_ENABLE);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->is_vcc_or_gnd(), c.tied);
    EXPECT_EQ(copy->is_inverted(), c.inverted);
    // A driven enable is shared, not duplicated: the copy hangs on the same source atom. A tied
    // one has no source.
    EXPECT_EQ(source_of(comp, DB_OUTPUT_ENABLE), c.tied ? nullptr : enable);
  }
}

TEST(CutAtomIoDifferentialPairs, ComplementOutputBufferNames) {
  DESIGN design;
  PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
  // Takes the plain name "tx~obuf(n)", which forces the next call to fall back to a synthesized
  // name.
  CDB_ATOM_NODE* first = design.io().create_complement_obuf(tx.obuf, nullptr, nullptr);
  EXPECT_EQ(first->get_input_term_by_type(DB_OUTPUT_ENABLE), nullptr);  // none to copy
  // "tx~obuf(n)" is taken now.
  CDB_ATOM_NODE* second = design.io().create_complement_obuf(tx.obuf, nullptr, nullptr);
  EXPECT_TRUE(second->get_instance_name()->is_synthesized());
  EXPECT_EQ(second->get_instance_name()->get_parent(), tx.obuf->get_instance_name());
  HDB_INSTANCE_NAME* given = design.name("given");
  // A name given by the caller is used as it is, even though the default one is already taken.
  EXPECT_EQ(design.io().create_complement_obuf(tx.obuf, nullptr, given)->get_instance_name(), given);
}

TEST(CutAtomIoDifferentialPairs, SplitterMissingItsComplementPad) {
  DESIGN design;
  PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
  CDB_ATOM_NODE* splitter = design.atom(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM, "tx~pd");
  // The buffer of tx hangs on the splitter's positive output, so tx is the positive pad and false
  // is passed below for a pad that is not negative.
  NETLIST::connect(NETLIST::out(splitter, DB_OPORT_BUF_DATAOUT), NETLIST::in(tx.obuf, DB_IPORT_OBUF_DATAIN));
  // Creates the negative output without any load. This is the side for which a pad and a buffer
  // have to be made.
  CDB_ATOM_OTERM* free_out = NETLIST::out(splitter, DB_OPORT_BUF_DATAOUT_BAR);
  ATOMS created;
  CDB_ATOM_NODE* comp = design.io().legalize_splitter_missing_complement_pad(nullptr, tx.pad, false, &created);
  ASSERT_NE(comp, nullptr);
  // Both new atoms are reported, the pad first and its buffer second.
  ASSERT_EQ(created.size(), 2u);
  EXPECT_EQ(created[0], comp);
  CDB_ATOM_NODE* comp_obuf = created[1];
  EXPECT_EQ(path_of(comp->get_instance_name()), "tx(n)");
  EXPECT_EQ(path_of(comp_obuf->get_instance_name()), "tx~obuf(n)");
  // With the next check this traces the new chain: splitter negative output, then "tx~obuf(n)",
  // then pad "tx(n)".
  EXPECT_EQ(source_of(comp, DB_IPORT_PAD_DATAIN), comp_obuf);
  EXPECT_EQ(free_out->get_first_fanout(CDB_TRAVERSE::FLATTEN), comp_obuf->get_input_term_by_type(DB_IPORT_OBUF_DATAIN));
  EXPECT_TRUE(design.io().is_hssi_neg(comp));
  EXPECT_EQ(design.io().get_complement_io(tx.pad), comp);

  // The pad must hang on the splitter's side it claims.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().legalize_splitter_missing_complement_pad(nullptr, tx.pad, true, &created)),
            "is_neg_on_splitter == is_pad_neg");
}

TEST(CutAtomIoDifferentialPairs, OutputEnablesOfAPairMustAgreeInInversion) {
  // Inversion matters only when both enables come from the same atom. In the third case a plain
  // enable and an inverted one agree because their sources differ, and in the last the complement
  // has no enable to compare.
  struct CASE {
    char const* what;
    bool same_source;
    bool inverted;
    bool comp_inverted;
    bool comp_has_oe;
    bool agree;
  };
  for (CASE const& c : {CASE{"one atom, one inverted", true, true, false, true, false},
                        CASE{"one atom, both inverted", true, true, true, true, true},
                        CASE{"two atoms, one inverted", false, false, true, true, true},
                        CASE{"complement without enable", true, true, false, false, true}}) {
    SCOPED_TRACE(c.what);
    DESIGN design;
    PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
    CDB_ATOM_NODE* comp = design.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "comp");
    CDB_ATOM_NODE* enable = design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "enable");
    CDB_ATOM_NODE* other = design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "other");
    CDB_ATOM_ITERM* oe = NETLIST::in(tx.obuf, DB_OUTPUT_ENABLE);
    NETLIST::connect(NETLIST::out(enable, DB_COMB_OUT), oe);
    oe->set_invert(c.inverted);
    if (c.comp_has_oe) {
      CDB_ATOM_ITERM* comp_oe = NETLIST::in(comp, DB_OUTPUT_ENABLE);
      NETLIST::connect(NETLIST::out(c.same_source ? enable : other, DB_COMB_OUT), comp_oe);
      comp_oe->set_invert(c.comp_inverted);
    }
    EXPECT_EQ(design.io().check_oe_to_have_same_inversion(tx.obuf, comp), c.agree);
  }
  DESIGN design;
  // A pad in place of the second buffer violates a precondition and raises an internal error
  // instead of returning false.
  PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().check_oe_to_have_same_inversion(tx.obuf, tx.pad)),
            "comp_obuf->is_io_obuf()");
}

TEST(CutAtomIoDifferentialPairs, PairsAndBufferLinks) {
  DESIGN design;
  PIN p = design.pin("p", CDB_ATOM_BITS_OUTPUT);
  PIN n = design.pin("n", CDB_ATOM_BITS_OUTPUT);
  // One call marks both polarities and links the pads in both directions, so neither needs to be
  // marked beforehand.
  design.io().define_differential_pair(p.pad, n.pad);
  EXPECT_TRUE(design.io().is_hssi_pos(p.pad));
  EXPECT_TRUE(design.io().is_hssi_neg(n.pad));
  EXPECT_EQ(design.io().get_complement_io(p.pad), n.pad);
  EXPECT_EQ(design.io().get_complement_io(n.pad), p.pad);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().define_differential_pair(nullptr, n.pad)), "NULL != pos_io_atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().define_differential_pair(p.pad, nullptr)), "NULL != neg_io_atom");

  // Buffers without the link ports stay as they are.
  std::string const before = p.obuf->dump() + n.obuf->dump();
  CUT_ATOM_IO::connect_pos_and_neg_buf(p.obuf, n.obuf);
  // The dumps are compared as text, so a terminal or connection added to either buffer would show
  // if it appears in the dump.
  EXPECT_EQ(p.obuf->dump() + n.obuf->dump(), before);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::connect_pos_and_neg_buf(p.pad, n.obuf)), "pos_obuf->is_io_obuf()");
}

TEST(CutAtomIoDifferentialPairs, ConnectionsSkipAMissingBuffer) {
  DESIGN design;
  PIN rx = design.pin("rx", CDB_ATOM_BITS_INPUT);
  PIN tx = design.pin("tx", CDB_ATOM_BITS_OUTPUT);
  CDB_ATOM_NODE* comp = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "comp");
  // The rx pin has no output buffer and the tx pin has no input buffer. Both calls must return
  // quietly and leave the complement pad without any connection.
  design.io().connect_lvds_complement_pin_to_io_buffer(nullptr, rx.pad, comp, false, true);
  design.io().connect_lvds_complement_pin_to_io_buffer(nullptr, tx.pad, comp, true, true);
  EXPECT_EQ(comp->get_number_of_fanin(), 0u);
  EXPECT_EQ(comp->get_number_of_fanout(), 0u);
}

// Pins at a pad of a Wyvrel device with a differential standard.
class DIFFERENTIAL_PINS : public testing::Test {
 protected:
  // Puts the pad on the device and gives it the first standard offered there that is, or is not,
  // differential as requested. The ASSERT leaves only this function, so a failure here does not
  // stop the calling test.
  void place(CDB_ATOM_NODE* pad, bool differential) {
    // The location must be set first, because the device pad whose standards are listed is looked
    // up from the atom. Every placed atom gets the same location.
    pad->set_location(1, 5);
    for (DEV_IO_STANDARD_DESC const* desc : CUT_ATOM_IO::get_pad_from_io_node(pad)->get_io_standard_descs()) {
      if (desc->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL) == differential) {
        ASSERT_TRUE(cga_current_interface()->set_enum_data(pad, CGA_ENUM_IO_STANDARD, desc->get_io_standard_enum()));
        return;
      }
    }
    ADD_FAILURE() << "no standard";
  }

  // Declared before the design, so the device is set up first and outlives the atoms.
  CURRENT_DEVICE device;
  DESIGN design;
};

TEST_F(DIFFERENTIAL_PINS, ThePositivePadOfATrueDifferentialInputBuffer) {
  PIN p = design.pin("p", CDB_ATOM_BITS_INPUT);
  CDB_ATOM_NODE* n = design.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "n");
  n->set_bit(CDB_ATOM_BITS_INPUT);
  // The pin function put p on the positive input of its buffer. Adding n to the negative one makes
  // it differential, and the side of the buffer decides which pad is positive.
  NETLIST::connect(NETLIST::out(n, DB_OPORT_PAD_DATAOUT), NETLIST::in(p.ibuf, DB_NDATA));
  place(p.pad, true);
  place(n, true);
  EXPECT_TRUE(design.io().is_differential_pos_pad(p.pad));
  EXPECT_FALSE(design.io().is_differential_pos_pad(n));
  design.io().set_hssi_pos(n, true);  // the flag decides first
  EXPECT_TRUE(design.io().is_differential_pos_pad(n));
  // The wiring is unchanged and p carries no flag, so the single-ended standard alone turns the
  // answer to false.
  place(p.pad, false);
  EXPECT_FALSE(design.io().is_differential_pos_pad(p.pad));
}

TEST_F(DIFFERENTIAL_PINS, ThePositivePadOfAPseudoDifferentialOutput) {
  PIN p = design.pin("p", CDB_ATOM_BITS_OUTPUT);
  PIN n = design.pin("n", CDB_ATOM_BITS_OUTPUT);
  CDB_ATOM_NODE* splitter = design.atom(CDB_ATOM_WYVREL_PSEUDO_DIFF_OUT_ENUM, "pd");
  // Neither pad is flagged, so polarity has to be traced back through each output buffer to the
  // splitter output that feeds it.
  NETLIST::connect(NETLIST::out(splitter, DB_OPORT_BUF_DATAOUT), NETLIST::in(p.obuf, DB_IPORT_OBUF_DATAIN));
  NETLIST::connect(NETLIST::out(splitter, DB_OPORT_BUF_DATAOUT_BAR), NETLIST::in(n.obuf, DB_IPORT_OBUF_DATAIN));
  place(p.pad, true);
  place(n.pad, true);
  EXPECT_TRUE(design.io().is_differential_pos_pad(p.pad));
  EXPECT_FALSE(design.io().is_differential_pos_pad(n.pad));
  // The pad keeps its differential standard, but its buffer no longer leads to a splitter. The
  // query then raises an internal error instead of answering false.
  n.obuf->get_input_term_by_type(DB_IPORT_OBUF_DATAIN)->disconnect_from_source();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(design.io().is_differential_pos_pad(n.pad)), "Invalid I/O buffer connectivity");
}

}  // namespace
