// Legality rules on a whole atom or one of its parameters: it must drive something, it
// is not supported, its reset mode must agree with its power-up level, or a parameter
// must have a value, must not have a value or must lie in a range.
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

bool CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  KASSERT(atom);
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) return true;
  }
  return false;
}

MSG_POST* CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                 CDB_ATOM_NODE* atom) const {
  std::string const primitive = cut_rule_primitive_name(atom, legality_impl->get_family());
  MSG_POST* msg = nullptr;
  if (m_msg_type == MSG_POST_ERROR)
    msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NO_FANOUT_ERROR(primitive, atom->get_string_hpath());
  else if (m_msg_type == MSG_POST_WARNING)
    msg = MSG_CUT_LEGALITY_RULE::W::CUT_ATOM_NO_FANOUT_WARN(primitive, atom->get_string_hpath());
  else
    KINTERNAL_ERROR("Unexpected message type");
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

MSG_POST* CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                              CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family), cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}

CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE::CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE(CGA_ENUM_DATA_ENUM data_enum)
    : m_data_enum(data_enum) {
  if (m_data_enum != CGA_ENUM_ASYNC_MODE && m_data_enum != CGA_ENUM_SYNC_MODE) release_from_processing();
  KASSERT(m_data_enum == CGA_ENUM_ASYNC_MODE || m_data_enum == CGA_ENUM_SYNC_MODE);
}

bool CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  int mode = CDB_IO_RESET_MODE_NONE;
  bool const enum_valid = cga_current_interface()->get_enum_data(atom, m_data_enum, &mode);
  KASSERT(enum_valid);
  CDB_IO_RESET_MODE_ENUM const forbidden = atom->powers_up() ? CDB_IO_RESET_MODE_CLEAR : CDB_IO_RESET_MODE_PRESET;
  return mode != forbidden;
}

MSG_POST* CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                   CDB_ATOM_NODE* atom) const {
  std::string const parameter = cga_get_param_name(CGA_KIND_OF<CGA_ENUM_DATA_ENUM>, m_data_enum);
  std::string const primitive = cut_rule_primitive_name(atom, legality_impl->get_family());
  MSG_POST* const msg =
      atom->powers_up()
          ? MSG_CUT_LEGALITY_RULE::E::CUT_BAD_VALUE_POWER_UP_HIGH(parameter, atom->get_string_hpath(), primitive)
          : MSG_CUT_LEGALITY_RULE::E::CUT_BAD_VALUE_POWER_UP_LOW(parameter, atom->get_string_hpath(), primitive);
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

bool CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  bool value = false;
  if (!cga_current_interface()->get_bool_data(atom, m_parameter, &value)) return true;
  return value != m_unsupported_value;
}

MSG_POST* CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                               CDB_ATOM_NODE* atom) const {
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family),
      cga_get_param_name(CGA_KIND_OF<CGA_BOOL_DATA_ENUM>, m_parameter), m_unsupported_value ? "TRUE" : "FALSE",
      cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}

bool CUT_ATOM_ENUM_DATA_PARAM_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  KASSERT(atom->is_dynamic());
  return atom->as_dynamic()->get_enum_parameter_value(m_parameter) == m_required_value;
}

MSG_POST* CUT_ATOM_ENUM_DATA_PARAM_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL*, CDB_ATOM_NODE* atom) const {
  KSYM const value = atom->as_dynamic()->get_enum_parameter_value(m_parameter);
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_ENUM_DATA_PARAM_RULE_E(
      value.cname(), m_parameter.cname(), atom->get_string_hpath(), m_required_value.cname());
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

BIG_TIME CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::value_in_unit(CDB_ATOM_NODE* atom) const {
  CGA_TIME_VALUE stored;
  if (!cga_current_interface()->get_time_data(atom, m_parameter, &stored))
    KINTERNAL_ERROR("Atom doesn't have specified CGA_TIME_DATA_ENUM");
  BIG_TIME const value(stored);
  if (value.get_unit() == m_unit) return value;
  BIG_TIME converted;
  converted.set_time(value.to_string_without_unit(m_unit, 10, false), m_unit, false);
  return converted;
}

bool CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  BIG_TIME const value = value_in_unit(atom);
  return m_minimum <= value && value <= m_maximum;
}

MSG_POST* CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                 CDB_ATOM_NODE* atom) const {
  auto const text = [&](BIG_TIME const& time) { return time.to_string(m_unit, 2, true); };
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_TIME_PARAM_OUT_OF_RANGE(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, legality_impl->get_family()),
      cga_get_param_name(CGA_KIND_OF<CGA_TIME_DATA_ENUM>, m_parameter), text(value_in_unit(atom)), text(m_minimum),
      text(m_maximum));
  KASSERT(msg != 0);
  return msg;
}
