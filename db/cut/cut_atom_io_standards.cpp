// I/O standards of pins and buffers: the "IO_STANDARD" symbol tables, the standard a
// pin holds in the parameter store, the device's default descriptors and the
// classifications by a pad's descriptor.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "msg/msg_internal_error.h"

namespace {

using SYMBOL = CUT_ATOM_IO::ENUM_VALUE_SYMBOL;

// "IO_STANDARD_IOSTD_OFF" stands for no standard; the buffer usage of level-shifter data.
constexpr char const* NO_STANDARD_SYMBOL = "IO_STANDARD_IOSTD_OFF";
constexpr int LEVEL_SHIFTER_DATA_USAGE = 4;
// A descriptor's VREF kind that means no VREF.
constexpr int NO_VREF = 1;
// Serdes factors 0 to 7 of family-29 LVDS atoms stand for data widths 3 to 10.
constexpr int MAX_SERDES_FACTOR = 7;
constexpr unsigned SERDES_FACTOR_WIDTH_OFFSET = 3;

// One column of the symbol table, both ways.
class IO_STD_SYMBOL_TABLE {
 public:
  template <class COLUMN>
  explicit IO_STD_SYMBOL_TABLE(COLUMN column) : m_off(NO_STANDARD_SYMBOL) {
    m_symbols.fill(m_off);
#define CUT_IO_STD_SYMBOL(standard, newer, older) add(standard, column(newer, older));
#include "cut_io_standard_symbols.def"
  }

  SYMBOL symbol(DEV_IO_STANDARD_ENUM standard) const {
    return standard >= 0 && standard < DEV_IO_STANDARD_MAX ? m_symbols[standard] : m_off;
  }
  DEV_IO_STANDARD_ENUM standard(SYMBOL symbol) const {
    if (symbol == m_off) return DEV_IO_STANDARD_NONE;
    auto const found = m_standards.find(symbol.get_symbol());
    return found == m_standards.end() ? DEV_IO_STANDARD_INVALID : found->second;
  }

 private:
  void add(int standard, std::string_view text) {
    if (text.empty()) return;
    SYMBOL const symbol(text.data());
    m_symbols[standard] = symbol;
    m_standards.emplace(symbol.get_symbol(), static_cast<DEV_IO_STANDARD_ENUM>(standard));  // the first row wins
  }

  SYMBOL m_off;
  std::array<SYMBOL, DEV_IO_STANDARD_MAX> m_symbols;
  std::unordered_map<KSYM, DEV_IO_STANDARD_ENUM> m_standards;
};

IO_STD_SYMBOL_TABLE const& newer_table() {
  static IO_STD_SYMBOL_TABLE const table([](std::string_view newer, std::string_view) { return newer; });
  return table;
}

IO_STD_SYMBOL_TABLE const& older_table() {
  static IO_STD_SYMBOL_TABLE const table([](std::string_view, std::string_view older) { return older; });
  return table;
}

// Family 44 buffers name standards by the older table.
bool current_family_uses_older_table() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device && device->get_basic_info()->get_family_enum() == DEV_FAMILY_FREYAMO;
}

KSYM io_standard_param() {
  static KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE> const param("IO_STANDARD");
  return param.get_symbol();
}

void check_pin(CDB_ATOM_NODE const* io) {
  if (!(io != NULL && io->is_pin())) KINTERNAL_ERROR("io != NULL && io->is_pin()");
}

// The pin's pad's descriptor of the pin's standard.
DEV_IO_STANDARD_DESC const* descriptor_of_pin(CDB_ATOM_NODE const* io) {
  check_pin(io);
  DEV_PAD const* pad = CUT_ATOM_IO::get_pad_from_io_node(io);
  DEV_IO_STANDARD_DESC const* std_desc = pad->get_io_standard_desc_by_enum(CUT_ATOM_IO::get_atom_io_std_using_cga(io));
  if (!(std_desc != NULL)) KINTERNAL_ERROR("std_desc != NULL");
  return std_desc;
}

