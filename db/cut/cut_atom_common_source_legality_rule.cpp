// Common-source legality rules: several connections that must meet in one atom.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

namespace {
constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;
}

void CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::add_port_type_to_check(
    DB_INPUT_PORT_TYPE port_type, bool ignore_gnd) {
  check_not_processed();
  KASSERT(port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  m_port_types.push_back(port_type);
  m_ignore_gnd.push_back(ignore_gnd);
}

bool CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::find_difference(CDB_ATOM_NODE* atom,
                                                                                    bool use_gnd_flags,
                                                                                    DRIVEN_BIT& first,
                                                                                    DRIVEN_BIT& differing) const {
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  CDB_ATOM_NODE* common = nullptr;
  for (std::size_t port = 0; port < m_port_types.size(); ++port) {
    DB_INPUT_PORT_TYPE const type = m_port_types[port];
    bool const skip_gnd = use_gnd_flags && m_ignore_gnd[port];
    unsigned const size = CUT_ATOM_UTIL::get_port_size(wys, type);
    for (unsigned index = 0; index < size; ++index) {
      CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(type, static_cast<unsigned short>(index));
      CDB_ATOM_OTERM* const source = iterm ? iterm->get_source(k_flatten) : nullptr;
      if (!source || (skip_gnd && CUT_LCELL_UTIL::oterm_is_comb_gnd(source))) continue;
      CDB_ATOM_NODE* const src_atom = source->get_atom();
      KASSERT(src_atom != 0);
      DRIVEN_BIT const bit{type, index, source};
      if (!common) {
        common = src_atom;
        first = bit;
      } else if (src_atom != common) {
        differing = bit;
        return true;
      }
    }
  }
  return false;
}

bool CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  DRIVEN_BIT first{};
  DRIVEN_BIT differing{};
  return !find_difference(atom, true, first, differing);
}

MSG_POST* CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE::construct_msg(
    CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const {
  DRIVEN_BIT first{};
  DRIVEN_BIT differing{};
  if (!find_difference(atom, false, first, differing)) return nullptr;
  CDB_WYSIWYG_TYPE const wys = atom->get_wysiwyg_type();
  auto const bit_name = [wys](DRIVEN_BIT const& bit) { return CUT_ATOM_UTIL::get_port_name(wys, bit.port, bit.index); };
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE(
      bit_name(first), bit_name(differing), atom->get_string_hpath(),
      cut_rule_primitive_name(atom, legality_impl->get_family()));
  cdb_add_msg_location(msg, atom, false);
  for (DRIVEN_BIT const& bit : {first, differing}) {
    CDB_ATOM_NODE* const src_atom = bit.source->get_atom();
    cdb_add_msg_location(msg, src_atom, false);
    msg->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_DRIVEN_BY_SOURCE(
        bit_name(bit),
        CUT_ATOM_UTIL::get_port_name(src_atom->get_wysiwyg_type(), bit.source->get_any_usage_as(),
                                     bit.source->get_port_index()),
        src_atom->get_string_hpath()));
  }
  return msg;
}
