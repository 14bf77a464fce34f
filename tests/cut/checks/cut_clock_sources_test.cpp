// The clock-source comparison on fixture clock networks: direct sources, clock buffers
// and sector-level clock gates, with their inversion flags.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "checks_fixture.h"
#include "cut_cga_util_sys.h"
#include "cut_clock_sources.h"
#include "cut_debug_output.h"
#include "dev/dev_enums.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using BUILD = NETLIST_BUILDER;

class ClockSources : public testing::Test {
 protected:
  // A fresh clock input of a register of its own, fed by the source (unconnected for
  // null) with the inversion flag.
  CDB_ATOM_ITERM* clock(CDB_ATOM_OTERM* source, bool inverted = false) {
    CDB_ATOM_ITERM* term = BUILD::in(chip.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "top|r" + next()), DB_CLOCK);
    if (source) BUILD::connect(source, term);
    term->set_invert(inverted);
    return term;
  }
  CDB_ATOM_OTERM* source() { return BUILD::out(chip.lcell("top|s" + next()), DB_COMB_OUT); }
  // A clock buffer whose clock input the source feeds.
  CDB_ATOM_OTERM* buffer(CDB_ATOM_OTERM* from, bool inverted = false) {
    CDB_ATOM_NODE* atom = chip.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "top|b" + next());
    return feed(atom, DB_IN_CLK, from, inverted);
  }
  // A sector-level clock gate (device element 1850, enable type 0) fed by the source.
  CDB_ATOM_OTERM* gate(CDB_ATOM_OTERM* from, int enable_type = 0) {
    CDB_ATOM_NODE* atom = chip.atom(CDB_ATOM_WYVREL_SECTOR_CLK_GATE_ENUM, "top|g" + next());
    atom->set_device_element({DEV_ELEMENT_SECTOR_CLOCK_GATE});
    EXPECT_TRUE(cut_get_cga()->set_enum_data(atom, CGA_ENUM_ENABLE_TYPE, enable_type));
    return feed(atom, DB_IPORT_3622, from, false);
  }
  // The comparison and its debug output.
  bool same(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
    bool answer = false;
    m_debug = stdout_of([&] { answer = cut_clock_sources_are_the_same(a, b); });
    return answer;
  }

  checks_fixture::CHIP chip;
  CUT_DEBUG_OUTPUT const debug;
  std::string m_debug;

 private:
  std::string next() { return std::to_string(++m_atoms); }
  static CDB_ATOM_OTERM* feed(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM* from, bool inverted) {
    CDB_ATOM_ITERM* input = BUILD::in(atom, port);
    BUILD::connect(from, input);
    input->set_invert(inverted);
    return BUILD::out(atom, DB_COMB_OUT);
  }
  int m_atoms = 0;
};

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

TEST_F(ClockSources, UnconnectedTerminalsAreOneClockWhateverTheirInversion) {
  EXPECT_TRUE(same(clock(nullptr), clock(nullptr, true)));
  EXPECT_EQ(m_debug, "");
}

TEST_F(ClockSources, DirectSourcesAndPolarities) {
  CDB_ATOM_OTERM* const x = source();
  EXPECT_TRUE(same(clock(x), clock(x)));
  EXPECT_FALSE(same(clock(x), clock(x, true)));
  EXPECT_TRUE(has(m_debug, "***Same direct source, different polarity")) << m_debug;
  EXPECT_FALSE(same(clock(x), clock(source(), true)));
  EXPECT_TRUE(has(m_debug, "***Different direct source, different polarity")) << m_debug;
  EXPECT_FALSE(same(clock(x), clock(nullptr)));
  EXPECT_TRUE(has(m_debug, "***One const source, one non-const source")) << m_debug;
  EXPECT_FALSE(same(clock(x), clock(source())));
  EXPECT_TRUE(has(m_debug, "***Different non-clkbuf sources")) << m_debug;
}

TEST_F(ClockSources, ANullTerminalAlwaysDiffers) {
  CDB_ATOM_ITERM* const unconnected = clock(nullptr);
  EXPECT_FALSE(same(nullptr, unconnected));
  EXPECT_FALSE(same(unconnected, nullptr));
  EXPECT_TRUE(has(m_debug, "*** If either clock iterm is not connected")) << m_debug;
}

// A terminal driven by X against one behind a buffer that X feeds: the same only when
// the two terminals and the buffer's clock input share their inversion flag.
TEST_F(ClockSources, OneLevelOfClockBufferIsLookedThrough) {
  struct CASE {
    bool direct, buffered, buffer_input, same;
  } const cases[] = {{false, false, false, true}, {true, true, true, true}, {false, false, true, false},
                     {true, true, false, false}};
  for (CASE const& c : cases) {
    CDB_ATOM_OTERM* const x = source();
    CDB_ATOM_ITERM* const direct = clock(x, c.direct);
    CDB_ATOM_ITERM* const buffered = clock(buffer(x, c.buffer_input), c.buffered);
    EXPECT_EQ(same(direct, buffered), c.same) << c.direct << c.buffered << c.buffer_input;
    EXPECT_EQ(same(buffered, direct), c.same) << c.direct << c.buffered << c.buffer_input;
  }
  EXPECT_TRUE(has(m_debug, "***Different clkbuf source and direct source")) << m_debug;
}

TEST_F(ClockSources, TwoBuffersOfOneSourceAreOneClockButNotTwoInSeries) {
  CDB_ATOM_OTERM* const x = source();
  EXPECT_TRUE(same(clock(buffer(x)), clock(buffer(x))));
  EXPECT_FALSE(same(clock(buffer(x)), clock(buffer(source()))));
  EXPECT_TRUE(has(m_debug, "***Both clkbufs, different clkbuf source or polarity")) << m_debug;
  EXPECT_FALSE(same(clock(x), clock(buffer(buffer(x)))));
  EXPECT_FALSE(same(clock(buffer(x)), clock(buffer(buffer(x)))));
}

TEST_F(ClockSources, SectorClockGatesFedAlikeAreOneClock) {
  CDB_ATOM_OTERM* const x = source();
  EXPECT_TRUE(same(clock(gate(x)), clock(gate(x))));
  EXPECT_FALSE(same(clock(gate(x)), clock(gate(source()))));
  EXPECT_TRUE(has(m_debug, "***Both slclkgate, different clkbuf source or polarity")) << m_debug;
  // A gate of another enable type is not a sector-level gate; nor is a gate against a buffer.
  EXPECT_FALSE(same(clock(gate(x, 1)), clock(gate(x, 1))));
  EXPECT_TRUE(has(m_debug, "***Different non-clkbuf sources")) << m_debug;
  EXPECT_FALSE(same(clock(gate(x)), clock(buffer(x))));
}

}  // namespace