bool desc_bool(DEV_IO_STANDARD_DESC const* desc, int item) {
  return desc->is_valid_bool_enum(item) && desc->get_bool_data(item);
}

// The buffer usage of a buffer, when the store has one.
std::optional<int> buffer_usage(CDB_ATOM_NODE const* buffer) {
  int value = 0;
  if (!buffer || !cga_current_interface()->get_enum_data(buffer, CGA_ENUM_BUFFER_USAGE, &value)) return std::nullopt;
  return value;
}

}  // namespace

SYMBOL CUT_ATOM_IO::io_std_enum_to_symbol(DEV_IO_STANDARD_ENUM standard) { return newer_table().symbol(standard); }

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::io_std_symbol_to_enum(SYMBOL symbol) { return newer_table().standard(symbol); }

SYMBOL CUT_ATOM_IO::io_std_enum_to_symbol_fym(DEV_IO_STANDARD_ENUM standard) { return older_table().symbol(standard); }

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::io_std_symbol_to_enum_fym(SYMBOL symbol) { return older_table().standard(symbol); }

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::get_io_standard_from_buffer(CDB_ATOM_NODE const* buffer) {
  if (!buffer) KINTERNAL_ERROR("buffer");
  CDB_ATOM_DYNAMIC const* dynamic = buffer->as_dynamic();
  SYMBOL const symbol(dynamic ? dynamic->get_enum_parameter_value(io_standard_param()) : KSYM{});
  return current_family_uses_older_table() ? io_std_symbol_to_enum_fym(symbol) : io_std_symbol_to_enum(symbol);
}

void CUT_ATOM_IO::set_io_standard_on_buffer(CDB_ATOM_NODE* buffer, DEV_IO_STANDARD_ENUM standard) {
  if (!buffer) return;
  SYMBOL const symbol =
      current_family_uses_older_table() ? io_std_enum_to_symbol_fym(standard) : io_std_enum_to_symbol(standard);
  if (CDB_ATOM_DYNAMIC* dynamic = buffer->as_dynamic())
    dynamic->set_enum_parameter_value(io_standard_param(), symbol.get_symbol());
}

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::get_atom_io_std_using_cga(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_pin()) KINTERNAL_ERROR("atom->is_pin()");
  int standard = DEV_IO_STANDARD_INVALID;
  return cga_current_interface()->get_enum_data(atom, CGA_ENUM_IO_STANDARD, &standard)
             ? static_cast<DEV_IO_STANDARD_ENUM>(standard)
             : DEV_IO_STANDARD_INVALID;
}

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::get_io_standard(CDB_ATOM_NODE const* atom) const {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_pin()) KINTERNAL_ERROR("atom->is_pin()");
  int standard = DEV_IO_STANDARD_INVALID;
  if (!cga_current_interface()->get_enum_data(atom, CGA_ENUM_IO_STANDARD, &standard)) {
    KINTERNAL_ERROR("Cannot retrieve I/O standard");
  }
  return static_cast<DEV_IO_STANDARD_ENUM>(standard);
}

DEV_IO_STANDARD_ENUM CUT_ATOM_IO::get_io_standard(char const* str) {
  if (!(str != NULL)) KINTERNAL_ERROR("str != NULL");
  return dstr_exists_dev_io_standard_enum_by_string(str) ? dstr_get_dev_io_standard_enum_by_string(str)
                                                         : DEV_IO_STANDARD_INVALID;
}

void CUT_ATOM_IO::find_default_io_std_descriptor(DEV_IO_STANDARD_DESC const** table, DEV_PAD_INFO const* pads) {
  if (!pads) {
    DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
    if (!(device != 0)) KINTERNAL_ERROR("device != 0");
    pads = device->get_pad_info();
  }
  for (DEV_IO_STANDARD_DESC const* desc : pads->get_io_standard_descs()) {
    if (!desc) continue;
    DEV_IO_STANDARD_ENUM const std_enum = desc->get_io_standard_enum();
    if (!(std_enum != DEV_IO_STANDARD_NONE && std_enum < DEV_IO_STANDARD_MAX)) {
      KINTERNAL_ERROR("std_enum != DEV_IO_STANDARD_NONE && std_enum < DEV_IO_STANDARD_MAX");
    }
    if (desc_bool(desc, DEV_IO_STANDARD_DESC_BOOL_IS_DEFAULT)) table[std_enum] = desc;
  }
}

