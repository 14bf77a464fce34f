#pragma once
// Test fixture: generic PLLs in a compiled family-54 design whose atom checker finds every
// atom legal, with the design's assignments taken from settings-file text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_node.h"
#include "hdb/hdb_namespace.h"
#include "legality_checker_scope.h"
#include "netlist_builder.h"
#include "test_compilation.h"

class GENERIC_PLL_DESIGN {
 public:
  CDB_ATOM_NODE* pll(std::string const& name) { return m_build.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, name); }
  // The PLLs' feedback inputs on the master's feedback output, in the order given.
  static void feed(CDB_ATOM_NODE* master, std::vector<CDB_ATOM_NODE*> const& atoms) {
    for (CDB_ATOM_NODE* atom : atoms)
      NETLIST_BUILDER::connect(NETLIST_BUILDER::out(master, DB_OPORT_PLL_FBOUTCLK),
                               NETLIST_BUILDER::in(atom, DB_IPORT_FBCLK));
  }
  void add_settings(std::string const& settings) {
    ACF_SETTINGS_FILE file;
    std::string error;
    ASSERT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    HDB_NAMESPACE* ns = m_compilation.facade().get_design_namespace();
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { ns->get_assignments().add_copy(a); });
  }

  TEST_COMPILATION m_compilation{DEV_FAMILY_DUSKAVEL};
  NETLIST_BUILDER m_build{m_compilation.netlist(), m_compilation.names()};
  CHECKER_SCOPE m_legal{[](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return true; }};
};
