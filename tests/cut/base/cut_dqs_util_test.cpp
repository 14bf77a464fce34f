/*
 * Tests the DQS helpers: the walk back from a routing wire cell to its real source, the search for
 * the DLL behind a DQS atom, and the recognition of DQ capture registers. The walk tests use a
 * flip-flop that drives a load through a chosen number of wire cells, which makes the depth limit
 * and the stopping rules easy to reach. The capture register test needs a whole compilation,
 * because its answer comes from a project assignment matched by name.
 */
#include "cut_dqs_util_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_fixture.h"
#include "cut_debug_output.h"
#include "cut_lcell_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "test_compilation.h"
#include "numbered_name.h"

namespace {

using namespace base_fixture;

constexpr CDB_ATOM_TYPE FF = CDB_ATOM_DUSKAVEL_FF_ENUM;

// A flip-flop feeding a load through a chain of routing wire cells; wires[0] is the
// one next to the load.
struct WIRED {
  NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.atom(FF, "ff");
  CDB_ATOM_NODE* load = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "load");
  std::vector<CDB_ATOM_NODE*> wires;

  // Builds the chain from the load towards the flip-flop. With count 2, w0 is inserted between ff
  // and load, then w1 between ff and w0, giving ff, w1, w0, load.
  explicit WIRED(int count) {
    CDB_ATOM_OTERM* q = NETLIST::out(ff, DB_REG_OUT);
    CDB_ATOM_ITERM* sink = NETLIST::in(load, DB_DATA_A);
    // The direct connection has to exist first, since each wire cell is then inserted between q
    // and the current sink.
    NETLIST::connect(q, sink);
    for (int i = 0; i < count; ++i) {
      HDB_INSTANCE_NAME* name = netlist.names().get_root()->create_child(numbered("w", i));
      wires.push_back(CUT_LCELL_UTIL::create_wire_lcell_atom(DEV_FAMILY_WYVREL, name, nullptr, q, sink, netlist.get()));
      // Moving the sink to the new cell's input makes the next cell land upstream of this one.
      sink = CUT_LCELL_UTIL::get_wire_lut_iterm(wires.back());
    }
  }
};

TEST(CutDqsUtil, TheWalkBackReachesTheRegister) {
  // Eleven wire cells are still walked to the end; the next test shows that thirteen are not.
  for (int count : {1, 3, 11}) {
    WIRED chain(count);
    CDB_ATOM_OTERM* source = nullptr;
    EXPECT_EQ(CUT_DQS_UTIL::dqs_get_source_atom_of_wire_lut(chain.wires.front(), &source), chain.ff) << count;
    EXPECT_EQ(source, chain.ff->get_output_term_by_type(DB_REG_OUT)) << count;
  }
}

TEST(CutDqsUtil, TooLongAChainIsGivenUp) {
  WIRED chain(13);
  // Starts as a valid terminal, so the null expected afterwards proves that the walk clears the
  // output when it gives up.
  CDB_ATOM_OTERM* source = chain.ff->get_output_term_by_type(DB_REG_OUT);
  CUT_DEBUG_OUTPUT const debug;
  std::string const out = stdout_of([&] {
    EXPECT_EQ(CUT_DQS_UTIL::dqs_get_source_atom_of_wire_lut(chain.wires.front(), &source), nullptr);
  });
  EXPECT_EQ(source, nullptr);
  // Counting occurrences checks that the message appears once, not again at each level as the
  // recursion returns.
  EXPECT_EQ(occurrences(out, "Debug (CUT): Bailing out of cut_dqs_get_source_atom_of_wire_lut() -- DQS Recursion "
                             "depth is: 11\n"),
            1)
      << out;
}

TEST(CutDqsUtil, AUserWireEndsTheWalk) {
  WIRED chain(3);
  // Marks the middle cell as the user's own. Starting at wires[0], the walk stops there and
  // reports that cell and its output, without reaching wires[2] or the flip-flop.
  chain.wires[1]->set_user_lcell(true);
  CDB_ATOM_OTERM* source = nullptr;
  EXPECT_EQ(CUT_DQS_UTIL::dqs_get_source_atom_of_wire_lut(chain.wires[0], &source), chain.wires[1]);
  EXPECT_EQ(source, chain.wires[1]->get_output_term_by_type(DB_COMB_OUT));
}

