// Legality rules on a whole atom or one of its parameters: it must drive something, it
// is not supported, its reset mode must agree with its power-up level, or a parameter
// must have a value, must not have a value or must lie in a range. Also the sub-messages
// that explain a port's connection or a clock mode's conflict by a parameter's value.
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_parameter_submsg_test_entry.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_memint_msgs.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

// One connected output is enough, and the search stops there. An atom without outputs fails the
// rule, as the loop then finds nothing.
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
  // The rule carries its own severity, and there is a separate message for each of the two it
  // supports. Another severity raises an internal error, so a new one needs a branch here.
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
  // The family is used twice: to name the primitive and to name the family that does not support
  // it.
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NOT_SUPPORTED_ERROR(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, family), cut_rule_family_name(family));
  KASSERT(msg != 0);
  return msg;
}

CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE::CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE(CGA_ENUM_DATA_ENUM data_enum)
    : m_data_enum(data_enum) {
  // The two modes accepted here are the ones whose stored value evaluate can compare with a reset
  // mode. A further enum would need its values checked against CDB_IO_RESET_MODE_ENUM first.
  if (m_data_enum != CGA_ENUM_ASYNC_MODE && m_data_enum != CGA_ENUM_SYNC_MODE) release_from_processing();
  KASSERT(m_data_enum == CGA_ENUM_ASYNC_MODE || m_data_enum == CGA_ENUM_SYNC_MODE);
}

// The reset must not contradict the power-up level. An atom that powers up high fails with mode
// CLEAR, and one that powers up low fails with PRESET. No reset passes in both cases. The
// parameter must be readable on the atom, which is asserted.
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
  // Chooses the message by the same powers_up test that evaluate uses to choose the forbidden
  // mode, so the two must be changed together.
  MSG_POST* const msg =
      atom->powers_up()
          ? MSG_CUT_LEGALITY_RULE::E::CUT_BAD_VALUE_POWER_UP_HIGH(parameter, atom->get_string_hpath(), primitive)
          : MSG_CUT_LEGALITY_RULE::E::CUT_BAD_VALUE_POWER_UP_LOW(parameter, atom->get_string_hpath(), primitive);
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

bool CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  bool value = false;
  // An atom that does not have the parameter passes, since there is no value to object to.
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

// The parameter is looked up by symbol, which just dynamic atoms offer, so the rule must be
// attached to dynamic atoms. A value other than the required one fails.
bool CUT_ATOM_ENUM_DATA_PARAM_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  KASSERT(atom->is_dynamic());
  return atom->as_dynamic()->get_enum_parameter_value(m_parameter) == m_required_value;
}

MSG_POST* CUT_ATOM_ENUM_DATA_PARAM_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL*, CDB_ATOM_NODE* atom) const {
  // Reads the value again so the message can show what was found next to what is required. The
  // atom must be dynamic, as evaluate asserts.
  KSYM const value = atom->as_dynamic()->get_enum_parameter_value(m_parameter);
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_ENUM_DATA_PARAM_RULE_E(
      value.cname(), m_parameter.cname(), atom->get_string_hpath(), m_required_value.cname());
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

// Brings the atom's value to the rule's unit for evaluate and construct_msg alike, so the message
// shows the value that was compared. An atom without the parameter is an internal error here,
// unlike in the bool rule, where it passes.
BIG_TIME CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::value_in_unit(CDB_ATOM_NODE* atom) const {
  CGA_TIME_VALUE stored;
  if (!cga_current_interface()->get_time_data(atom, m_parameter, &stored))
    KINTERNAL_ERROR("Atom doesn't have specified CGA_TIME_DATA_ENUM");
  BIG_TIME const value(stored);
  // A value already in the rule's unit is returned as stored, without the trip through text below.
  if (value.get_unit() == m_unit) return value;
  BIG_TIME converted;
  // The conversion goes through text: the value is written in m_unit without the unit's name, then
  // read back as a number of m_unit.
  converted.set_time(value.to_string_without_unit(m_unit, 10, false), m_unit, false);
  return converted;
}

bool CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  BIG_TIME const value = value_in_unit(atom);
  // Both limits belong to the range. With limits of 1 and 5, the values 1 and 5 pass and 5.1
  // fails.
  return m_minimum <= value && value <= m_maximum;
}

