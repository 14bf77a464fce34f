// RAM facts that no single parameter holds, and the user-facing parameters of a RAM.
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"
#include "brevant_fmt_sys.h"
#include "msg_helpers_sys.h"

namespace {

CGA_INTERFACE* store() { return cga_current_interface(); }

// A port's shape as the bit count reads it.
struct PORT_SIZE {
  unsigned address_width = 0, data_width = 0, first_address = 0, last_address = 0;
  // Data width times depth, the depth's shift taken modulo 32 as the 32-bit hardware
  // count does.
  unsigned bits() const { return data_width << (address_width & 31u); }
  unsigned addressed_bits() const { return data_width * (last_address - first_address + 1); }
  bool spans_addresses() const { return first_address != last_address; }
};

unsigned larger_signed(unsigned a, unsigned b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }

// Widths of A and B, then first addresses, then last addresses: the order in which a
// missing one raises its internal error.
void read_sizes(CDB_ATOM_NODE const* atom, PORT_SIZE* a, PORT_SIZE* b) {
  for (auto [port, size] : {std::pair{CDB_RAM_PORT_A, a}, std::pair{CDB_RAM_PORT_B, b}}) {
    size->address_width = CUT_RAM_UTIL::get_address_width(atom, port);
    size->data_width = CUT_RAM_UTIL::get_data_width(atom, port);
  }
  a->first_address = CUT_RAM_UTIL::get_first_address(atom, CDB_RAM_PORT_A);
  b->first_address = CUT_RAM_UTIL::get_first_address(atom, CDB_RAM_PORT_B);
  a->last_address = CUT_RAM_UTIL::get_last_address(atom, CDB_RAM_PORT_A);
  b->last_address = CUT_RAM_UTIL::get_last_address(atom, CDB_RAM_PORT_B);
}

// Both ports of a dual-port RAM see the same bits.
unsigned dual_port_bits(PORT_SIZE const& a, PORT_SIZE const& b) {
  unsigned const porta_rambits = a.bits();
  unsigned const portb_rambits = b.bits();
  if (a.spans_addresses() && b.spans_addresses()) {
    if (porta_rambits != portb_rambits) KINTERNAL_ERROR("porta_rambits == portb_rambits");
    return porta_rambits;
  }
  if (a.addressed_bits() != b.addressed_bits())
    KINTERNAL_ERROR(
        "porta_data_width * (porta_last_address - porta_first_address + 1) == portb_data_width * "
        "(portb_last_address - portb_first_address + 1)");
  return larger_signed(porta_rambits, portb_rambits);
}

}  // namespace

unsigned CUT_RAM_UTIL::get_num_rambits(CDB_ATOM_NODE const* atom) {
  PORT_SIZE a, b;
  read_sizes(atom, &a, &b);
  CUT_RAM_MODE const mode = get_ram_mode(atom, CDB_RAM_PORT_A);
  if (mode.test(CDB_RAM_ROM) || mode.test(CDB_RAM_SINGLE_PORT)) return larger_signed(a.bits(), b.bits());
  if (mode.test(CDB_RAM_DUAL_PORT)) {
    if (!ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_DUAL_PORT))
      KINTERNAL_ERROR("ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_DUAL_PORT)");
  } else if (mode.test(CDB_RAM_BIDIR_DUAL_PORT)) {
    if (!ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_BIDIR_DUAL_PORT))
      KINTERNAL_ERROR("ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_BIDIR_DUAL_PORT)");
  } else {
    return larger_signed(a.bits(), b.bits());
  }
  return dual_port_bits(a, b);
}

namespace {
bool current_family_keeps_widths() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device != nullptr && DEV_FAMILY_MANAGER::test_trait_of(device->get_basic_info()->get_family_enum(),
                                                                DEV_FAMILY_TRAIT_RAM_WIDTH_NOT_EMULATED);
}
}  // namespace

