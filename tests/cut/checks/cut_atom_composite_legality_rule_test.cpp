// Composite legality rules on fixture netlists: how child verdicts combine, sources
// and destinations given as alternatives, and the messages of a violation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg/cfg.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// A child with a fixed verdict.
class FIXED_CHILD : public CUT_ATOM_LEGALITY_RULE {
 public:
  explicit FIXED_CHILD(bool verdict) : m_verdict(verdict) {}
  bool evaluate(CDB_ATOM_NODE*) const override { return m_verdict; }
  // A child is only evaluated and the composite words the message, so there is nothing to
  // construct here.
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL*, CDB_ATOM_NODE*) const override { return nullptr; }

 private:
  bool m_verdict;
};

// Supplies the one override needed to make a composite that can be instantiated; the kind and the
// children are left to each test.
class PLAIN_COMPOSITE : public CUT_ATOM_COMPOSITE_LEGALITY_RULE {
 public:
  // Only evaluated: need not be processed.
  void become_child() { make_child(this); }
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL*, CDB_ATOM_NODE*) const override {
    return MSG_CUT_LEGALITY_RULE::E::CUT_COMPOSITE_OPORT_LEGALITY_RULE_VIOLATED("p", "a", "e");
  }
};

// A Duskavel MAC "mac" whose ports are connected in each test.
class CompositeRule : public testing::Test {
 protected:
  // The setting outlives the fixture object, so it is put back here and not at the end of the test
  // that changes it: gtest destroys the fixture even when an assertion has left the test early.
  ~CompositeRule() override { cfg_set_value("use_broken_composite_legality", "off"); }
  std::string process(CUT_ATOM_LEGALITY_RULE& rule) {
    // The returned text is everything printed during the run, so an empty string stands for a rule
    // that reported nothing.
    return stdout_of([&] { rule.process(&m_legality, m_mac); });
  }
  CDB_ATOM_NODE* mac(std::string const& name) { return m_n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, name); }
  // Connects bits [first, last] of the source's port to the same bits of the MAC's AX.
  void drive_ax(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE port, unsigned first, unsigned last) {
    for (unsigned bit = first; bit <= last; ++bit) {
      auto const index = static_cast<unsigned short>(bit);
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, port, index), NETLIST_BUILDER::in(m_mac, DB_IPORT_AX, index));
    }
  }
  // Connects RESULTA[0] to the atom's input.
  void feed(CDB_ATOM_NODE* dest, DB_INPUT_PORT_TYPE port) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_mac, DB_OPORT_RESULTA), NETLIST_BUILDER::in(dest, port));
  }
  static bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }
  static int count(std::string const& text, std::string const& part) {
    int found = 0;
    // The search goes on one character after each hit, which cannot loop on the same hit and would
    // also count overlapping ones.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
  }
  // AX driven by RESULTA bits 0 to 3 or by RESULTB bits 0 to 7 of another MAC.
  static void add_two_sources(CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE& rule) {
    // The two ranges differ on purpose: the shorter one, 0 to 3, decides which bits a violation
    // message talks about.
    rule.add_legal_source(CDB_ATOM_MAC_ENUM, DB_OPORT_RESULTA, {0, 3});
    rule.add_legal_source(CDB_ATOM_MAC_ENUM, DB_OPORT_RESULTB, {0, 7});
  }

  // Declared before m_mac, whose initialiser already creates an atom through it.
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_mac = mac("mac");
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

TEST_F(CompositeRule, TheKindCombinesTheChildrensVerdicts) {
  // Each kind gets a refused and an accepted list. For ODD_NUMBER_PASS two passes out of three are
  // refused and one is accepted, so a rule that merely wanted at least one pass would fail the
  // first list.
  struct CASE {
    unsigned kind;
    std::vector<bool> verdicts;
    bool legal;
  } const cases[] = {
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::ANY_CHILD_PASSES, {false, false}, false},
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::ANY_CHILD_PASSES, {false, true}, true},
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::NO_CHILD_FAILS, {true, false}, false},
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::NO_CHILD_FAILS, {true, true}, true},
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::ODD_NUMBER_PASS, {true, true, false}, false},
      {CUT_ATOM_COMPOSITE_LEGALITY_RULE::ODD_NUMBER_PASS, {true, false, false}, true},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.kind);
    PLAIN_COMPOSITE rule;
    rule.set_kind(c.kind);
    // The child is handed over with new and is not deleted by the test.
    for (bool const verdict : c.verdicts) rule.add_child_rule(new FIXED_CHILD(verdict));
    EXPECT_EQ(rule.evaluate(m_mac), c.legal);
    // The verdict was already checked through evaluate; this run only keeps the rule from going
    // out of scope unprocessed, and its output is ignored.
    process(rule);
  }
}

