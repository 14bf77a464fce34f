// The scan-chain memory-initialisation file of a PLL: its initial state built from the
// real internal parameters, and the file written from it.
#include <cstdio>
#include <ctime>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "cut_pll_view_mapper.h"
#include "fio/fio_path.h"
#include "gen/gen_log.h"
#include "hdb/hdb_instance_name.h"
#include "ktl/ktl_enum_translator.h"
#include "logdb/logdb_database.h"
#include "mio/mio_file.h"
#include "pllc/pllc_pll.h"
#include "msg_helpers_sys.h"
#include "u2b2/cdb_reconfig_info.h"
#include "msg/msg_internal_error.h"


namespace {

using TEXTS = std::vector<std::string>;

// Writes the scan-chain file of a PLL from the atom's real internal parameters, and checks a
// user's file against what the atom implies. For writing, build_scan_chain_image turns the fields
// into one-bit strings with a parallel list of comments, and generate_scan_chain_mif_file saves
// them unless the same data is already on disk. The compile flow and the comparison work from a
// PLLC_PLL view of the atom instead. SCAN_CHAIN_COMPARISON walks both bit lists in step, in the
// field order of the layout, and gathers the differences under one message.
char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  char const* text = ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
  return text ? text : "";
}

// The format must take exactly one int. Text beyond 63 characters is cut off, since the size given
// to snprintf includes the closing zero.
std::string formatted(char const* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The position of the value in the list (its length when absent), as a field as wide as
// the list needs.
unsigned add_loop_setting_field(TEXTS* bits, TEXTS* comments, char const* name, std::vector<int> const& list,
                                int value, std::string const& suffix) {
  // The search stops at the first match, so a value listed twice gets the lower position. With
  // {10, 20, 40} and the value 40 the field holds 2.
  unsigned position = 0;
  while (position < list.size() && list[position] != value) ++position;
  unsigned const width = static_cast<unsigned>(pllc_ceil_log2(static_cast<int>(list.size())));
  return cut_add_mif_param_bits(bits, comments, name, position, width, nullptr, suffix.c_str());
}

// Loop settings and phase fields that an enhanced layout puts before the counters.
unsigned add_enhanced_fields(TEXTS* bits, TEXTS* comments, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                             PLLC_PLL_BASIC_INFO const& d, PLLC_PLL_RECONFIG_INFO const& layout) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS::SCALARS const& s = record->scalars();
  // The order of these calls is the order of the bits in the chain. The current goes in twice:
  // once to be looked up in the list, once as readable text for the comment.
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
  // The phase fields of the output counters run in the reverse of counter_order, after M's, and N
  // has none. For the order M, N, C0, C1 the phase fields are M, C1, C0. The comparison walks its
  // parameter 6 in the same reverse order.
  for (auto c = layout.counter_order.rbegin(); c != layout.counter_order.rend(); ++c)
    if (*c != CDB_PLL_COUNTER_TYPE_M && *c != CDB_PLL_COUNTER_TYPE_N)
      total += cut_add_mif_param_bits_phase(bits, comments, counter_text(*c));
  return total;
}

unsigned add_counter_fields(TEXTS* bits, TEXTS* comments, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                            CUT_PLL_CONFIG const* config, CDB_PLL_COUNTER_TYPE_ENUM c) {
  char const* name = counter_text(c);
  // A high/low counter takes high count, bypass, low count and odd division, 2w + 2 bits in all,
  // so 18 for w = 8.
  if (config->is_counter_high_low(c)) {
    unsigned const w = static_cast<unsigned>(config->get_counter_high_low_number_of_bits(c));
    // Mode 0 is bypass and mode 1 is odd division. In bypass both counts are written as 0 whatever
    // the record holds, so they do not affect the file's data.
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
  // A total count of 1 is stored as bypass with a count of 0. A total of 12 is stored as 12 with
  // the bypass bit clear.
  int const t = CUT_PLL_UTIL::get_counter_total_count(record, c);
  unsigned total = cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_NOMINAL_COUNT_NAME,
                                          t == 1 ? 0 : static_cast<unsigned>(t), w, name, nullptr);
  total += cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_BYPASS_NAME, t == 1, 1, name, nullptr);
  // The spread fields take up bits when the PLL has a spread counter at all. The comparison
  // applies the same test before it reads them.
  if (config->description().ss_counter_max > 0) {
    // A spread count of 0 or 1 is stored as 0 with the spread bypass bit set; a count of 5 is
    // stored as 5 with that bit clear.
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
  // asctime ends its text with a newline, which would split the header's comment line.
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

// Comments are left out of the comparison. The header holds the time of writing, so comparing it
// would make the file look changed on later runs.
bool is_identical(MIO_FILE const& existing, MIO_FILE const& file) {
  return existing.get_word_size() == file.get_word_size() &&
         existing.get_number_of_words() == file.get_number_of_words() &&
         existing.get_data_words() == file.get_data_words();
}

}  // namespace