MSG_POST* CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                 CDB_ATOM_NODE* atom) const {
  // One formatter for the value and both limits, so the three appear in the same unit and
  // precision and can be compared by eye.
  auto const text = [&](BIG_TIME const& time) { return time.to_string(m_unit, 2, true); };
  MSG_POST* const msg = MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_TIME_PARAM_OUT_OF_RANGE(
      atom->get_string_hpath(), cut_rule_primitive_name(atom, legality_impl->get_family()),
      cga_get_param_name(CGA_KIND_OF<CGA_TIME_DATA_ENUM>, m_parameter), text(value_in_unit(atom)), text(m_minimum),
      text(m_maximum));
  KASSERT(msg != 0);
  return msg;
}

namespace {

// The sub-messages are built outside a checker: atoms are named for the current
// device's family.
DEV_FAMILY_ENUM current_family() {
  // Having no current device is not an error here: the invalid family is returned and passed on to
  // the naming helpers.
  DEV_DEVICE const* const device = DMGR_UTILITY::get_current_device();
  return device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
}

template <class ID>
std::string param_name(ID id) {
  // The translator may have no name for the id. A std::string must not be built from a null
  // pointer, so that case gives an empty name.
  char const* const name = ktl_get_translator<ID>().get_user_string(id);
  return name ? name : "";
}

char const* bool_text(bool value) { return value ? "TRUE" : "FALSE"; }

std::string enum_value_text(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  astr_get_enum_data_user_string(id, value, &text);
  return text;
}

// Finds the type of the atom that drives an input, looking through the hierarchy. A missing input
// and an undriven one both return the maximum basic type, so a caller must treat that value as "no
// source" and not as a type.
CDB_ATOM_BASIC_TYPE cut_get_source_atom_type(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type, unsigned short index) {
  KASSERT(atom != 0);
  KASSERT(port_type != dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  CDB_ATOM_ITERM const* const iterm = atom->get_input_term_by_type(port_type, index);
  CDB_ATOM_OTERM const* const source = iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source ? source->get_atom()->get_basic_type() : dsym_get_max_cdb_atom_basic_type();
}

// Explains a connection rule by the parameter value that caused it. The result is null when the
// atom lacks the port, so callers must allow for that. Just index 0 is looked up, which stands for
// the port as a whole. Inside this function the argument param_name hides the template of the same
// name.
MSG_POST* construct_iport_connection_due_to_parameter_submsg(CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag,
                                                             CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                             char const* param_name, char const* value) {
  if (!atom->get_input_term_by_type(port_type, 0)) return nullptr;
  std::string const port = CUT_ATOM_UTIL::get_base_port_name(atom->get_wysiwyg_type(), port_type);
  std::string const primitive = cut_rule_primitive_name(atom, current_family());
  std::string const name = atom->get_string_hpath();
  // Three flags have a message of their own. A flag outside them raises an internal error, so a
  // new use needs a case here and a matching message.
  switch (flag) {
    case CUT_ATOM_IPORT_LEGALITY_RULE::MUST_BE_CONNECTED:
      return MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_CONNECTED_DUE_TO_PARAMETER_SUBMSG(port, primitive, name,
                                                                                          param_name, value);
    case CUT_ATOM_IPORT_LEGALITY_RULE::MUST_NOT_BE_DRIVEN:
      return MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_DISCONNECTED_DUE_TO_PARAMETER_SUBMSG(port, primitive, name,
                                                                                             param_name, value);
    case CUT_ATOM_IPORT_LEGALITY_RULE::MUST_NOT_BE_CONSTANT:
      return MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_NOT_BE_CONSTANT_DUE_TO_PARAMETER_SUBMSG(port, primitive, name,
                                                                                             param_name, value);
    default:
      KINTERNAL_ERROR("Dont' know how to construct messge for this condition");
  }
}

MSG_POST* cut_get_iport_connection_due_to_parameter_submsg(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                           CGA_BOOL_DATA_ENUM param,
                                                           CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag) {
  // A null atom gives no sub-message, while the clock-mode helpers further down assert on one.
  if (!atom) return nullptr;
  // The temporary string from param_name lives until the end of the full expression, so its
  // c_str() stays valid for the whole call.
  return construct_iport_connection_due_to_parameter_submsg(flag, atom, port_type, param_name(param).c_str(),
                                                            bool_text(cut_cga_get_bool_data(atom, param, false)));
}

MSG_POST* cut_get_iport_connection_due_to_parameter_submsg(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                           CGA_ENUM_DATA_ENUM param,
                                                           CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag) {
  if (!atom) return nullptr;
  int value = 0;
  // This overload asserts that the atom has the parameter: without a value there would be nothing
  // to explain the connection by.
  bool const enum_valid = cga_current_interface()->get_enum_data(atom, param, &value);
  KASSERT(enum_valid);
  return construct_iport_connection_due_to_parameter_submsg(flag, atom, port_type, param_name(param).c_str(),
                                                            enum_value_text(param, value).c_str());
}

// The shared end of the two overloads below. They differ in how the second parameter's value
// becomes text, so it arrives here already formatted, while the mode is still a number and is
// translated here.
MSG_POST* incompatible_with_clock_mode_msg(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM mode_param, int mode,
                                           std::string const& param, std::string const& value) {
  return MSG_CUT_MEMINT::W::CUT_PARAMETER_IS_INCOMPATIBLE_WITH_CLOCK_MODE(
      cut_rule_primitive_name(atom, current_family()), atom->get_string_hpath(), param_name(mode_param),
      enum_value_text(mode_param, mode), param, value);
}

MSG_POST* construct_incompatible_cps_parameter_with_clock_src_mode_submsg(CDB_ATOM_NODE* atom,
                                                                          CGA_ENUM_DATA_ENUM mode_param,
                                                                          CGA_BOOL_DATA_ENUM param) {
  KASSERT(atom);
  int mode = 0;
  // The mode must be readable, because the message quotes it as the reason for the conflict.
  bool const enum_valid = cga_current_interface()->get_enum_data(atom, mode_param, &mode);
  KASSERT(enum_valid);
  return incompatible_with_clock_mode_msg(atom, mode_param, mode, param_name(param),
                                          bool_text(cut_cga_get_bool_data(atom, param, false)));
}

MSG_POST* construct_incompatible_cps_parameter_with_clock_src_mode_submsg(CDB_ATOM_NODE* atom,
                                                                          CGA_ENUM_DATA_ENUM mode_param,
                                                                          CGA_ENUM_DATA_ENUM param) {
  KASSERT(atom);
  int mode = 0;
  bool const mode_enum_valid = cga_current_interface()->get_enum_data(atom, mode_param, &mode);
  KASSERT(mode_enum_valid);
  // Two reads with separate assertions, so a failure tells whether the mode or the conflicting
  // parameter was absent.
  int value = 0;
  bool const param_enum_valid = cga_current_interface()->get_enum_data(atom, param, &value);
  KASSERT(param_enum_valid);
  return incompatible_with_clock_mode_msg(atom, mode_param, mode, param_name(param), enum_value_text(param, value));
}

}  // namespace

CDB_ATOM_BASIC_TYPE CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::cut_get_source_atom_type(CDB_ATOM_NODE* atom,
                                                                                    DB_INPUT_PORT_TYPE port_type,
                                                                                    unsigned short index) {
  // The leading :: is needed. Inside a member function the plain name would find this member
  // first, and the call would recurse without end. The qualified name reaches the function in the
  // unnamed namespace above. The other forwarding members below rely on the same thing.
  return ::cut_get_source_atom_type(atom, port_type, index);
}

MSG_POST* CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::cut_get_iport_connection_due_to_parameter_submsg(
    CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type, CGA_BOOL_DATA_ENUM param,
    CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag) {
  return ::cut_get_iport_connection_due_to_parameter_submsg(atom, port_type, param, flag);
}

MSG_POST* CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::cut_get_iport_connection_due_to_parameter_submsg(
    CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type, CGA_ENUM_DATA_ENUM param,
    CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag) {
  return ::cut_get_iport_connection_due_to_parameter_submsg(atom, port_type, param, flag);
}

MSG_POST* CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::construct_iport_connection_due_to_parameter_submsg(
    CUT_ATOM_IPORT_LEGALITY_RULE::FLAGS flag, CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
    char const* param_name, char const* value) {
  // Takes the parameter's name and value as ready text, so this entry reaches the flag switch
  // without reading a parameter from the atom.
  return ::construct_iport_connection_due_to_parameter_submsg(flag, atom, port_type, param_name, value);
}

MSG_POST* CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(
    CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM mode_param, CGA_BOOL_DATA_ENUM param) {
  return ::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(atom, mode_param, param);
}

MSG_POST* CUT_ATOM_PARAMETER_SUBMSG_TEST_ENTRY::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(
    CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM mode_param, CGA_ENUM_DATA_ENUM param) {
  return ::construct_incompatible_cps_parameter_with_clock_src_mode_submsg(atom, mode_param, param);
}
