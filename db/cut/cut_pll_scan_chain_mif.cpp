// The scan-chain memory-initialisation file of a PLL: its initial state built from the
// real internal parameters, and the file written from it.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "mio/mio_file.h"
#include "msg_helpers_sys.h"
#include "msg/msg_internal_error.h"


namespace {

using TEXTS = std::vector<std::string>;

char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  char const* text = ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
  return text ? text : "";
}

std::string formatted(char const* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The position of the value in the list (its length when absent), as a field as wide as
// the list needs.
unsigned add_loop_setting_field(TEXTS* bits, TEXTS* comments, char const* name, std::vector<int> const& list,
                                int value, std::string const& suffix) {
  unsigned position = 0;
  while (position < list.size() && list[position] != value) ++position;
  unsigned const width = static_cast<unsigned>(pllc_ceil_log2(static_cast<int>(list.size())));
  return cut_add_mif_param_bits(bits, comments, name, position, width, nullptr, suffix.c_str());
}

// Loop settings and phase fields that an enhanced layout puts before the counters.
unsigned add_enhanced_fields(TEXTS* bits, TEXTS* comments, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                             PLLC_PLL_BASIC_INFO const& d, PLLC_PLL_RECONFIG_INFO const& layout) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::SCALARS const& s = record->scalars();
  unsigned total = add_loop_setting_field(bits, comments, CUT_PLL_RECONFIG_PARAM_CHARGE_PUMP_CURRENT_NAME,
                                          d.charge_pump_current_bit_values, s.charge_pump_current,
                                          formatted(" (%d uA)", s.charge_pump_current));
  total += add_loop_setting_field(bits, comments, CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_R_NAME,
                                  d.loop_filter_resistor_bit_values, s.loop_filter_r,
                                  " (" + cut_get_scaled_str(s.loop_filter_r, 1000) + " KOhm)");
  total += add_loop_setting_field(bits, comments, CUT_PLL_RECONFIG_PARAM_LOOP_FILTER_C_NAME,
                                  d.loop_filter_capacitor_bit_values, s.loop_filter_c,
                                  formatted(" (%d pF)", s.loop_filter_c));
  total += cut_add_mif_param_bits_phase(bits, comments, counter_text(CDB_PLL_COUNTER_TYPE_M));
  for (auto c = layout.counter_order.rbegin(); c != layout.counter_order.rend(); ++c)
    if (*c != CDB_PLL_COUNTER_TYPE_M && *c != CDB_PLL_COUNTER_TYPE_N)
      total += cut_add_mif_param_bits_phase(bits, comments, counter_text(*c));
  return total;
}

unsigned add_counter_fields(TEXTS* bits, TEXTS* comments, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                            CUT_PLL_CONFIG const* config, CDB_PLL_COUNTER_TYPE_ENUM c) {
  char const* name = counter_text(c);
  if (config->is_counter_high_low(c)) {
    unsigned const w = static_cast<unsigned>(config->get_counter_high_low_number_of_bits(c));
    int const mode = CUT_PLL_UTIL::get_counter_mode(record, c);
    unsigned const high = mode == 0 ? 0 : static_cast<unsigned>(CUT_PLL_UTIL::get_counter_high(record, c));
    unsigned const low = mode == 0 ? 0 : static_cast<unsigned>(CUT_PLL_UTIL::get_counter_low(record, c));
    unsigned total = cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_HIGH_COUNT_NAME, high, w, name, nullptr);
    total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_BYPASS_NAME, mode == 0, 1, name, nullptr);
    total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_LOW_COUNT_NAME, low, w, name, nullptr);
    total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_ODD_DIVISION_NAME, mode == 1, 1, name, nullptr);
    return total;
  }
  unsigned const w = static_cast<unsigned>(config->get_counter_number_of_bits(c));
  int const t = CUT_PLL_UTIL::get_counter_total_count(record, c);
  unsigned total = cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_NOMINAL_COUNT_NAME,
                                          t == 1 ? 0 : static_cast<unsigned>(t), w, name, nullptr);
  total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_BYPASS_NAME, t == 1, 1, name, nullptr);
  if (config->description().ss_counter_max > 0) {
    int const s = CUT_PLL_UTIL::get_counter_spread_count(record, c);
    total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_SPREAD_COUNT_NAME,
                                    s > 1 ? static_cast<unsigned>(s) : 0, w, name, nullptr);
    total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_SPREAD_BYPASS_NAME, s <= 1, 1, name, nullptr);
  }
  return total;
}

// The very short name of the term's instance name; "" without one.
std::string very_short_name(CDB_ATOM_OTERM const* oterm) {
  HDB_INSTANCE_NAME const* iname = oterm->get_instance_name();
  return iname ? std::string(iname->get_short_name_view()) : std::string();
}

std::string local_time_text() {
  std::time_t const now = std::time(nullptr);
  std::string text = std::asctime(std::localtime(&now));
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

TEXTS header_lines(std::string const& pll, std::string const& type_name, unsigned total, std::string const& file) {
  return {"-- MIF file representing initial state of PLL Scan Chain",
          "--    PLL Name: " + pll,
          "--    PLL Scan Chain: " + type_name + " PLL (" + std::to_string(total) + " bits)",
          "--    File Name: " + file,
          "--    Generated: " + local_time_text(),
          ""};
}

bool is_identical(MIO_FILE const& existing, MIO_FILE const& file) {
  return existing.get_word_size() == file.get_word_size() &&
         existing.get_number_of_words() == file.get_number_of_words() &&
         existing.get_data_words() == file.get_data_words();
}

}  // namespace