unsigned CUT_RAM_UTIL::get_emulated_ratio(CDB_ATOM_NODE const* atom) {
  unsigned const da = get_data_width(atom, CDB_RAM_PORT_A);
  unsigned const db = get_data_width(atom, CDB_RAM_PORT_B);
  unsigned const la = get_logical_width(atom, CDB_RAM_PORT_A);
  unsigned const lb = get_logical_width(atom, CDB_RAM_PORT_B);
  static CFG_READ_ONCE_SWITCH const skip("cut_skip_ram_emulated_ratio", false);
  CUT_RAM_MODE const mode = get_ram_mode(atom, CDB_RAM_PORT_A);
  if (skip.is_on() || mode.test(CDB_RAM_ROM) || mode.test(CDB_RAM_SINGLE_PORT) || da == 0 || db == 0 || la == 0 ||
      lb == 0 || current_family_keeps_widths())
    return 1;
  if (da < db) return (lb / la) / (db / da);
  if (db < da) return (la / lb) / (da / db);
  return 1;
}

namespace {

bool is_tied_gnd(CDB_ATOM_ITERM const* term) { return term != nullptr && term->is_logical_gnd(); }

// Whether the port can write: its write enable is driven, and its core clock enable
// (when it has one) does not hold its registers off.
bool port_can_write(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  CDB_ATOM_ITERM const* write_enable =
      atom->get_input_term_by_type(port == CDB_RAM_PORT_A ? DB_IPORT_90 : DB_IPORT_102);
  if (!cdb_is_connected(write_enable) || write_enable->is_logical_gnd()) return false;
  DB_INPUT_PORT_TYPE const core_enable = CUT_RAM_UTIL::get_physical_port_core_clock_enable(atom, port);
  if (core_enable == dsym_get_max_enum<DB_INPUT_PORT_TYPE>()) return true;
  CDB_ATOM_ITERM const* enable = atom->get_input_term_by_type(core_enable);
  return !(cdb_is_connected(enable) && is_tied_gnd(enable) &&
           !CUT_RAM_UTIL::ram_mode_is(atom, port, CDB_RAM_INPUT_CE_BYPASS));
}

}  // namespace

bool CUT_RAM_UTIL::is_intrinsic_rom(CDB_ATOM_NODE const* atom) {
  CUT_RAM_MODE const mode = get_ram_mode(atom, CDB_RAM_PORT_A);
  if (mode.test(CDB_RAM_ROM)) return true;
  if (mode.test(CDB_RAM_DUAL_PORT) || mode.test(CDB_RAM_SINGLE_PORT)) return !port_can_write(atom, CDB_RAM_PORT_A);
  if (mode.test(CDB_RAM_BIDIR_DUAL_PORT))
    return !port_can_write(atom, CDB_RAM_PORT_A) && !port_can_write(atom, CDB_RAM_PORT_B);
  return false;
}

namespace {

constexpr int FK_RAM_KIND = 10;
constexpr int FK_ROM_KIND = 11;
constexpr unsigned MAX_LUTRAM_ADDRESS_WIDTH = 6;  // a depth of 64

// Written through its clock: a clock that is a signal, with an enable not held at GND.
bool written_through_clock(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_ITERM const* clock = atom->get_input_term_by_type(DB_CLOCK0);
  if (!cdb_is_connected(clock) || clock->is_vcc_or_gnd()) return false;
  return !is_tied_gnd(atom->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE0));
}

int first_matching_record(DEV_FK_INFO const* fk_info, int kind, char const* prefix, unsigned depth, unsigned width) {
  std::vector<int> ids;
  std::string name = BREVANT::fmt_sprintf("%s_D%d_W%d", prefix, depth, width);
  if (!fk_info->get_matching_records(kind, DEV_FK_INFO::FIELD_NAME, name, ids, false))
    fk_info->get_matching_records(kind, DEV_FK_INFO::FIELD_NAME, name + "_FLIP_Y", ids, false);
  return ids.empty() ? -1 : ids.front();
}

}  // namespace

