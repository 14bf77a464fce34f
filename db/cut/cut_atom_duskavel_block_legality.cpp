// The checks of three special blocks of the Duskavel family: the UIB data-rate
// converters, which the family cannot use; the partial-reconfiguration block, whose
// data input must be driven over 1, 8, 16 or 32 bits; and the VS block, of whose data
// outputs only the upper ones should be used.
#include <memory>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_impl.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "dev/dev_family_manager.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"

namespace {

constexpr DB_INPUT_PORT_TYPE PRBLOCK_DATA = DB_IPORT_IBUF_DATAIN;
constexpr unsigned short PRBLOCK_DATA_WIDTH = 32;
constexpr DB_OUTPUT_PORT_TYPE VSBLOCK_DATAOUT = DB_OPORT_PMA_TX_BUF_DATA_OUT;
// The data outputs below this bit should not be used.
constexpr unsigned short VSBLOCK_FIRST_USABLE_BIT = 6;

std::string short_name_of(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (!iname) KINTERNAL_ERROR("instance_name!=0");
  return iname->get_short_hpath();
}

// A data bit whose term is missing, unconnected or tied to a constant (VCC or GND),
// or whose driver is a logic cell giving constant ground, is not driven. A tied term
// has no source, so the tie is tested before the source is asked.
bool is_driven(CDB_ATOM_ITERM const* term) {
  if (!cdb_is_connected(term, false) || term->is_vcc_or_gnd()) return false;
  CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
  return source && !CUT_LCELL_UTIL::node_is_comb_gnd(source->get_atom());
}

// The number of data bits driven from bit 0 up to the first one that is not.
unsigned short driven_width(CDB_ATOM_NODE const* atom) {
  unsigned short width = 0;
  while (width < PRBLOCK_DATA_WIDTH && is_driven(atom->get_input_term_by_type(PRBLOCK_DATA, width))) ++width;
  return width;
}

bool is_supported_width(unsigned short width) { return width == 1 || width == 8 || width == 16 || width == 32; }

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::report_uib_not_supported(CDB_ATOM_DYNAMIC* atom) {
  std::string const name = short_name_of(atom);
  report_error(MSG_CUT::E::CUT_UIB_NOT_SUPPORTED(name, DEV_FAMILY_MANAGER::get_user_string_name(m_family)), atom);
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_uib_wdrc(CDB_ATOM_DYNAMIC* atom) { report_uib_not_supported(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_uib_rdrc(CDB_ATOM_DYNAMIC* atom) { report_uib_not_supported(atom); }

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_prblock(CDB_ATOM_DYNAMIC* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  static CFG_READ_ONCE_SWITCH const ignore_check("cut_skip_du_prblock_check", false);
  if (ignore_check.is_on()) return;
  std::string const name = short_name_of(atom);
  unsigned short const width = driven_width(atom);
  if (width == 0) {
    report_error(MSG_CUT::E::CUT_PORT_NOT_CONNECTED("data0", name), atom);
  } else if (!is_supported_width(width)) {
    report_error(
        MSG_CUT::E::CUT_PRBLOCK_INVALID_DATA_PORT_WIDTH(DEV_FAMILY_MANAGER::get_user_string_name(m_family), "1/8/16/32"),
        atom);
  }
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_vsblock(CDB_ATOM_DYNAMIC* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  static CFG_READ_ONCE_SWITCH const ignore_check("cut_skip_du_vsblock_check", false);
  if (ignore_check.is_on()) return;
  std::string const name = short_name_of(atom);
  for (unsigned short bit = 0; bit < VSBLOCK_FIRST_USABLE_BIT; ++bit) {
    CDB_ATOM_OTERM const* term = atom->get_output_term_by_type(VSBLOCK_DATAOUT, bit);
    if (!term || !term->has_fanout(CDB_TRAVERSE::FLATTEN)) continue;
    std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::VSBLOCK_DATAOUT_BUS_RESTRICTION(name, bit));
    cdb_add_msg_location(warning.get(), atom, false);
    post_msg_without_duplicates(warning.get(), atom, -1);
  }
}