unsigned cut_add_mif_param_bits(TEXTS* bits, TEXTS* comments, char const* name, unsigned value, unsigned width,
                                char const* counter_name, char const* suffix) {
  if (bits == nullptr) KINTERNAL_ERROR("scan_chain_bits != 0");
  if (comments == nullptr) KINTERNAL_ERROR("scan_chain_bit_comments != 0");
  if (name == nullptr) KINTERNAL_ERROR("param_name != 0");
  char field[256];
  std::snprintf(field, sizeof field, "%s = %u (%u bits)", name, value, width);
  std::string comment = "-- ";
  if (counter_name != nullptr) comment += std::string("Counter ") + counter_name + ": ";
  comment += field;
  if (suffix != nullptr) comment += suffix;
  for (unsigned i = 0; i < width; ++i) {
    bits->push_back(i < 32 && ((value >> i) & 1u) ? "1" : "0");
    comments->push_back(i == 0 ? comment : std::string());
  }
  return width;
}

unsigned cut_add_mif_param_bits_phase(TEXTS* bits, TEXTS* comments, char const* counter_name) {
  if (bits == nullptr) KINTERNAL_ERROR("scan_chain_bits != 0");
  if (comments == nullptr) KINTERNAL_ERROR("scan_chain_bit_comments != 0");
  if (counter_name == nullptr) KINTERNAL_ERROR("counter_name != 0");
  return cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_PHASE_NAME, 0, 2, counter_name, nullptr);
}

std::string cut_get_scan_chain_mif_file_name(std::string const& output_name) {
  std::string safe = output_name;
  bool only_dots = true;
  for (char& ch : safe) {
    bool const allowed = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                         ch == '_' || ch == '.' || ch == '-';
    if (!allowed) ch = '_';
    if (ch != '.') only_dots = false;
  }
  if (only_dots && !safe.empty()) safe = "_";
  return "pll_" + safe + ".mif";
}

std::string CUT_PLL_COMPUTATION_UTIL_IMPL::get_scan_chain_mif_file_counter_name(CDB_PLL_COUNTER_TYPE_ENUM c) const {
  if (c == CDB_PLL_COUNTER_TYPE_M || c == CDB_PLL_COUNTER_TYPE_N) return std::string(counter_text(c)) + " Counter";
  return "clk" + std::to_string(static_cast<int>(c) - CDB_PLL_COUNTER_TYPE_C0) + " Counter";
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::build_scan_chain_image(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                           CUT_PLL_CONFIG const* config, TEXTS* bits,
                                                           TEXTS* comments) const {
  PLLC_PLL_BASIC_INFO const& d = config->description();
  if (d.reconfig_infos.empty()) KINTERNAL_ERROR("reconfig_info != 0");
  PLLC_PLL_RECONFIG_INFO const& layout = d.reconfig_infos.front();
  if (layout.type == PLL_RECONFIG_TYPE_ENHANCED) add_enhanced_fields(bits, comments, record, d, layout);
  for (CDB_PLL_COUNTER_TYPE_ENUM c : layout.counter_order) add_counter_fields(bits, comments, record, config, c);
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::generate_scan_chain_mif_file(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = *CUT_PLL_UTIL::get_real_internal_parameters(atom);
  TEXTS bits, comments;
  build_scan_chain_image(&record, config, &bits, &comments);
  unsigned const total = static_cast<unsigned>(bits.size());

  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  if (oterm == nullptr) KINTERNAL_ERROR("preferred_oterm != 0");
  std::string const name = cut_get_scan_chain_mif_file_name(very_short_name(oterm));
  CUT_PLL_UTIL::set_scan_chain_mif_file(atom, &name);
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (iname == nullptr) KINTERNAL_ERROR("iname != 0");
  std::string const pll = iname->get_short_hpath();
  msg_vdebug_impl(2, "Generating MIF file \"%s\" for PLL_%d (%s)", name.c_str(), static_cast<int>(atom->get_id()),
                  pll.c_str());

  MIO_FILE file(true);
  file.set_file_type(MIO_FILE_TYPE_MIF);
  file.set_file_name(name);
  file.set_word_size(1);
  file.set_memory_radix(MIO_RADIX_BIN);
  file.set_address_radix(MIO_RADIX_BIN);
  file.set_memory_initialize_value("0");
  file.set_number_of_words(static_cast<int>(total));
  file.set_comments(header_lines(pll, get_pll_type_name(atom, CDB_PLL_TYPE_INVALID), total, name), 0);
  file.set_data_words(bits);
  file.set_data_comments(comments);

  MIO_FILE existing(true);
  existing.set_file_type(MIO_FILE_TYPE_MIF);
  existing.set_file_name(name);
  if (!existing.can_proceed_with_read()) KINTERNAL_ERROR("existing_mif_file.can_proceed_with_read()");
  bool const found = existing.read_file(0, 0);
  if (!file.can_proceed_with_write()) KINTERNAL_ERROR("mif_file.can_proceed_with_write()");
  if (found && is_identical(existing, file)) {
    msg_vdebug_impl(2, "  -> existing MIF file was identical: skipped generation");
    return false;
  }
  if (!file.write_file()) {
    msg_vdebug_impl(2, "%s", found ? "Warning: failed over-writing MIF file!" : "Warning: failed generating new MIF file!");
    return false;
  }
  std::string const atom_name = cut_get_pll_atom_name(atom);
  if (found)
    m_msgr.add(MSG_CUT::W::CUT_PLL_OVERWROTE_SCAN_MIF_FILE(name, atom_name), atom);
  else
    m_msgr.add(MSG_CUT::I::CUT_PLL_GENERATED_SCAN_MIF_FILE(name, atom_name), atom);
  return true;
}
