#pragma once
// A RAM block for the equation builder's tests: one-bit buses of both ports, both
// clocks driven by sources named after them, its flags per port, and its equations.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "cut_eqn_util_sys.h"
#include "cut_ram_util_sys.h"
#include "dsym/dsym.h"
#include "eqn_fixture.h"

namespace eqn_fixture {

class RAM_BLOCK : public testing::Test {
 protected:
  void renew(CDB_ATOM_TYPE type) {
    m_n = std::make_unique<NETLIST>();
    m_ram = m_n->atom(type, "ram");
    m_ram->set_device_element({DEV_ELEMENT_PER_PORT_EAB});
    for (CDB_RAM_PORT_ENUM const port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
      CUT_RAM_UTIL::copy_ram_mode(m_ram, port, CUT_RAM_MODE());
      CUT_RAM_UTIL::set_data_width(m_ram, port, 1);
      CUT_RAM_UTIL::set_address_width(m_ram, port, 1);
      CUT_RAM_UTIL::set_address2_width(m_ram, port, 1);
      CUT_RAM_UTIL::set_byte_enable_mask_width(m_ram, port, 1);
    }
    drive(DB_CLOCK0, "c0");
    drive(DB_CLOCK1, "c1");
    m_n->named_out(m_ram, DB_PORT_A_DATA_OUT, "qa");
    m_n->named_out(m_ram, DB_PORT_B_DATA_OUT, "qb");
    m_n->named_out(m_ram, DB_ECCSTATUS, "es");
  }
  void set(CDB_RAM_PORT_ENUM port, std::initializer_list<CDB_RAM_FLAG_ENUM> flags) {
    for (CDB_RAM_FLAG_ENUM flag : flags) CUT_RAM_UTIL::set_ram_mode(m_ram, port, flag);
  }
  void drive(DB_INPUT_PORT_TYPE port, std::string const& source) { m_n->driven(m_ram, port, m_n->source(source)); }
  // The equation of the output bit through the equation builder, sub-equations of its
  // top cells expanded.
  std::string equation(DB_OUTPUT_PORT_TYPE port = DB_PORT_B_DATA_OUT, unsigned short bit = 0) {
    CDB_EQN_INFO eq;
    fill(port, bit, eq);
    return expanded(eq);
  }
  void fill(DB_OUTPUT_PORT_TYPE port, unsigned short bit, CDB_EQN_INFO& eq) {
    CDB_ATOM_OTERM* term = m_n->out(m_ram, port, bit);
    if (!term->get_instance_name()) term->set_instance_name(m_n->names().get_root()->create_child("bit"));
    CUT_EQN_UTIL::fill_in_eqn(term, &eq, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), -1, false);
  }
  // The MEMORY argument list the output bit refers to, its bus references expanded.
  std::string memory(DB_OUTPUT_PORT_TYPE port = DB_PORT_B_DATA_OUT) {
    CDB_EQN_INFO eq;
    fill(port, 0, eq);
    CDB_EQN_INFO* sub = eq.empty() ? nullptr : sub_of(*eq.begin());
    if (sub && !sub->empty() && sub->begin()->get_string() != "MEMORY(") sub = sub_of(*sub->begin());
    return sub ? expanded(*sub) : std::string("(none)");
  }

  // An output's register case: the flags of the port it reads and of port B, and the
  // output's equation expected.
  struct OUTPUT_CASE {
    DB_OUTPUT_PORT_TYPE output;
    CDB_RAM_PORT_ENUM read_port;
    std::initializer_list<CDB_RAM_FLAG_ENUM> read_flags, port_b_flags;
    char const* expected;
  };
  // Each case on a fresh block of the type with the clock enables given driven.
  void expect_output_equations(CDB_ATOM_TYPE type, std::span<OUTPUT_CASE const> cases,
                               std::initializer_list<DB_INPUT_PORT_TYPE> enables, unsigned short bit) {
    for (OUTPUT_CASE const& c : cases) {
      SCOPED_TRACE(c.expected);
      renew(type);
      char source[] = "e0";
      for (DB_INPUT_PORT_TYPE port : enables) {
        drive(port, source);
        ++source[1];
      }
      set(c.read_port, c.read_flags);
      set(CDB_RAM_PORT_B, c.port_b_flags);
      EXPECT_EQ(equation(c.output, bit), c.expected);
    }
  }

  std::unique_ptr<NETLIST> m_n;
  CDB_ATOM_NODE* m_ram = nullptr;
};

}  // namespace eqn_fixture