// Appends one field, lowest bit first, and returns its width so that callers can add up totals.
// bits and comments grow by one entry per bit and so stay equally long. The value 5 in 4 bits
// appends "1", "0", "1", "0".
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
    // Shifting a 32-bit value by 32 or more is undefined in C++, so positions from 32 up are
    // written as "0" without a shift.
    bits->push_back(i < 32 && ((value >> i) & 1u) ? "1" : "0");
    // The text stands at the field's first bit and the other bits get empty entries, which keeps a
    // comment's index equal to its bit's index. A width of 0 adds neither bits nor comment.
    comments->push_back(i == 0 ? comment : std::string());
  }
  return width;
}

unsigned cut_add_mif_param_bits_phase(TEXTS* bits, TEXTS* comments, char const* counter_name) {
  if (bits == nullptr) KINTERNAL_ERROR("scan_chain_bits != 0");
  if (comments == nullptr) KINTERNAL_ERROR("scan_chain_bit_comments != 0");
  if (counter_name == nullptr) KINTERNAL_ERROR("counter_name != 0");
  // A phase field starts as 0 in 2 bits, the same width that the comparison reads for phase
  // fields.
  return cut_add_mif_param_bits(bits, comments, CUT_PLL_RECONFIG_PARAM_PHASE_NAME, 0, 2, counter_name, nullptr);
}

// Bytes other than ASCII letters, digits, underscore, dot and hyphen become underscores, so path
// and hierarchy separators do not reach the file name. The name top|pll[0] gives
// pll_top_pll_0_.mif.
std::string cut_get_scan_chain_mif_file_name(std::string const& output_name) {
  std::string safe = output_name;
  bool only_dots = true;
  for (char& ch : safe) {
    bool const allowed = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                         ch == '_' || ch == '.' || ch == '-';
    if (!allowed) ch = '_';
    // Tested after the replacement, so a replaced character counts as something other than a dot.
    if (ch != '.') only_dots = false;
  }
  // A name of dots alone, such as "..", gives pll__.mif. An empty name is left as it is and gives
  // pll_.mif.
  if (only_dots && !safe.empty()) safe = "_";
  return "pll_" + safe + ".mif";
}