int CUT_RAM_UTIL::get_fk_id_from_atom_properties(DEV_FK_INFO const* fk_info, CDB_ATOM_NODE const* atom,
                                                 bool writable) {
  if (atom == nullptr) KINTERNAL_ERROR("atom != 0");
  if (fk_info == nullptr) KINTERNAL_ERROR("fk_info != 0");
  if (!atom->is_lutram()) KINTERNAL_ERROR("get_fk_id_from_atom_properties() called for non LUTRAM atom");
  unsigned addr_width = 0;
  unsigned data_width = 0;
  store()->get_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, &addr_width);
  store()->get_uint_data(atom, CGA_UINT_DATA_WIDTH, &data_width);
  if (addr_width < 1) KINTERNAL_ERROR("addr_width >= 1");
  if (addr_width > MAX_LUTRAM_ADDRESS_WIDTH) KINTERNAL_ERROR("ram_depth <= 64");
  unsigned const ram_depth = 1u << addr_width;
  if (data_width < 1) KINTERNAL_ERROR("data_width >= 1");
  if (data_width > 20) KINTERNAL_ERROR("data_width <= 20");
  if (data_width > 10 && ram_depth == 64) KINTERNAL_ERROR("data_width <= 10");
  bool const ram = written_through_clock(atom) || writable;
  return first_matching_record(fk_info, ram ? FK_RAM_KIND : FK_ROM_KIND, ram ? "HRAM" : "HROM",
                               ram_depth > 16 ? ram_depth : 16, data_width);
}

std::string CUT_RAM_UTIL::get_mif_filename(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  bool const per_port_file = atom->get_device_element().number == DEV_ELEMENT_PER_PORT_EAB &&
                             type != CDB_ATOM_WYVREL_RAM_ENUM && type != CDB_ATOM_DUSKAVEL_RAM_ENUM;
  std::string name;
  if (!store()->get_string_data(atom, per_port_file ? CGA_STRING_INIT_FILE_2 : CGA_STRING_INIT_FILE, &name))
    name.clear();
  return name;
}

namespace {

// Low-power maximum frequencies by speed grade and operation.
struct LP_FMAX_ROW {
  int speed;
  enum { ANY, RK, OTHER } device;
  unsigned ecc_and_82, feed_through_or_82, plain, bidirectional;
};
constexpr LP_FMAX_ROW LP_FMAX[] = {
    {1, LP_FMAX_ROW::ANY, 500, 850, 680, 500},    {6, LP_FMAX_ROW::ANY, 400, 664, 540, 400},
    {12, LP_FMAX_ROW::ANY, 357, 567, 476, 357},   {16, LP_FMAX_ROW::RK, 355, 595, 475, 445},
    {16, LP_FMAX_ROW::OTHER, 265, 510, 410, 290}, {21, LP_FMAX_ROW::RK, 280, 470, 375, 335},
    {26, LP_FMAX_ROW::RK, 240, 400, 320, 280},
};
constexpr int SPEED_WITHOUT_UNOC_FMAX = 6;

LP_FMAX_ROW const& lp_fmax_row(int speed) {
  for (LP_FMAX_ROW const& row : LP_FMAX) {
    if (row.speed != speed) continue;
    if (row.device == LP_FMAX_ROW::ANY || (row.device == LP_FMAX_ROW::RK) == CUT_RAM_UTIL::is_rk_device()) return row;
  }
  KINTERNAL_ERROR("Cut ram util fail to configure device speed for low power.");
}

}  // namespace