TEST_F(CompositeRule, MisuseIsAnInternalError) {
  PLAIN_COMPOSITE rule;
  // Marked as a child so that it can be evaluated alone and dropped without a run of process.
  rule.become_child();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.evaluate(m_mac)), "Composite rules must have at least one child rule");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.add_child_rule(nullptr)), "rule != 0");
  // The value 3 is none of the known kinds. set_kind takes it without complaint and the error
  // comes from evaluate; the child is added so that the check for missing children cannot answer
  // instead.
  rule.set_kind(3);
  rule.add_child_rule(new FIXED_CHILD(true));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.evaluate(m_mac)), "Unexpected rule type");

  PLAIN_COMPOSITE ranges;
  ranges.become_child();
  // The pointer is kept because process is called on this rule later, after the composite has
  // taken it as a child.
  auto* const one = new CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                      DB_IPORT_OBUF_DATAIN, 0, {0, 0});
  ranges.add_child_rule(one);
  // Same port as the first child but bits 0 to 1 instead of bit 0 alone. Output children of one
  // composite must agree on their range, and this is checked in evaluate, not when the child is
  // added.
  ranges.add_child_rule(new CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(DB_OPORT_RESULTA, CDB_ATOM_IO_OBUF_ENUM,
                                                                          DB_IPORT_OBUF_DATAIN, 0, {0, 1}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(ranges.evaluate(m_mac)),
            "Port range assumption for CUT_ATOM_OPORT_LEGALITY_RULE is violated");
  // Adding the rule to a composite is enough to make it a child, and from then on process refuses
  // it.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(one->process(&m_legality, m_mac)), "Child rules cannot be processed, only evaluated");

  CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE sources(DB_IPORT_AX);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(sources.add_legal_source(dsym_get_max_cdb_atom_basic_type(), DB_OPORT_RESULTA)),
            "src_atom_type != dsym_get_max_cdb_atom_basic_type()");
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE destinations(DB_OPORT_RESULTA);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(destinations.add_legal_destination(CDB_ATOM_MAC_ENUM,
                                                                   dsym_get_max_enum<DB_INPUT_PORT_TYPE>())),
            "dest_port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  // The refused calls above added no child, and evaluating a composite without children is itself
  // an internal error, so each rule gets one valid entry before it is processed.
  sources.add_legal_source(CDB_ATOM_MAC_ENUM, DB_OPORT_RESULTA, {0, 0});
  destinations.add_legal_destination(CDB_ATOM_MAC_ENUM, DB_CLOCK);
  process(sources);
  process(destinations);
}

// Each source's child checks only its own bits: A's child looks at bits 0 to 3.
TEST_F(CompositeRule, OneListedSourceDrivingItsBitsIsEnough) {
  // The two rounds cover each alternative by itself. With RESULTA on bits 0 to 3, AX[4] to AX[7]
  // stay open and the RESULTB child fails, yet the RESULTA child passes and that is enough.
  for (auto const& [port, last] : {std::pair{DB_OPORT_RESULTB, 7u}, std::pair{DB_OPORT_RESULTA, 3u}}) {
    SCOPED_TRACE(port);
    // A new netlist for each round gives AX no connections from the round before. m_mac is pointed
    // at the new atom because both drive_ax and process work on it.
    NETLIST_BUILDER n;
    m_mac = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
    drive_ax(n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "src"), port, 0, last);
    CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE rule(DB_IPORT_AX);
    add_two_sources(rule);
    EXPECT_EQ(process(rule), "");
    EXPECT_TRUE(rule.get_evaluate_result());
  }
}