bool CUT_ATOM_IO::is_hssi_only_io_standard(DEV_IO_STANDARD_ENUM standard) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PAD_INFO const* pad_info = device ? device->get_pad_info() : nullptr;
  if (!(NULL != pad_info)) KINTERNAL_ERROR("NULL != pad_info");
  DEV_IO_STANDARD_DESC const* desc = pad_info->get_default_desc_for_io_standard(standard);
  return desc && desc_bool(desc, DEV_IO_STANDARD_DESC_BOOL_IS_HSSI_ONLY);
}

bool CUT_ATOM_IO::is_differental_pin(CDB_ATOM_NODE const* io) {
  return desc_bool(descriptor_of_pin(io), DEV_IO_STANDARD_DESC_BOOL_IS_DIFFERENTIAL);
}

bool CUT_ATOM_IO::is_vrefed_pin(CDB_ATOM_NODE const* io) {
  DEV_IO_STANDARD_DESC const* desc = descriptor_of_pin(io);
  return desc->is_valid_int_enum(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE) &&
         desc->get_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE) != NO_VREF;
}

bool CUT_ATOM_IO::is_single_ended_pin(CDB_ATOM_NODE const* io) {
  check_pin(io);
  return !is_differental_pin(io) && !is_vrefed_pin(io);
}

bool CUT_ATOM_IO::is_levelshifter_data(CDB_ATOM_NODE const* atom) {
  if (!atom || !(atom->is_io_pad() || atom->is_io_ibuf() || atom->is_io_obuf())) {
    KINTERNAL_ERROR("is_levelshifter_data() must be called on PAD/IBUF/OBUF atom");
  }
  CDB_ATOM_NODE const* ibuf = atom->is_io_ibuf() ? atom : atom->is_io_pad() ? get_input_buffer(atom) : nullptr;
  if (std::optional<int> const usage = buffer_usage(ibuf)) return *usage == LEVEL_SHIFTER_DATA_USAGE;
  CDB_ATOM_NODE const* obuf = atom->is_io_obuf() ? atom : atom->is_io_pad() ? get_output_buffer(atom) : nullptr;
  return buffer_usage(obuf) == LEVEL_SHIFTER_DATA_USAGE;
}

unsigned int CUT_ATOM_IO::get_lvds_data_width(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family) {
  if (family == DEV_FAMILY_KESTRAMO) {
    int factor = 0;
    cga_current_interface()->get_enum_data(atom, CGA_ENUM_SERDES_FACTOR, &factor);
    return factor >= 0 && factor <= MAX_SERDES_FACTOR ? static_cast<unsigned>(factor) + SERDES_FACTOR_WIDTH_OFFSET : 0;
  }
  unsigned data_width = 0;
  if (!cga_current_interface()->get_uint_data(atom, CGA_UINT_DATA_WIDTH, &data_width))
    KINTERNAL_ERROR("cga_current_interface()->get_uint_data(atom, CGA_UINT_DATA_WIDTH, &data_width)");
  return data_width;
}

std::string CUT_ATOM_IO::get_lvds_data_width_as_str(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family) {
  return std::to_string(get_lvds_data_width(atom, family));
}

CDB_IO_REGISTER_MODE_ENUM CUT_ATOM_IO::get_register_mode(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM) {
  return CDB_IO_REGISTER_MODE_NONE;
}

CDB_IO_RESET_MODE_ENUM CUT_ATOM_IO::get_reset_mode(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM parameter) {
  int mode = CDB_IO_RESET_MODE_NONE;
  return cga_current_interface()->get_enum_data(atom, parameter, &mode) ? static_cast<CDB_IO_RESET_MODE_ENUM>(mode)
                                                                        : CDB_IO_RESET_MODE_NONE;
}