unsigned CUT_RAM_UTIL::get_lp_fmax(CDB_ATOM_NODE* atom) {
  DEV_DEVICE const* current_device = DMGR_UTILITY::get_current_device();
  KASSERT(current_device != NULL);
  DEV_BASIC_INFO const* basic_info = current_device->get_basic_info();
  KASSERT(basic_info != NULL);
  int const speed = DEV_PART_MANAGER::get_speed_of(basic_info->get_part_enum());
  CUT_RAM_MODE const mode = get_ram_mode(atom, CDB_RAM_PORT_A);
  bool const use_ecc = mode.test(CDB_RAM_USE_ECC);
  bool const dual = mode.test(CDB_RAM_DUAL_PORT) || mode.test(CDB_RAM_ROM);
  if (!dual && !mode.test(CDB_RAM_BIDIR_DUAL_PORT) && !mode.test(CDB_RAM_QUAD_PORT))
    KINTERNAL_ERROR("Invalid Operation Mode");
  LP_FMAX_ROW const& row = lp_fmax_row(speed);
  if (!dual) return row.bidirectional;
  if (speed == SPEED_WITHOUT_UNOC_FMAX && get_enable_unoc(atom) == 0) return 0;
  bool const ecc_pipeline = get_ecc_pipeline_stage_enabled(atom) != 0;
  bool const feed_through = get_mixed_port_feed_through_mode(atom) != 0;
  if (ecc_pipeline && use_ecc) return row.ecc_and_82;
  return feed_through || use_ecc ? row.feed_through_or_82 : row.plain;
}

namespace {
struct OBSERVABLE_REGISTER {
  DB_INPUT_PORT_TYPE input;
  char const* name;
  DB_OUTPUT_PORT_TYPE output;
};
constexpr OBSERVABLE_REGISTER OBSERVABLE_REGISTERS[] = {
    {DB_IPORT_83, "porta_datain_reg", DB_OPORT_121},
    {DB_IPORT_90, "porta_we_reg", DB_OPORT_117},
    {DB_IPORT_91, "porta_re_reg", DB_OPORT_118},
    {DB_IPORT_95, "portb_datain_reg", DB_OPORT_122},
    {DB_IPORT_102, "portb_we_reg", DB_OPORT_119},
    {DB_IPORT_103, "portb_re_reg", DB_OPORT_120},
    {DB_IPORT_PORT_A_ADDRESS, "porta_address_reg", DB_OPORT_123},
    {DB_IPORT_PORT_B_ADDRESS, "portb_address_reg", DB_OPORT_124},
    {DB_IPORT_173, "porta_bytena_reg", DB_OPORT_125},
    {DB_IPORT_174, "portb_bytena_reg", DB_OPORT_126},
};
}  // namespace

DB_OUTPUT_PORT_TYPE CUT_RAM_UTIL::get_observable_port_type(DB_INPUT_PORT_TYPE port, std::string& register_name) {
  for (OBSERVABLE_REGISTER const& reg : OBSERVABLE_REGISTERS) {
    if (reg.input != port) continue;
    register_name = reg.name;
    return reg.output;
  }
  KINTERNAL_ERROR("Unknown input port for RAM when calling get_observable_port_type()");
}

std::uint32_t CUT_RAM_UTIL::get_ram_uid_location(DEV_DEVICE const* device, CDB_ATOM_NODE const* atom) {
  return device->get_die_info()->get_related_location(atom->get_location_index(), DEV_RELATED_LOCATION_RAM_UID);
}

void CUT_RAM_UTIL::set_user_parameters(CDB_ATOM_DYNAMIC& atom, HDB_INSTANCE_NAME* logical_name,
                                       std::string const& file_name, CUT_RAM_MODE const& port_a_flags,
                                       CUT_RAM_MODE const& port_b_flags) {
  bool res = store()->set_hdbid_data(&atom, CGA_HDBID_LOGICAL_NAME_ID, HDB_NAME_MGR::get_iname_id(logical_name));
  KASSERT(res);
  res = store()->set_string_data(&atom, CGA_STRING_INIT_FILE, file_name);
  KASSERT(res);
  set_mixed_port_feed_through_mode(&atom, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
  set_ram_mode(&atom, CDB_RAM_PORT_A, port_a_flags);
  set_ram_mode(&atom, CDB_RAM_PORT_B, port_b_flags);
}
