#pragma once
// Test fixture of the family PLL groups: generic PLLs on one feedback net of a
// GENERIC_PLL_DESIGN. Each PLL's output clock gets a name and, when asked, a load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "generic_pll_design.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_system.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "wys/dbs_translator.h"
#include "numbered_name.h"

class GENERIC_PLL_GROUP_FIXTURE : public testing::Test, protected GENERIC_PLL_DESIGN {
 public:
  using ATOMS = std::vector<CDB_ATOM_NODE*>;
  using B = NETLIST_BUILDER;

 protected:
  GENERIC_PLL_GROUP_FIXTURE() { msg_initialize(); }

  CDB_ATOM_OTERM* name_outclk(CDB_ATOM_NODE* atom, std::string const& path) {
    CDB_ATOM_OTERM* outclk = B::out(atom, DB_OPORT_PLL_OUTCLK);
    outclk->set_instance_name(m_compilation.names()->create_path(path));
    return outclk;
  }
  // A clock buffer driven by the output; answers its input.
  CDB_ATOM_ITERM* load(CDB_ATOM_OTERM* source) {
    CDB_ATOM_ITERM* input =
        B::in(m_build.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, numbered("load", ++m_loads)), DB_IPORT_FBCLK);
    B::connect(source, input);
    return input;
  }
  CDB_ATOM_ITERM* used_outclk(CDB_ATOM_NODE* atom, std::string const& path) { return load(name_outclk(atom, path)); }
  // Runs the group's conversion; answers the family atom, with what was written on the way.
  template <class GROUP>
  CDB_ATOM_NODE* convert(GROUP& group) {
    CDB_ATOM_NODE* family_atom = nullptr;
    m_out = stdout_of([&] { family_atom = group.main(); });
    return family_atom;
  }
  static CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* input) { return input->get_source(CDB_TRAVERSE::RAW); }
  static CGA_TIME_VALUE time_of(CDB_ATOM_NODE const* atom, CGA_TIME_DATA_ENUM id) {
    CGA_TIME_VALUE value;
    EXPECT_TRUE(cga_current_interface()->get_time_data(atom, id, &value));
    return value;
  }
  static std::string short_path(CDB_ATOM_NODE const* atom) { return atom->get_instance_name()->get_short_hpath(); }
  // The trace of a feedback walk over one generic PLL "g" whose output clock
  // "top|g_outclk" drives the first load, below the constructor's line.
  static std::string feedback_walk_trace(std::string const& constructor_line) {
    std::string lines;
    for (std::string const& text :
         {constructor_line, std::string("\t\t(*generic_pll_fbclk_iterm_iter)_atom_node = g"),
          "\t\t(*generic_pll_fbclk_iterm_iter)_atom_type = " +
              std::string(DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_VELTRONAV_PLL_ENUM)),
          std::string("\tgeneric_pll_atom_node = top|g_outclk"),
          std::string("\t\tgeneric_pll_outclk_oterm_dest_atom_node = load1"),
          "\t\tgeneric_pll_outclk_oterm_dest_atom_type = " +
              std::string(DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM)),
          "\t\tgeneric_pll_outclk_oterm_dest_iterm_port_type = " +
              std::string(DBS_TRANSLATOR::get_debug_string_name(DB_IPORT_FBCLK)),
          std::string("\t\tgeneric_pll_outclk_oterm_dest_iterm_literal_index = 0")})
      lines += "Debug (CUT): " + text + "\n";
    return lines;
  }
  // The warning that no locked output of the group is connected, naming the master.
  static std::string locked_missing_warning(CDB_ATOM_NODE const* master) {
    return "Warning (21300): locked port on the PLL is not properly connected on instance \"" + short_path(master) +
           "\". The locked port on the PLL should be connected when the fboutclk port is connected. Although it is "
           "unnecessary to connect the locked signal, any logic driven off of an output clock of the PLL will not "
           "know when the PLL is locked and ready.\n";
  }

  std::string m_out;
  int m_loads = 0;
};
