#pragma once
// Fixture for the chain-out utilities: DSP blocks "top|<name>" with the chain adder on or
// off, CHAINOUT bits wired to CHAININ bits, and the ids of what a check posts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cut_mac_chainout_util_sys.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace chainout_fixture {

class CHAIN_BLOCKS {
 public:
  explicit CHAIN_BLOCKS(CDB_ATOM_TYPE type) : net(type) {}

  CDB_ATOM_NODE* block(std::string const& name, CDB_MAC_MODE_ENUM mode, bool chain_adder = false) {
    CDB_ATOM_NODE* atom = net.block(name, mode);
    net.set(atom, CGA_BOOL_USE_CHAINADDER, chain_adder);
    return atom;
  }
  // CHAINOUT bit out_bit of the source drives CHAININ bit in_bit of the sink.
  static void chain(CDB_ATOM_NODE* source, unsigned short out_bit, CDB_ATOM_NODE* sink, unsigned short in_bit) {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, DB_OPORT_CHAINOUT, out_bit),
                             NETLIST_BUILDER::in(sink, DB_IPORT_CHAININ, in_bit));
  }
  // CHAINOUT bits 0 to count - 1 drive the CHAININ bits of the same index.
  static void chain_bits(CDB_ATOM_NODE* source, CDB_ATOM_NODE* sink, unsigned short count) {
    for (unsigned short bit = 0; bit < count; ++bit) chain(source, bit, sink, bit);
  }

  basic_mac_fixture::BASIC_MAC_NETLIST net;
};

// The ids the check posts, in order, after checking its answer; the output when asked.
template <class CHECK>
std::vector<int> ids_of(bool expected, CHECK check, std::string* output = nullptr) {
  std::string const text = stdout_of([&] { EXPECT_EQ(check(), expected); });
  if (output) *output = text;
  return basic_mac_fixture::message_ids(text);
}

}  // namespace chainout_fixture