std::string CUT_PLL_COMPUTATION_UTIL_IMPL::get_scan_chain_mif_file_counter_name(CDB_PLL_COUNTER_TYPE_ENUM c) const {
  if (c == CDB_PLL_COUNTER_TYPE_M || c == CDB_PLL_COUNTER_TYPE_N) return std::string(counter_text(c)) + " Counter";
  // Output counters are numbered from C0: C0 itself is clk0 and the counter two places after it is
  // clk2. M and N are answered first because they have no such number.
  return "clk" + std::to_string(static_cast<int>(c) - CDB_PLL_COUNTER_TYPE_C0) + " Counter";
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::build_scan_chain_image(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record,
                                                           CUT_PLL_CONFIG const* config, TEXTS* bits,
                                                           TEXTS* comments) const {
  PLLC_PLL_BASIC_INFO const& d = config->description();
  // Has to come before front(), which is undefined on an empty vector.
  if (d.reconfig_infos.empty()) KINTERNAL_ERROR("reconfig_info != 0");
  // The first layout decides even when the PLL has several; SCAN_CHAIN_COMPARISON makes the same
  // choice.
  PLLC_PLL_RECONFIG_INFO const& layout = d.reconfig_infos.front();
  if (layout.type == PLL_RECONFIG_TYPE_ENHANCED) add_enhanced_fields(bits, comments, record, d, layout);
  // Counters follow in counter_order as it stands, unlike the output phase fields. The returned
  // widths are not needed, because the caller takes the total from bits.size().
  for (CDB_PLL_COUNTER_TYPE_ENUM c : layout.counter_order) add_counter_fields(bits, comments, record, config, c);
}

// Returns true when a file has been written. False means either that the file on disk already held
// the same data or that writing failed; the debug message tells which.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::generate_scan_chain_mif_file(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = CUT_PLL_UTIL::get_real_internal_parameters(atom);
  TEXTS bits, comments;
  build_scan_chain_image(&record, config, &bits, &comments);
  unsigned const total = static_cast<unsigned>(bits.size());

  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  if (oterm == nullptr) KINTERNAL_ERROR("preferred_oterm != 0");
  std::string const name = cut_get_scan_chain_mif_file_name(very_short_name(oterm));
  // The name is stored on the atom before the file is dealt with, so it is there even when writing
  // is skipped or fails.
  CUT_PLL_UTIL::set_scan_chain_mif_file(atom, &name);
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (iname == nullptr) KINTERNAL_ERROR("iname != 0");
  std::string const pll = iname->get_short_hpath();
  msg_vdebug_impl(2, "Generating MIF file \"%s\" for PLL_%d (%s)", name.c_str(), static_cast<int>(atom->get_id()),
                  pll.c_str());

  MIO_FILE file(true);
  file.set_file_type(MIO_FILE_TYPE_MIF);
  file.set_file_name(name);
  // One bit per word makes the word count equal to the bit count, so bits and comments can be
  // handed over as they are, one entry per address.
  file.set_word_size(1);
  file.set_memory_radix(MIO_RADIX_BIN);
  file.set_address_radix(MIO_RADIX_BIN);
  file.set_memory_initialize_value("0");
  file.set_number_of_words(static_cast<int>(total));
  file.set_comments(header_lines(pll, get_pll_type_name(atom, CDB_PLL_TYPE_INVALID), total, name), 0);
  file.set_data_words(bits);
  file.set_data_comments(comments);

  // The old contents must be read before write_file() runs, as both objects use the same file
  // name.
  MIO_FILE existing(true);
  existing.set_file_type(MIO_FILE_TYPE_MIF);
  existing.set_file_name(name);
  if (!existing.can_proceed_with_read()) KINTERNAL_ERROR("existing_mif_file.can_proceed_with_read()");
  // A failed read counts as no file: the new one is then written and reported as generated, not as
  // overwritten.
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

// --- The calculator's file and the comparison with the user's.

namespace {

using CURSOR = CUT_PLL_COMPUTATION_UTIL_IMPL::BITS_CURSOR;

struct USER_FILE {
  std::string full, base;
  int type;
};

USER_FILE user_file(std::string const& name) {
  USER_FILE file;
  // The type and the base name are both derived from the full path, so it has to be set first.
  file.full = u2b2_get_full_mif_filename(FIO_PATH(gen_get_project_dir_path()), name);
  file.type = fio_get_file_type(file.full);
  file.base = FIO_PATH(file.full).get_base_name();
  return file;
}

// File types other than MIF and HEX become UNKNOWN here without an error; the caller learns about
// them when it tries to read.
MIO_FILE_TYPES existing_file_type(int file_type) {
  if (file_type == FIO_FILE_TYPE_MIF) return MIO_FILE_TYPE_MIF;
  if (file_type == FIO_FILE_TYPE_HEX) return MIO_FILE_TYPE_HEX;
  return MIO_FILE_TYPE_UNKNOWN;
}

// The calculator's internal view of the atom, from a copy of its real internal parameters.
std::unique_ptr<PLLC_PLL> internal_view(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config, bool force_order) {
  CUT_PLL_VIEW_MAPPER mapper(atom, config, force_order);
  // The unique_ptr takes over the raw pointer at once, so the view is freed on later ways out
  // unless it is returned.
  std::unique_ptr<PLLC_PLL> view(mapper.create_internal_view());
  if (!view) KINTERNAL_ERROR("pll_internal_view != 0");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = CUT_PLL_UTIL::get_real_internal_parameters(atom);
  mapper.get_internal_view_from_internal_parameters(view.get(), &record);
  return view;
}

template <class E>
std::string enum_text(E value) {
  // Building a std::string from a null pointer is undefined, so a value without a user string
  // gives an empty text.
  char const* text = ktl_get_translator<E>().get_user_string(value);
  return text ? text : "";
}

// The loop setting's text: its setting number, or the list's value at that position.
std::string loop_value_text(int setting, std::vector<int> const& list, bool as_settings, char const* format,
                            double divider, char const* unit) {
  // A setting outside the list has no value to show, so its number is printed instead: 6 with a
  // list of 4 entries gives "Setting 6".
  if (as_settings || setting < 0 || setting >= static_cast<int>(list.size()))
    return "Setting " + std::to_string(setting);
  // The format must suit the divider: 1.0 passes an int, as "%d" needs, and another divider passes
  // a double, as "%.2f" needs. An entry of 2500 with 1000.0 and " KOhm" gives "2.50 KOhm".
  char text[64];
  if (divider == 1.0)
    std::snprintf(text, sizeof text, format, list[setting]);
  else
    std::snprintf(text, sizeof text, format, list[setting] / divider);
  return std::string(text) + unit;
}

}  // namespace

// Leaves the writing to the PLLC_PLL view, where generate_scan_chain_mif_file above builds the
// bits itself. The name comes from the caller, and an empty one is an internal error.
void CUT_PLL_COMPUTATION_UTIL_IMPL::generate_scan_chain_mif_file_compile_flow(CDB_ATOM_NODE* atom,
                                                                              CUT_PLL_CONFIG const* config,
                                                                              std::string& file_name) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  if (config == nullptr) KINTERNAL_ERROR("pll_config != 0");
  if (file_name.empty()) KINTERNAL_ERROR("Missing scan chain MIF file name!");
  USER_FILE const file = user_file(file_name);
  std::unique_ptr<PLLC_PLL> const view = internal_view(atom, config, m_is_force_user_counter_order_for_all_plls);
  PLLC_PLL_QUERY query;
  get_pll_query_for_type(atom, get_pll_type_for_config(atom, CDB_PLL_TYPE_INVALID), is_migration_ignored_for_pll(atom),
                         &query);
  view->generate_scan_chain_mif_file(file.base, file.type, query, false);
}