TEST(CutDqsUtil, WalkPreconditions) {
  WIRED chain(1);
  CDB_ATOM_OTERM* source = nullptr;
  // Calls the free function directly, with its depth argument at 0, to reach its own checks.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_dqs_get_source_atom_of_wire_lut(nullptr, &source, 0)), "wire_lut != 0");
  // The load is a combinational cell too, but that is not enough: it must be a wire or an
  // inverter.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_dqs_get_source_atom_of_wire_lut(chain.load, &source, 0)),
            "CUT_LCELL_UTIL::atom_is_wire_lut(wire_lut) || CUT_LCELL_UTIL::atom_is_inverter_lut(wire_lut)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_dqs_get_source_atom_of_wire_lut(chain.wires[0], nullptr, 0)), "src_oterm != 0");
}

TEST(CutDqsUtil, TheDllOfADqs) {
  NETLIST netlist;
  CDB_ATOM_NODE* dqs = netlist.atom(CDB_ATOM_WYVREL_IO_AUX_ENUM, "dqs");
  CDB_ATOM_NODE* dll = netlist.atom(CDB_ATOM_WYVREL_IO_AUX_ENUM, "dll");
  DB_INPUT_PORT_TYPE const delay_ctrl{271};
  // The connection is built up one step at a time, and each null answer isolates one missing
  // condition: first no input, then a driver whose output has the wrong port type.
  EXPECT_EQ(CUT_DQS_UTIL::get_dll_for_dqs(dqs), nullptr) << "no delay-control input";
  CDB_ATOM_OTERM* out = NETLIST::out(dll, DB_DATA_OUT);
  NETLIST::connect(out, NETLIST::in(dqs, delay_ctrl));
  EXPECT_EQ(CUT_DQS_UTIL::get_dll_for_dqs(dqs), nullptr) << "driven by another port type";
  // Changing nothing but the usage of the driving output is enough for the DLL to be found.
  out->set_usage_as(DB_OUTPUT_PORT_TYPE{255});
  EXPECT_EQ(CUT_DQS_UTIL::get_dll_for_dqs(dqs), dll);
  EXPECT_EQ(CUT_DQS_UTIL::get_dll_input_port_width(dqs, delay_ctrl), 0);
}

TEST(CutDqsUtil, DqCaptureRegistersByAssignment) {
  TEST_COMPILATION compilation;
  // Builds inside the compilation's own netlist and names, so that the assignment made to "r"
  // below can find this register.
  NETLIST_BUILDER netlist(compilation.netlist(), compilation.names());
  CDB_ATOM_NODE* reg = netlist.atom(FF, "r");
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "c");
  CDB_ATOM_OTERM* q = NETLIST::out(reg, DB_REG_OUT);
  // The register's output has no instance name yet, which the check treats as an error, not as
  // "no". The next line supplies the name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DQS_UTIL::is_dq_capture_register(reg)), "atom_iname != 0");
  q->set_instance_name(reg->get_instance_name());
  EXPECT_FALSE(CUT_DQS_UTIL::is_dq_capture_register(reg));
  compilation.facade().get_design_namespace()->get_assignments().add_assignment(ACF_VARIABLE_DQ_CAPTURE_REGISTER,
                                                                                "ON", "r");
  // The same register was rejected before the assignment, so the assignment is what changes the
  // answer.
  EXPECT_TRUE(CUT_DQS_UTIL::is_dq_capture_register(reg));
  EXPECT_FALSE(CUT_DQS_UTIL::is_dq_capture_register(cell));
  // The capture assignment does not make the register an emulation register as well; that is a
  // separate question.
  EXPECT_FALSE(CUT_DQS_UTIL::is_dq_capture_emulation_register(reg));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DQS_UTIL::is_dq_capture_register(nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DQS_UTIL::is_dq_capture_emulation_register(nullptr)), "atom != 0");
}

}  // namespace
