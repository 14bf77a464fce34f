#include "cut_atom_new_style_io.h"

#include <string>

#include "cut_io_property_symbols.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_io_property_symbols;

// Operations whose answers from the parameter store are not available yet.
[[noreturn]] void unbuilt(char const* operation) {
  KINTERNAL_ERROR(std::string("CUT_ATOM_NEW_STYLE_IO::") + operation + " is not available");
}

}  // namespace

CUT_ATOM_NEW_STYLE_IO::~CUT_ATOM_NEW_STYLE_IO() = default;

CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::create_io_atom(MEM_SEGMENT*, IO_MODE_ENUM, DEV_FAMILY_ENUM) {
  KINTERNAL_ERROR(
      "create_io_atom on CUT_ATOM_NEW_STYLE_IO should not be used. You should use create_io_atom on the derived class");
}

bool CUT_ATOM_NEW_STYLE_IO::is_reserve_pin(CDB_ATOM_NODE const*) const { unbuilt("is_reserve_pin"); }
void CUT_ATOM_NEW_STYLE_IO::set_reserve_pin(CDB_ATOM_NODE*) { unbuilt("set_reserve_pin"); }
void CUT_ATOM_NEW_STYLE_IO::set_reserved_as(CDB_ATOM_NODE*, int) { unbuilt("set_reserved_as"); }
bool CUT_ATOM_NEW_STYLE_IO::is_reserved_as(CDB_ATOM_NODE const*, int) const { unbuilt("is_reserved_as"); }
DEV_CURRENT_STRENGTH_ENUM CUT_ATOM_NEW_STYLE_IO::get_current_strength_type(CDB_ATOM_NODE const*) const { unbuilt("get_current_strength_type"); }
void CUT_ATOM_NEW_STYLE_IO::set_current_strength_type(CDB_ATOM_NODE*, DEV_CURRENT_STRENGTH_ENUM) { unbuilt("set_current_strength_type"); }
DEV_CURRENT_STRENGTH_ENUM CUT_ATOM_NEW_STYLE_IO::translate_current_strength_type(DEV_IO_STANDARD_ENUM, DEV_CURRENT_STRENGTH_ENUM, DEV_PAD const*) const { unbuilt("translate_current_strength_type"); }
DEV_OCT_IMPEDANCE_MATCHING_ENUM CUT_ATOM_NEW_STYLE_IO::get_oct_type(CDB_ATOM_NODE const*) const { unbuilt("get_oct_type"); }
void CUT_ATOM_NEW_STYLE_IO::set_oct_type(CDB_ATOM_NODE*, DEV_OCT_IMPEDANCE_MATCHING_ENUM) { unbuilt("set_oct_type"); }
DEV_OCT_IMPEDANCE_MATCHING_ENUM CUT_ATOM_NEW_STYLE_IO::get_input_oct_type(CDB_ATOM_NODE const*) const { unbuilt("get_input_oct_type"); }
void CUT_ATOM_NEW_STYLE_IO::set_input_oct_type(CDB_ATOM_NODE*, DEV_OCT_IMPEDANCE_MATCHING_ENUM) { unbuilt("set_input_oct_type"); }
DEV_OCT_IMPEDANCE_MATCHING_ENUM CUT_ATOM_NEW_STYLE_IO::get_output_oct_type(CDB_ATOM_NODE const*) const { unbuilt("get_output_oct_type"); }
void CUT_ATOM_NEW_STYLE_IO::set_output_oct_type(CDB_ATOM_NODE*, DEV_OCT_IMPEDANCE_MATCHING_ENUM) { unbuilt("set_output_oct_type"); }
bool CUT_ATOM_NEW_STYLE_IO::get_bus_hold(CDB_ATOM_NODE const*) const { unbuilt("get_bus_hold"); }
void CUT_ATOM_NEW_STYLE_IO::set_bus_hold(CDB_ATOM_NODE*, bool) { unbuilt("set_bus_hold"); }
bool CUT_ATOM_NEW_STYLE_IO::get_weak_pull_up(CDB_ATOM_NODE const*) const { unbuilt("get_weak_pull_up"); }
void CUT_ATOM_NEW_STYLE_IO::set_weak_pull_up(CDB_ATOM_NODE*, bool) { unbuilt("set_weak_pull_up"); }
DEV_OUTPUT_DUTY_CYCLE_ENUM CUT_ATOM_NEW_STYLE_IO::get_output_duty_cycle(CDB_ATOM_NODE const*) const { unbuilt("get_output_duty_cycle"); }
void CUT_ATOM_NEW_STYLE_IO::set_output_duty_cycle(CDB_ATOM_NODE*, DEV_OUTPUT_DUTY_CYCLE_ENUM) { unbuilt("set_output_duty_cycle"); }
int CUT_ATOM_NEW_STYLE_IO::get_output_duty_cycle_delay(CDB_ATOM_NODE const*) const { unbuilt("get_output_duty_cycle_delay"); }
void CUT_ATOM_NEW_STYLE_IO::set_output_duty_cycle_delay(CDB_ATOM_NODE*, int) { unbuilt("set_output_duty_cycle_delay"); }
bool CUT_ATOM_NEW_STYLE_IO::get_user_output_duty_cycle(CDB_ATOM_NODE const*) const { unbuilt("get_user_output_duty_cycle"); }
void CUT_ATOM_NEW_STYLE_IO::set_user_output_duty_cycle(CDB_ATOM_NODE*, bool) { unbuilt("set_user_output_duty_cycle"); }
int CUT_ATOM_NEW_STYLE_IO::get_max_num_delay_chain(CDB_ATOM_NODE const*, DB_DELAY_CHAIN_TYPE) const { unbuilt("get_max_num_delay_chain"); }
DEV_VOLTAGE_ENUM CUT_ATOM_NEW_STYLE_IO::get_voltage_at_vref_pin(unsigned int, CDB_ATOM_NETLIST const*) const { unbuilt("get_voltage_at_vref_pin"); }
bool CUT_ATOM_NEW_STYLE_IO::has_output_register(CDB_ATOM_NODE const*) const { unbuilt("has_output_register"); }
bool CUT_ATOM_NEW_STYLE_IO::has_oe_register(CDB_ATOM_NODE const*) const { unbuilt("has_oe_register"); }
bool CUT_ATOM_NEW_STYLE_IO::has_input_register(CDB_ATOM_NODE const*) const { unbuilt("has_input_register"); }
bool CUT_ATOM_NEW_STYLE_IO::output_powers_up(CDB_ATOM_NODE const*) const { unbuilt("output_powers_up"); }
bool CUT_ATOM_NEW_STYLE_IO::oe_powers_up(CDB_ATOM_NODE const*) const { unbuilt("oe_powers_up"); }
bool CUT_ATOM_NEW_STYLE_IO::input_powers_up(CDB_ATOM_NODE const*) const { unbuilt("input_powers_up"); }
void CUT_ATOM_NEW_STYLE_IO::set_output_powers_up(CDB_ATOM_NODE*, bool) { unbuilt("set_output_powers_up"); }
void CUT_ATOM_NEW_STYLE_IO::set_oe_powers_up(CDB_ATOM_NODE*, bool) { unbuilt("set_oe_powers_up"); }
void CUT_ATOM_NEW_STYLE_IO::set_input_powers_up(CDB_ATOM_NODE*, bool) { unbuilt("set_input_powers_up"); }
bool CUT_ATOM_NEW_STYLE_IO::is_levelshifter_config(CDB_ATOM_NODE const*) const { unbuilt("is_levelshifter_config"); }
bool CUT_ATOM_NEW_STYLE_IO::is_hssi(CDB_ATOM_NODE*) const { unbuilt("is_hssi"); }
bool CUT_ATOM_NEW_STYLE_IO::is_hssi_pos(CDB_ATOM_NODE*) const { unbuilt("is_hssi_pos"); }
bool CUT_ATOM_NEW_STYLE_IO::is_hssi_neg(CDB_ATOM_NODE*) const { unbuilt("is_hssi_neg"); }
void CUT_ATOM_NEW_STYLE_IO::set_hssi_pos(CDB_ATOM_NODE*, bool) { unbuilt("set_hssi_pos"); }
void CUT_ATOM_NEW_STYLE_IO::set_hssi_neg(CDB_ATOM_NODE*, bool) { unbuilt("set_hssi_neg"); }
CDB_ATOM_NODE* CUT_ATOM_NEW_STYLE_IO::get_complement_io(CDB_ATOM_NODE*) const { unbuilt("get_complement_io"); }
void CUT_ATOM_NEW_STYLE_IO::set_complement_io(CDB_ATOM_NODE*, CDB_ATOM_NODE*) { unbuilt("set_complement_io"); }
int CUT_ATOM_NEW_STYLE_IO::get_input_port_width(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) { unbuilt("get_input_port_width"); }
bool CUT_ATOM_NEW_STYLE_IO::is_pll_compensated(CDB_ATOM_NODE const*) const { unbuilt("is_pll_compensated"); }
void CUT_ATOM_NEW_STYLE_IO::set_pll_compensated(CDB_ATOM_NODE*, bool) { unbuilt("set_pll_compensated"); }
bool CUT_ATOM_NEW_STYLE_IO::can_use_pad_to_core_delay_chain(CDB_ATOM_NODE const*) const { unbuilt("can_use_pad_to_core_delay_chain"); }
bool CUT_ATOM_NEW_STYLE_IO::is_db_delay_chain_used(CDB_ATOM_NODE*, DB_DELAY_CHAIN_TYPE) const { unbuilt("is_db_delay_chain_used"); }
bool CUT_ATOM_NEW_STYLE_IO::is_cga_delay_chain_used(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const { unbuilt("is_cga_delay_chain_used"); }
unsigned int CUT_ATOM_NEW_STYLE_IO::get_delay_chain_setting(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const { unbuilt("get_delay_chain_setting"); }
std::string CUT_ATOM_NEW_STYLE_IO::get_delay_chain_setting_string(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const { unbuilt("get_delay_chain_setting_string"); }
DEV_IO_STANDARD_ENUM CUT_ATOM_NEW_STYLE_IO::get_io_standard(CDB_ATOM_NODE const*) const { unbuilt("get_io_standard"); }
DEV_IO_STANDARD_ENUM CUT_ATOM_NEW_STYLE_IO::get_io_standard(char const*) { unbuilt("get_io_standard"); }
