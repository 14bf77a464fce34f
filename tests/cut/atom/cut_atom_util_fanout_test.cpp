// Fan-out collection through ports and delay chains, and series chains of like atoms.
#include <gtest/gtest.h>

#include <vector>

#include "atom_fixture.h"
#include "cut_atom_util_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"

namespace {

using atom_fixture::NETLIST;
using ATOMS = std::vector<CDB_ATOM_NODE*>;

// Builds small netlists and checks what CUT_ATOM_UTIL finds walking forward from an atom's output:
// all matching loads, the single load, or a chain of like registers. The fixture's helpers create
// an atom and connect it to its driver in one step, so the netlists grow from the driver onwards.
// The largest enum value of a port or atom type is passed where any type will do. Results are
// compared as ordered vectors, so the order of connecting matters to the expectations.
DB_OUTPUT_PORT_TYPE any_output() { return dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(); }
DB_INPUT_PORT_TYPE any_input() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }
CDB_ATOM_BASIC_TYPE any_basic() { return dsym_get_max_cdb_atom_basic_type(); }
bool only_ffs(CDB_ATOM_NODE* atom) { return atom->is_ff(); }

// The netlist member comes first because pin's initializer already creates an atom in it.
struct CutAtomFanoutTest : testing::Test {
  NETLIST n;
  CDB_ATOM_NODE* pin = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM);
  CDB_ATOM_NODE* ff(CDB_ATOM_NODE* driver, DB_OUTPUT_PORT_TYPE out, DB_INPUT_PORT_TYPE in) {
    CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
    NETLIST::connect(driver, out, reg, in);
    return reg;
  }
  CDB_ATOM_NODE* delay_chain(CDB_ATOM_NODE* driver, DB_OUTPUT_PORT_TYPE out) {
    CDB_ATOM_NODE* chain = n.atom(CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM);
    NETLIST::connect(driver, out, chain, DB_DATA_IN);
    return chain;
  }
  // Each call collects into a fresh vector, at output index 0 and with flattened traversal, so the
  // tests vary only ports, type and the skipping of delay chains.
  ATOMS loads(CDB_ATOM_NODE* start, DB_OUTPUT_PORT_TYPE out, DB_INPUT_PORT_TYPE in, CDB_ATOM_BASIC_TYPE type,
              bool skip) {
    ATOMS found;
    CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(start, out, in, type, &found, 0, skip, CDB_TRAVERSE::FLATTEN);
    return found;
  }
};

// A register's asynchronous load data: its port 0, "adata".
constexpr DB_INPUT_PORT_TYPE ADATA{};

TEST_F(CutAtomFanoutTest, RegisterBehindAPinsDelayChain) {
  CDB_ATOM_NODE* first = delay_chain(pin, DB_OPORT_PAD_DATAOUT);
  CDB_ATOM_NODE* second = delay_chain(first, DB_DATA_OUT);
  CDB_ATOM_NODE* reg = ff(second, DB_DATA_OUT, ADATA);
  CDB_ATOM_NODE* direct = ff(pin, DB_OPORT_PAD_DATAOUT, ADATA);
  // Without skipping, the first delay chain ends that branch and the register behind it stays
  // unseen.
  EXPECT_EQ(loads(pin, DB_OPORT_PAD_DATAOUT, ADATA, CDB_ATOM_FF_ENUM, false), ATOMS{direct});
  // With skipping, the walk follows both chains to reg. It comes before direct because its branch
  // was connected to the pin first.
  EXPECT_EQ(loads(pin, DB_OPORT_PAD_DATAOUT, ADATA, CDB_ATOM_FF_ENUM, true), (ATOMS{reg, direct}));
  // Asked for the delay chains' own input, the first chain is a load like any other.
  EXPECT_EQ(loads(pin, DB_OPORT_PAD_DATAOUT, DB_DATA_IN, any_basic(), true), ATOMS{first});
  // Any input port matches the first chain too, so the chain is itself the result and the walk
  // does not pass through it to reg.
  EXPECT_EQ(loads(pin, DB_OPORT_PAD_DATAOUT, any_input(), any_basic(), true), (ATOMS{first, direct}));

  ATOMS behind;
  CUT_ATOM_UTIL::get_atoms_via_atom_oterm_skip_delay_chains(behind, pin, DB_OPORT_PAD_DATAOUT, 0, nullptr,
                                                            CDB_TRAVERSE::FLATTEN);
  // This function lists the direct load before the one behind the chains, the reverse of the order
  // above.
  EXPECT_EQ(behind, (ATOMS{direct, reg}));
  ATOMS plain;
  // The filter drops the delay chain, and as nothing is skipped here, reg is not reached through
  // it.
  CUT_ATOM_UTIL::get_atoms_via_atom_oterm(plain, pin, DB_OPORT_PAD_DATAOUT, 0, only_ffs, CDB_TRAVERSE::FLATTEN);
  EXPECT_EQ(plain, ATOMS{direct});
}

