// The logic checks of the Wyvrel family: the arithmetic LUT mask of a logic cell, and
// the register-feedback ports of a logic module.
#include <memory>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "wys/dbs_translator.h"

namespace {

// A register-feedback port of the logic module and the parameter that enables it.
struct FEEDBACK_PATH {
  // Passed unchanged to feedback_is_enabled and to the translator, so one value serves both the
  // lookup and the error text.
  CGA_ENUM_DATA_ENUM parameter;
  DB_INPUT_PORT_TYPE port;
};
// The visitor handles whatever rows are listed here, in this order, so another feedback port takes
// one more row and no new code.
constexpr FEEDBACK_PATH FEEDBACK_PATHS[] = {
    {CGA_ENUM_REGISTER_FEEDBACK_A, DB_IPORT_LOGIC_MODULE_3695},
    {CGA_ENUM_REGISTER_FEEDBACK_B, DB_IPORT_LOGIC_MODULE_3692},
};
constexpr int FEEDBACK_ENABLED = 1;

std::string short_name_of(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  // A missing name is an internal error that gives the atom's id, since the error text has no name
  // to show.
  if (!iname)
    KINTERNAL_ERROR(BREVANT::fmt_sprintf("Atom with id %d has no instance name", static_cast<int>(atom->get_id())));
  return iname->get_short_hpath();
}

bool feedback_is_enabled(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM parameter) {
  int value = 0;
  // The value counts only when the lookup succeeds, so an atom without the parameter reads as not
  // enabled.
  return cut_get_cga()->get_enum_data(atom, parameter, &value) && value == FEEDBACK_ENABLED;
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_lcell_comb(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const physical_arith_lutmask_check("physical_arith_lutmask_check", true);
  // The switch is tested first, so turning it off skips the mask check altogether. A failure only
  // lowers m_is_legal; a pass leaves an earlier failure standing.
  if (physical_arith_lutmask_check.is_on() && !CUT_LCELL_UTIL::physical_arith_lutmask_check(atom))
    m_is_legal = false;
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_wyvrel_logic_module(CDB_ATOM_DYNAMIC* atom) {
  static CFG_READ_ONCE_SWITCH const ignore_check("cut_dont_run_wy_lm_check", false);
  // The null test has to come before short_name_of, which dereferences the atom.
  if (!atom || ignore_check.is_on()) return;
  std::string const name = short_name_of(atom);
  for (FEEDBACK_PATH const& path : FEEDBACK_PATHS) {
    char const* const port_name = DBS_TRANSLATOR::get_debug_string_name(path.port);
    CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(path.port);
    if (term) {
      CDB_ATOM_NODE const* source = CUT_ATOM_UTIL::get_atom_via_iterm(term, CDB_TRAVERSE::FLATTEN);
      // A port that exists needs a flip-flop behind it, whatever its parameter says. The source is
      // sought through the flattened netlist, and a good one moves on to the next row.
      if (source && source->is_ff()) continue;
      // With no source atom the report says CONSTANT, which also keeps short_name_of from being
      // handed null.
      std::string const source_text = source ? short_name_of(source) : std::string("CONSTANT");
      report_error(MSG_CUT::E::LM_USED_QFBK_PORT_NOT_CONNECTED_TO_FF(name, port_name, source_text), atom);
    } else if (feedback_is_enabled(atom, path.parameter)) {
      // Reached only when the port is absent while its parameter reads 1. An absent port with any
      // other value, or with no value at all, is legal.
      char const* const parameter_name = ktl_get_translator<CGA_ENUM_DATA_ENUM>().get_debug_string(path.parameter);
      report_error(MSG_CUT::E::LM_QFBK_PORT_ON_BUT_NOT_CONNECTED(name, parameter_name, port_name), atom);
    }
  }
}