TEST_F(CompositeRule, AnUndrivenPortNamesEachBitOfTheNarrowestRangeAndEverySource) {
  // Only AX[1] is driven, and by a type that is not listed. This gives both kinds of line in one
  // message: a wrong source for bit 1 and no connection for bits 0, 2 and 3.
  drive_ax(m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf"), DB_OPORT_BUF_DATAOUT, 1, 1);
  CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE rule(DB_IPORT_AX);
  add_two_sources(rule);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Error (129029): Input port AX[3:0] on atom \"mac\", which is a duskavel_mac primitive, is "
                        "not connected to a valid source"))
      << text;
  for (char const* bit : {"AX[0]", "AX[2]", "AX[3]"})
    EXPECT_TRUE(has(text, std::string("Input port ") + bit + " of the atom \"mac\" is not connected")) << text;
  EXPECT_TRUE(has(text, "Input port AX[1] of the atom \"mac\" is driven by the output port o of the atom \"ibuf\", "
                        "which is a duskavel_io_ibuf primitive"))
      << text;
  // AX[4] is undriven too, but it belongs only to the RESULTB range of 0 to 7, so its absence
  // shows that the message keeps to the narrower range.
  EXPECT_FALSE(has(text, "AX[4]")) << text;
  // Both sources are offered for AX[3:0], even though RESULTB was listed with bits 0 to 7.
  for (char const* port : {"RESULTA", "RESULTB"}) {
    EXPECT_TRUE(has(text, std::string("Output port ") + port +
                              " of a duskavel_mac primitive is a valid source for input port AX[3:0] on atom \"mac\""))
        << text;
  }
  EXPECT_FALSE(m_legality.is_legal());
}

// The switch judges each child on all fan-outs, so neither accepts a port driving one
// of each listed destination.
TEST_F(CompositeRule, TheBrokenSwitchJudgesOutputChildrenRuleByRule) {
  // The port now has two fan-outs, and each matches a different one of the two destinations listed
  // below.
  feed(m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf"), DB_IPORT_OBUF_DATAIN);
  feed(mac("other"), DB_CLOCK);
  for (char const* broken : {"off", "on"}) {
    SCOPED_TRACE(broken);
    cfg_set_value("use_broken_composite_legality", broken);
    CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE rule(DB_OPORT_RESULTA, 0, {0, 0});
    rule.add_legal_destination(CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN);
    rule.add_legal_destination(CDB_ATOM_MAC_ENUM, DB_CLOCK);
    std::string const text = process(rule);
    // With the switch off each fan-out needs to match only some listed destination, so both are
    // accepted. With it on, the buffer's child fails on "other" and the MAC's child fails on
    // "obuf", so no child passes.
    if (std::string(broken) == "off") {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_TRUE(has(text, "Error (129036): Output port RESULTA on atom \"mac\", which is a duskavel_mac primitive, is "
                          "not connected to a valid destination"))
        << text;
    EXPECT_TRUE(has(text, "Output port RESULTA of atom \"mac\" is driving the CLK input port of atom \"other\", which "
                          "is a duskavel_mac primitive"))
        << text;
    EXPECT_TRUE(has(text, "Input port i of a duskavel_io_obuf primitive is a valid destination for output port "
                          "RESULTA on atom \"mac\""))
        << text;
  }
}

TEST_F(CompositeRule, CanOnlyDriveReportsEveryIllegalFanOutPortsAndBlackBoxesIncluded) {
  // Four fan-outs, of which only the buffer matches the single destination listed below; the
  // boundary port and the black box get no exemption.
  feed(m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf"), DB_IPORT_OBUF_DATAIN);
  feed(m_n.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "port"), DB_DATA_IN);
  feed(m_n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box"), DB_DATA_IN);
  feed(mac("other"), DB_CLOCK);
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE rule(DB_OPORT_RESULTA);
  rule.add_legal_destination(CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN);
  std::string const text = process(rule);
  EXPECT_TRUE(has(text, "Error (129037): Output port RESULTA on atom \"mac\", which is a duskavel_mac primitive, is "
                        "driving one or more illegal destinations"))
      << text;
  for (char const* dest : {"port", "box", "other"}) {
    // The compared text stops before the primitive's name, since that differs among the three
    // atoms.
    EXPECT_TRUE(has(text, std::string("of atom \"") + dest + "\", which is a ")) << text;
  }
  EXPECT_TRUE(has(text, "Output port RESULTA of atom \"mac\" is driving the CLK input port of atom \"other\", which is "
                        "a duskavel_mac primitive. This connection is illegal"))
      << text;
  // Three of the four connections are illegal, so this count shows that the report does not stop
  // at the first one and adds no line for the legal one.
  EXPECT_EQ(count(text, "This connection is illegal"), 3) << text;
  EXPECT_FALSE(has(text, "atom \"obuf\"")) << text;
}

// Needs no fixture: the constructors refuse the value, so no rule comes into being that would have
// to be processed.
TEST(CompositeConstructors, RefuseTheMaximumPortType) {
  DB_INPUT_PORT_TYPE const any_input = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  DB_OUTPUT_PORT_TYPE const any_output = dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  // The braces matter: written with parentheses as a statement of its own, this would declare a
  // variable called any_input instead of calling the constructor.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE{any_input}),
            "m_port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE{any_output}),
            "m_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE{any_output}),
            "m_port_type != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()");
}

}  // namespace