TEST_F(CutAtomFanoutTest, ConstantTiesAndTheAnyOutputType) {
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Tying a term to a constant takes it off its driver's fan-out.
  CDB_ATOM_NODE* tied = ff(source, DB_REG_OUT, DB_DATA_IN);
  NETLIST::input(tied, DB_DATA_IN)->set_vcc();
  CDB_ATOM_NODE* plain = ff(source, DB_REG_OUT, DB_DATA_IN);
  // This load hangs on another input port, so it must stay out even when any atom type is
  // accepted.
  NETLIST::connect(source, DB_REG_OUT, n.cell(0), DB_DATA_A);
  EXPECT_EQ(loads(source, DB_REG_OUT, DB_DATA_IN, any_basic(), false), ATOMS{plain});
  EXPECT_EQ(loads(source, any_output(), DB_DATA_IN, CDB_ATOM_FF_ENUM, false), ATOMS{plain});
  // An output the atom does not have gives an empty result, not an error. The next line does the
  // same for a register whose output term was never made.
  EXPECT_EQ(loads(source, DB_COMB_OUT, DB_DATA_IN, any_basic(), false), ATOMS{});
  EXPECT_EQ(loads(plain, DB_REG_OUT, DB_DATA_IN, any_basic(), false), ATOMS{});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(loads(nullptr, DB_REG_OUT, DB_DATA_IN, any_basic(), false)), "start_atom != NULL");
}

TEST_F(CutAtomFanoutTest, SingleLoads) {
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_oterm(source, DB_REG_OUT, 0, nullptr, CDB_TRAVERSE::FLATTEN), nullptr);
  CDB_ATOM_NODE* cell = n.cell(0xAAAAAAAAAAAAAAAAull);
  NETLIST::connect(source, DB_REG_OUT, cell, DB_DATA_A);
  CDB_ATOM_NODE* reg = ff(source, DB_REG_OUT, DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_oterm(source, DB_REG_OUT, 0, nullptr, CDB_TRAVERSE::FLATTEN), cell);
  // The filter judges the first load only: the cell is refused, and the search does not go on to
  // reg.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_oterm(source, DB_REG_OUT, 0, only_ffs, CDB_TRAVERSE::FLATTEN), nullptr);
  // Naming the input port picks reg, although the cell was connected first.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_oterm_iterm(source, DB_REG_OUT, DB_DATA_IN, nullptr,
                                                         CDB_TRAVERSE::FLATTEN),
            reg);
  // Port and type must match on the same load. The load on DB_DATA_A is a logic cell, so asking
  // for a register there finds nothing.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_oterm_iterm_type(source, DB_REG_OUT, DB_DATA_A, CDB_ATOM_FF_ENUM,
                                                              CDB_TRAVERSE::FLATTEN),
            nullptr);
  // A second register on the same port makes the single load ambiguous, which is an internal error
  // and not a choice of the first match.
  ff(source, DB_REG_OUT, DB_DATA_IN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_atom_via_atom_oterm_iterm_type(
                source, DB_REG_OUT, DB_DATA_IN, any_basic(), CDB_TRAVERSE::FLATTEN)),
            "matched_atom == 0");
}

// The call returns the position of the seed within the chain, which is ordered from driver to
// load: for b in a, b, c that is 1.
TEST_F(CutAtomFanoutTest, SeriesChainsOfLikeAtoms) {
  CDB_ATOM_NODE* a = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* b = ff(a, DB_REG_OUT, DB_DATA_IN);
  CDB_ATOM_NODE* c = ff(b, DB_REG_OUT, DB_DATA_IN);
  auto const series = [&](CDB_ATOM_NODE* seed, ATOMS* chain) {
    return CUT_ATOM_UTIL::get_atoms_of_same_type_connected_in_series(seed, DB_DATA_IN, DB_REG_OUT, chain, 0, 0,
                                                                     nullptr, CDB_TRAVERSE::FLATTEN);
  };
  // The vector starts with an entry to show that the call replaces the contents and does not
  // append to them.
  ATOMS chain{c};
  EXPECT_EQ(series(b, &chain), 1);
  EXPECT_EQ(chain, (ATOMS{a, b, c}));

  CDB_ATOM_NODE* alone = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(series(alone, &chain), 0);
  EXPECT_EQ(chain, ATOMS{alone});

  // A fork after b ends the forward half.
  ff(b, DB_REG_OUT, DB_DATA_IN);
  // b now drives two registers, so neither follows it in the chain. The backward half is
  // unaffected and a stays, which keeps the seed at position 1.
  EXPECT_EQ(series(b, &chain), 1);
  EXPECT_EQ(chain, (ATOMS{a, b}));
}

// The ring runs a, b, c and back to a. From b the backward half takes a and then c, and stops on
// meeting b again. The forward half finds c already taken, so the chain is c, a, b with the seed
// at position 2.
TEST_F(CutAtomFanoutTest, SeriesWalkEndsOnARing) {
  CDB_ATOM_NODE* a = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* b = ff(a, DB_REG_OUT, DB_DATA_IN);
  CDB_ATOM_NODE* c = ff(b, DB_REG_OUT, DB_DATA_IN);
  NETLIST::connect(c, DB_REG_OUT, a, DB_DATA_IN);
  ATOMS chain;
  EXPECT_EQ(CUT_ATOM_UTIL::get_atoms_of_same_type_connected_in_series(b, DB_DATA_IN, DB_REG_OUT, &chain, 0, 0, nullptr,
                                                                      CDB_TRAVERSE::FLATTEN),
            2);
  EXPECT_EQ(chain, (ATOMS{c, a, b}));
}

}  // namespace