// Reads one field from both lists and moves both cursors on by that many entries. The values are
// added to the outputs, so the caller must set them to 0 first, as SCAN_CHAIN_COMPARISON::read
// does.
void CUT_PLL_COMPUTATION_UTIL_IMPL::get_parameter_values_for_comparison(CURSOR* file, CURSOR* node, int bits,
                                                                       int* file_value, int* node_value,
                                                                       bool msb_first) const {
  if (file == nullptr) KINTERNAL_ERROR("mif_file_iter != 0");
  if (node == nullptr) KINTERNAL_ERROR("atom_value_iter != 0");
  if (file_value == nullptr) KINTERNAL_ERROR("mif_file_param_value != 0");
  if (node_value == nullptr) KINTERNAL_ERROR("atom_param_value != 0");
  for (int k = 0; k < bits; ++k) {
    // For the bits "1", "0", "0" the value is 4 when the highest bit comes first and 1 when the
    // lowest does.
    int const weight = 1 << (msb_first ? bits - 1 - k : k);
    std::string const& from_file = *(*file)++;
    std::string const& from_node = *(*node)++;
    // Text other than "0" or "1" is logged and adds nothing, so it counts as a 0 bit and the walk
    // goes on.
    if (from_file == "1")
      *file_value += weight;
    else if (from_file != "0")
      msg_vdebug_impl(2, "Invalid bit value found for parameter in MIF file!");
    if (from_node == "1")
      *node_value += weight;
    else if (from_node != "0")
      msg_vdebug_impl(2, "Invalid bit value found for parameter in PLL atom!");
  }
  msg_vdebug_impl(2, "Parameter value from MIF file = %d", *file_value);
  msg_vdebug_impl(2, "Parameter value from atom = %d", *node_value);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::compose_scan_chain_param_mismatch_warning_msg(std::string& name,
                                                                                 std::string& file_value,
                                                                                 std::string& node_value,
                                                                                 MSG_POST* msg) const {
  if (msg == nullptr) KINTERNAL_ERROR("msg != 0");
  MSG_POST* warning = MSG_CUT::W::CUT_PLL_SCAN_MIF_FILE_PARAMETER_MISMATCH(name);
  warning->add_sub_msg(MSG_CUT::I::CUT_PLL_SCAN_MIF_FILE_PARAMETER_VALUE("scan chain initialization file", file_value));
  warning->add_sub_msg(MSG_CUT::I::CUT_PLL_SCAN_MIF_FILE_PARAMETER_VALUE("PLL node", node_value));
  msg->add_sub_msg(warning);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::compose_scan_chain_size_mismatch_warning_msg(int file_bits, int node_bits,
                                                                                MSG_POST* msg) const {
  if (msg == nullptr) KINTERNAL_ERROR("msg != 0");
  MSG_POST* warning = MSG_CUT::W::CUT_PLL_SCAN_MIF_FILE_SIZE_MISMATCH();
  warning->add_sub_msg(MSG_CUT::I::CUT_PLL_SCAN_MIF_FILE_SIZE("scan chain initialization file", file_bits));
  warning->add_sub_msg(MSG_CUT::I::CUT_PLL_SCAN_MIF_FILE_SIZE("PLL node", node_bits));
  msg->add_sub_msg(warning);
}

namespace {

// The field-by-field walk over one reconfiguration layout.
class SCAN_CHAIN_COMPARISON {
 public:
  // The config must have at least one layout, since front() is taken here. Both bit lists must
  // outlive the object, which keeps iterators into them and no copies.
  SCAN_CHAIN_COMPARISON(CUT_PLL_COMPUTATION_UTIL_IMPL const& impl, CUT_PLL_CONFIG const* config, MSG_POST* mismatch,
                        std::vector<std::string> const& file_bits, std::vector<std::string> const& node_bits)
      : m_impl(impl),
        m_d(config->description()),
        m_config(config),
        m_layout(m_d.reconfig_infos.front()),
        m_mismatch(mismatch),
        m_file(file_bits.begin()),
        m_node(node_bits.begin()),
        m_file_end(file_bits.end()),
        m_node_end(node_bits.end()) {}

  // True when every field matches.
  bool run(std::set<CDB_PLL_COUNTER_TYPE_ENUM> const& used_counters) {
    msg_vdebug_impl(2, "Starting PLL scan chain initialization file bit-by-bit verification...");
    bool all_match = true;
    for (CDB_PLL_PARAMETER_TYPE_ENUM pt : m_layout.parameter_order) {
      msg_vdebug_impl(2, "Current parameter type = %s", enum_text(pt).c_str());
      // A parameter type above 9 has no field width here, and without a width the fields after it
      // could not be found.
      if (static_cast<int>(pt) > 9) KINTERNAL_ERROR("Unsupported PLL parameter type!");
      // &= does not short-circuit, so the walk goes on after a mismatch. Both cursors keep moving
      // and later differences are reported too.
      all_match &= compare_parameter(pt, used_counters);
    }
    // Both cursors must have reached the end exactly; otherwise the widths read do not add up to
    // the length of the lists.
    if (!(m_file == m_file_end && m_node == m_node_end))
      KINTERNAL_ERROR(
          "(existing_iter == existing_scan_chain_bits.end()) && (new_iter == new_scan_chain_bits.end())");
    return all_match;
  }

 private:
  // Clears both outputs because the reader adds to them, and returns true when the two values
  // agree.
  bool read(int bits, int* file_value, int* node_value) {
    *file_value = *node_value = 0;
    m_impl.get_parameter_values_for_comparison(&m_file, &m_node, bits, file_value, node_value, m_layout.msb_first());
    return *file_value == *node_value;
  }
  // Returns false so that callers can report and return in one statement. The texts are taken by
  // value because the composing method wants modifiable strings.
  bool differs(std::string name, std::string file_text, std::string node_text) {
    m_impl.compose_scan_chain_param_mismatch_warning_msg(name, file_text, node_text, m_mismatch);
    return false;
  }
  bool compare_loop(CDB_PLL_PARAMETER_TYPE_ENUM pt, std::vector<int> const& list, char const* format, double divider,
                    char const* unit) {
    int fv = 0, nv = 0;
    // The width follows from the length of the list, by the same rule add_loop_setting_field uses
    // when writing.
    if (read(pllc_ceil_log2(static_cast<int>(list.size())), &fv, &nv)) return true;
    bool const as_settings = m_layout.as_settings();
    return differs(enum_text(pt), loop_value_text(fv, list, as_settings, format, divider, unit),
                   loop_value_text(nv, list, as_settings, format, divider, unit));
  }
  bool compare_number(int bits, CDB_PLL_PARAMETER_TYPE_ENUM shown, CDB_PLL_COUNTER_TYPE_ENUM counter) {
    int fv = 0, nv = 0;
    if (read(bits, &fv, &nv)) return true;
    std::string name = enum_text(shown);
    // K2 stands for "no counter" here, and the name then gets no counter prefix.
    if (counter != CDB_PLL_COUNTER_TYPE_K2) name = m_impl.get_scan_chain_mif_file_counter_name(counter) + " " + name;
    return differs(name, std::to_string(fv), std::to_string(nv));
  }
  bool compare_parameter(CDB_PLL_PARAMETER_TYPE_ENUM pt, std::set<CDB_PLL_COUNTER_TYPE_ENUM> const& used) {
    constexpr auto UNUSED = CDB_PLL_PARAMETER_TYPE_UNUSED;
    constexpr auto NO_COUNTER = CDB_PLL_COUNTER_TYPE_K2;
    // Each case must read exactly the bits its parameter takes in the chain. One bit too few or
    // too many would shift the fields that follow.
    switch (static_cast<int>(pt)) {
      case 0:
        return compare_counters(used);
      case 1:
        return compare_loop(pt, m_d.charge_pump_current_bit_values, "%d", 1.0, " uA");
      case 2:
        return compare_loop(pt, m_d.loop_filter_resistor_bit_values, "%.2f", 1000.0, " KOhm");
      case 3:
        return compare_loop(pt, m_d.loop_filter_capacitor_bit_values, "%d", 1.0, " pF");
      case 4: {
        int fv = 0, nv = 0;
        if (read(1, &fv, &nv)) return true;
        return differs(enum_text(pt), fv == 1 ? "Enabled" : "Disabled", nv == 1 ? "Enabled" : "Disabled");
      }
      case 5:
        return compare_number(2, pt, CDB_PLL_COUNTER_TYPE_M);
      case 6: {
        bool match = true;
        // Same reverse order, and same skipping of M and N, as in add_enhanced_fields.
        for (auto c = m_layout.counter_order.rbegin(); c != m_layout.counter_order.rend(); ++c)
          if (*c != CDB_PLL_COUNTER_TYPE_M && *c != CDB_PLL_COUNTER_TYPE_N) match &= compare_number(2, pt, *c);
        return match;
      }
      case 7:
        // Bits reported as UNUSED are compared like the others, so a difference in them also
        // counts as a mismatch.
        return compare_number(5, UNUSED, NO_COUNTER);
      default:
        // Parameters 8 and 9 arrive here, as run() rejects larger ones. Both take one bit.
        return compare_number(1, UNUSED, NO_COUNTER);
    }
  }
  // One counter field; a counter that drives no used output is read and not compared.
  bool compare_counter_field(CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM q, CDB_PLL_COUNTER_TYPE_ENUM c, int bits, bool used) {
    int fv = 0, nv = 0;
    // read() must stand on the left of ||: the bits of an unused counter still have to be
    // consumed, or the next field would start in the wrong place.
    if (read(bits, &fv, &nv) || !used) return true;
    std::string const name = m_impl.get_scan_chain_mif_file_counter_name(c) + " " + enum_text(q);
    switch (static_cast<int>(q)) {
      case 0:
      case 5:
        return differs(name, fv == 1 ? "Bypassed" : "Not Bypassed", nv == 1 ? "Bypassed" : "Not Bypassed");
      case 1:
        return differs(name, fv == 1 ? "Odd Division" : "Even Division", nv == 1 ? "Odd Division" : "Even Division");
      default:
        return differs(name, std::to_string(fv), std::to_string(nv));
    }
  }
  bool compare_counters(std::set<CDB_PLL_COUNTER_TYPE_ENUM> const& used_counters) {
    if (m_layout.counter_parameter_order.empty()) KINTERNAL_ERROR("number_of_reconfig_counter_params > 0");
    bool const spread = m_d.ss_counter_max > 0;
    bool match = true;
    for (CDB_PLL_COUNTER_TYPE_ENUM c : m_layout.counter_order) {
      msg_vdebug_impl(2, "Counter type = %s", enum_text(c).c_str());
      bool const hl = m_config->is_counter_high_low(c);
      bool used = true;
      // M and N count as used without a lookup, since used_counters is collected from output
      // clocks.
      if (c != CDB_PLL_COUNTER_TYPE_M && c != CDB_PLL_COUNTER_TYPE_N) {
        used = used_counters.count(c) > 0;
        msg_vdebug_impl(2, "Counter used = %d", used ? 1 : 0);
      }
      // Both widths are fetched for either kind of counter; the tests on hl below decide which one
      // is used.
      int const hl_bits = m_config->get_counter_high_low_number_of_bits(c);
      int const count_bits = m_config->get_counter_number_of_bits(c);
      for (CDB_PLL_COUNTER_PARAMETER_TYPE_ENUM q : m_layout.counter_parameter_order) {
        msg_vdebug_impl(2, "Counter parameter type = %s", enum_text(q).c_str());
        int const qi = static_cast<int>(q);
        if (qi > 6) KINTERNAL_ERROR("Unsupported PLL counter parameter type!");
        // A field that this kind of counter lacks takes no bits and must not be read. For a
        // high/low counter those are fields 4, 5 and 6; for a plain one 1, 2 and 3, and also 5 and
        // 6 when the PLL has no spread counter.
        if (qi == 0) match &= compare_counter_field(q, c, 1, used);
        if (qi == 1 && hl) match &= compare_counter_field(q, c, 1, used);
        if ((qi == 2 || qi == 3) && hl) match &= compare_counter_field(q, c, hl_bits, used);
        if (qi == 4 && !hl) match &= compare_counter_field(q, c, count_bits, used);
        if (qi == 5 && !hl && spread) match &= compare_counter_field(q, c, 1, used);
        if (qi == 6 && !hl && spread) match &= compare_counter_field(q, c, count_bits, used);
      }
    }
    return match;
  }

  CUT_PLL_COMPUTATION_UTIL_IMPL const& m_impl;
  // Must stay declared before m_layout: members are initialised in declaration order, and m_layout
  // is taken from m_d.
  PLLC_PLL_BASIC_INFO const& m_d;
  CUT_PLL_CONFIG const* m_config;
  PLLC_PLL_RECONFIG_INFO const& m_layout;
  MSG_POST* m_mismatch;
  CURSOR m_file, m_node, m_file_end, m_node_end;
};

// The counters of the atom's used output clocks.
std::set<CDB_PLL_COUNTER_TYPE_ENUM> used_output_counters(CDB_ATOM_NODE const* atom) {
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(atom, &clocks);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = CUT_PLL_UTIL::get_real_internal_parameters(atom);
  std::set<CDB_PLL_COUNTER_TYPE_ENUM> counters;
  // Two clocks driven by the same counter leave one entry in the set.
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) counters.insert(record.get_clk_counter(clock.port_type, clock.index));
  return counters;
}

}  // namespace

void CUT_PLL_COMPUTATION_UTIL_IMPL::compare_scan_chain_mif_file(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config,
                                                                LOGDB_DATABASE_INTERFACE* db) {
  if (atom == nullptr) KINTERNAL_ERROR("pll_atom != 0");
  if (config == nullptr) KINTERNAL_ERROR("pll_config != 0");
  std::string name;
  CUT_PLL_UTIL::get_scan_chain_mif_file(atom, &name);
  // An atom without a file name has nothing to compare and is passed over quietly.
  if (name.empty()) return;
  USER_FILE const file = user_file(name);
  std::string const atom_name = cut_get_pll_atom_name(atom);
  MIO_FILE existing(true);
  existing.set_file_type(existing_file_type(file.type));
  existing.set_file_name(file.full);
  // A file that cannot be opened and one that cannot be read give the same warning, and no
  // comparison follows.
  if (!existing.can_proceed_with_read() || !existing.read_file(0, 0)) {
    m_msgr.add(MSG_CUT::W::CUT_PLL_SCAN_MIF_FILE_NOT_FOUND(file.full, atom_name), atom);
    return;
  }
  // Created before any difference is known, so that the checks below can hang their details under
  // it. The unique_ptr frees it when nothing differs.
  std::unique_ptr<MSG_POST> mismatch(MSG_CUT::W::CUT_PLL_SCAN_MIF_FILE_MISMATCH(file.full, atom_name));
  MIO_FILE expected(true);
  internal_view(atom, config, m_is_force_user_counter_order_for_all_plls)
      ->create_scan_chain_mif_file(&expected, file.base, PLLC_MIF_FILE_TYPE, nullptr, false);

  // Stays true in the two size branches; the bit walk alone can clear it.
  bool differ = true;
  if (existing.get_word_size() != expected.get_word_size() ||
      existing.get_number_of_words() != expected.get_number_of_words()) {
    int const file_bits = existing.get_word_size() * existing.get_number_of_words();
    int const node_bits = expected.get_word_size() * expected.get_number_of_words();
    // The same number of bits may be cut into other words: 4 words of 8 bits and 32 words of 1 bit
    // both hold 32, and then just the word size is reported.
    if (file_bits != node_bits) compose_scan_chain_size_mismatch_warning_msg(file_bits, node_bits, mismatch.get());
    if (existing.get_word_size() != expected.get_word_size())
      mismatch->add_sub_msg(
          MSG_CUT::W::CUT_PLL_SCAN_MIF_FILE_WORD_SIZE_INCORRECT(existing.get_word_size(), expected.get_word_size()));
  } else if (existing.get_data_words().size() != expected.get_data_words().size()) {
    // The declared sizes agree, but the data lists differ in length. The bit walk moves both
    // cursors in step and needs equal lengths, so it is not started.
    compose_scan_chain_size_mismatch_warning_msg(static_cast<int>(existing.get_data_words().size()),
                                                 static_cast<int>(expected.get_data_words().size()), mismatch.get());
  } else {
    SCAN_CHAIN_COMPARISON comparison(*this, config, mismatch.get(), existing.get_data_words(),
                                     expected.get_data_words());
    differ = !comparison.run(used_output_counters(atom));
  }
  if (!differ) return;
  // release() gives up ownership, so the message is not deleted when this method returns.
  m_msgr.add(mismatch.release(), atom);
  // The database is needed from here on; a null one goes unnoticed as long as the file matches.
  if (db == nullptr) KINTERNAL_ERROR("logdb_database != 0");
  // The warning has been posted by this point, so a database that takes no records loses just the
  // record.
  if (!db->is_taking_records()) return;
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (iname == nullptr) KINTERNAL_ERROR("pll_atom->get_instance_name() != 0");
  LOGDB_RECORD const record(15, {iname->get_short_hpath()});
  db->take_record(&record);
}
