/*
 * Describes the I/O delay chains of the current device: which chains exist, their highest and
 * default settings, and the timing corners to model. The base constructor collects device data,
 * the CGA interface and the multi-corner setting; the Duskavel constructor then chooses the
 * corners from them. The creation functions hand out the Duskavel utility whatever family is asked
 * for. Atom queries go through read_bool and read_enum, which turn an unreadable parameter into
 * false or 0.
 */
#include "cut_delay_chain_util_sys.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_delay_chain_util_duskavel.h"
#include "cut_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "kcu/kcu_chip_entry.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"

namespace {

// Stands for "no such chain" in the queries that must return a chain type.
constexpr CGA_UINT_DATA_ENUM NO_DELAY_CHAIN{-1};

// Inputs of a DQS atom whose connection marks the DQSn side.
constexpr DB_INPUT_PORT_TYPE DQSN_IN{77};

// A parameter that cannot be read and one that is false give the same answer.
bool read_bool(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) {
  bool value = false;
  return cga->get_bool_data(atom, id, &value) && value;
}

// A result of 0 may mean a stored 0 or an unreadable parameter, so callers compare against nonzero
// values.
int read_enum(CGA_INTERFACE const* cga, CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id) {
  int value = 0;
  return cga->get_enum_data(atom, id, &value) ? value : 0;
}

bool is_one_of(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The project's multi-corner setting; off without a running compilation or setting.
bool project_multi_corner_setting() {
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  HDB_NAMESPACE const* ns = facade ? facade->get_design_namespace() : nullptr;
  if (!ns) return false;
  using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  BOOL_OPTION const* option =
      BOOL_OPTION::get_single_option(ns, ACF_VARIABLE_DELAY_CHAIN_MULTI_CORNER_OPTIMIZATION, true);
  return option && option->get_value();
}

}  // namespace

// The order matters: family, base family and speed grade come from the basic info, and the CGA
// interface is initialized for the family before it is fetched.
CUT_DELAY_CHAIN_UTIL::CUT_DELAY_CHAIN_UTIL() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  m_dev_basic_info = device ? device->get_basic_info() : nullptr;
  if (!m_dev_basic_info) KINTERNAL_ERROR("m_dev_basic_info != 0");
  m_family = m_dev_basic_info->get_family_enum();
  m_base_family = DEV_FAMILY_MANAGER::get_base_family_enum(m_family);
  m_speed_grade = DEV_PART_MANAGER::get_speed_of(m_dev_basic_info->get_part_enum());
  cga_init_for(m_family);
  m_cga = cga_current_interface();
  // For a base family without atom I/O support the pointer stays empty; a failed creation for a
  // supported one is an internal error.
  if (CUT_ATOM_IO::is_available(m_base_family)) {
    m_cut_atom_io_util.reset(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), m_base_family, false));
    if (!m_cut_atom_io_util) KINTERNAL_ERROR("m_cut_atom_io_util != NULL");
  }
  // This must be set in the base constructor, because the derived constructor reads it while
  // choosing its corners.
  m_multi_corner_auto = cfg_is_on("fsac_auto_dc_multi_corner", project_multi_corner_setting());
}

CUT_DELAY_CHAIN_UTIL::~CUT_DELAY_CHAIN_UTIL() = default;

// Neither argument is used: the object comes from plain new, not from the segment, and belongs to
// the caller.
CUT_DELAY_CHAIN_UTIL* CUT_DELAY_CHAIN_UTIL::create_util(MEM_SEGMENT*, DEV_FAMILY_ENUM) {
  return new CUT_DELAY_CHAIN_UTIL_DUSKAVEL();
}

CUT_DELAY_CHAIN_UTIL* cut_create_duskavel_delay_chain_util(MEM_SEGMENT*) { return new CUT_DELAY_CHAIN_UTIL_DUSKAVEL(); }

CUT_DELAY_CHAIN_UTIL_FACTORY_FN cut_get_delay_chain_util_factory_fn(DEV_FAMILY_ENUM) {
  return &cut_create_duskavel_delay_chain_util;
}

// The tests are ordered and the first match wins. An other atom counts as a pair only if its input
// buffer leads back to a pad; a pair then gets 1 or 0 and skips the later tests. For a single pad
// the DDIO test precedes the standards, so standard 45 gives 2 when the DDIO input has the CLKN
// flag set and 3 otherwise. Standard 32 gives 1 for a pair, but 0 for a single pad without that
// flag.
int CUT_DELAY_CHAIN_UTIL::get_mem_type_index(CDB_ATOM_NODE const* pad, CDB_ATOM_NODE const* other) const {
  CDB_ATOM_NODE const* other_ibuf = other ? CUT_ATOM_IO::get_input_buffer(other) : nullptr;
  bool const pair = other_ibuf && CUT_ATOM_IO::get_pad_from_buffer(other_ibuf, false);
  int const standard = read_enum(m_cga, pad, CGA_ENUM_IO_STANDARD);
  if (pair) return is_one_of(standard, {32, 33, 88, 89}) ? 1 : 0;
  CDB_ATOM_NODE const* ddio_in = CUT_ATOM_IO::get_ddio_in_from_pad(pad);
  if (ddio_in && read_bool(m_cga, ddio_in, CGA_BOOL_USE_CLKN)) return 2;
  if (is_one_of(standard, {45, 46, 49, 50, 77, 78})) return 3;
  if (is_one_of(standard, {28, 29, 30, 31, 86, 87})) return 4;
  return 0;
}

bool CUT_DELAY_CHAIN_UTIL::is_dq(CDB_ATOM_NODE const* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  return read_bool(m_cga, atom, CGA_BOOL_IS_DQ) || read_bool(m_cga, atom, CGA_BOOL_DATA_ENUM{132});
}

bool CUT_DELAY_CHAIN_UTIL::is_dqs(CDB_ATOM_NODE const* atom) const { return CUT_UTIL::is_dqs(atom); }

// A pad answers false even when is_dqs holds for it, and its input terms are not looked at.
bool CUT_DELAY_CHAIN_UTIL::is_dqsn(CDB_ATOM_NODE const* atom) const {
  if (!is_dqs(atom) || atom->is_io_pad()) return false;
  return cdb_is_connected(atom->get_input_term_by_type(DQSN_IN));
}

char const* CUT_DELAY_CHAIN_UTIL::get_timing_mondel_type_string(CUT_TIMING_MODEL model) {
  switch (model) {
    case CUT_TIMING_MODEL_SLOW_HOT:
      return "Slow-Hot Model";
    case CUT_TIMING_MODEL_SLOW_COLD:
      return "Slow-Cold Model";
    case CUT_TIMING_MODEL_FAST:
      return "Fast Model";
  }
  // Reached by a value outside the three cases above.
  return "Unknown Model";
}

// Only two models have a number here: slow-hot is 0 and fast is 1. Slow-cold and unknown values
// end in an internal error and yield no number.
int CUT_DELAY_CHAIN_UTIL::get_dat_timing_model(CUT_TIMING_MODEL model) {
  if (model == CUT_TIMING_MODEL_SLOW_HOT) return 0;
  if (model == CUT_TIMING_MODEL_FAST) return 1;
  if (model == CUT_TIMING_MODEL_SLOW_COLD) KINTERNAL_ERROR("dtm != DAT_FASTEST_SLOW_MODEL");
  KINTERNAL_ERROR("dtm != DAT_INVALID_MODEL");
}

// The Duskavel utility.

namespace {

// The user list is the automatic list plus the tile control chain, 5 entries against 4. Both are
// handed out as bare pointers without an end marker, so a caller must pair a list with its own
// count function.
constexpr CGA_UINT_DATA_ENUM USER_DELAY_TYPES[] = {
    CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0, CGA_UINT_OUTPUT_DELAY_CHAIN, CGA_UINT_OE_DELAY_CHAIN,
    CGA_UINT_INPUT_DATA_DELAY_CHAIN, CGA_UINT_TILE_CTRL_DELAY_CHAIN};
constexpr CGA_UINT_DATA_ENUM AUTO_DELAY_TYPES[] = {CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0, CGA_UINT_OUTPUT_DELAY_CHAIN,
                                                   CGA_UINT_OE_DELAY_CHAIN, CGA_UINT_INPUT_DATA_DELAY_CHAIN};

constexpr int DEFAULT_IO_12_LANE_INPUT_DATA_SETTING = 125;
// An I/O 12-lane atom whose enable enum has this value takes no input data chain.
constexpr int IO_12_LANE_AVL_ENABLED = 1;

}  // namespace

// The flag has to be read before the corners are chosen, since the choice tests it first. The
// virtual call made here runs this class's version, as the object is of this class while its
// constructor runs.
CUT_DELAY_CHAIN_UTIL_DUSKAVEL::CUT_DELAY_CHAIN_UTIL_DUSKAVEL() {
  m_optimize_for_all_corners = cfg_is_on("cut_delay_chain_optimize_for_all_corners", false);
  initialize_delay_chain_timing_corner_information();
}

CGA_UINT_DATA_ENUM const* CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_supported_delay_chain_types() const {
  return USER_DELAY_TYPES;
}

CGA_UINT_DATA_ENUM const* CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_supported_auto_delay_chain_types() const {
  return AUTO_DELAY_TYPES;
}

int CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_num_supported_delay_chain_types() const {
  return static_cast<int>(std::size(USER_DELAY_TYPES));
}

int CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_num_supported_auto_delay_chain_types() const {
  return static_cast<int>(std::size(AUTO_DELAY_TYPES));
}

// A count of 0, the value before initialization, is an internal error, as is one larger than the
// corner array.
int CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_num_timing_corners_to_model() const {
  if (!(m_num_corners > 0 && m_num_corners <= CUT_NUMBER_OF_TIMING_MODELS)) {
    KINTERNAL_ERROR(
        "cut_duskavel_num_corners_to_model > 0 && cut_duskavel_num_corners_to_model <= CUT_NUMBER_OF_TIMING_MODELS");
  }
  return m_num_corners;
}

CUT_TIMING_MODEL const* CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_timing_corners_to_model() const {
  // Called for its range check; the returned count is not needed.
  get_num_timing_corners_to_model();
  return m_corners.data();
}

// Optimizing for all corners takes precedence over the multi-corner setting. The array is filled
// to its end in each case, but only the first m_num_corners entries count: with 2 corners these
// are slow-hot and fast, and the third entry is filler.
void CUT_DELAY_CHAIN_UTIL_DUSKAVEL::initialize_delay_chain_timing_corner_information() {
  if (m_optimize_for_all_corners) {
    m_corners = {CUT_TIMING_MODEL_SLOW_HOT, CUT_TIMING_MODEL_SLOW_COLD, CUT_TIMING_MODEL_FAST};
    m_num_corners = 3;
  } else if (m_multi_corner_auto) {
    m_corners = {CUT_TIMING_MODEL_SLOW_HOT, CUT_TIMING_MODEL_FAST, CUT_TIMING_MODEL_SLOW_HOT};
    m_num_corners = 2;
  } else {
    m_corners = {CUT_TIMING_MODEL_SLOW_HOT, CUT_TIMING_MODEL_SLOW_HOT, CUT_TIMING_MODEL_SLOW_HOT};
    m_num_corners = 1;
  }
}

// This utility has no DQS chain and no fine chains, so this query and the fine-chain ones below
// give fixed answers whatever chain is passed.
CGA_UINT_DATA_ENUM CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_pin_to_core_dqs_delay_chain_type() const {
  return NO_DELAY_CHAIN;
}

bool CUT_DELAY_CHAIN_UTIL_DUSKAVEL::has_fine_delay_chain(CGA_UINT_DATA_ENUM) const { return false; }

CGA_UINT_DATA_ENUM CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_fine_delay_chain_type(CGA_UINT_DATA_ENUM) const {
  return NO_DELAY_CHAIN;
}

bool CUT_DELAY_CHAIN_UTIL_DUSKAVEL::is_fine_delay_chain(CGA_UINT_DATA_ENUM) const { return false; }

// The device data holds the number of settings, which count from 0, so 64 settings give a maximum
// of 63. A chain without a device entry has a negative index and gives 0.
int CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_max_delay_chain_setting(CGA_UINT_DATA_ENUM chain) const {
  int const settings = CUT_ATOM_IO::get_delay_chain_dev_max_delay_value_enum(chain);
  return settings < 0 ? 0 : m_dev_basic_info->get_int_data(settings) - 1;
}

int CUT_DELAY_CHAIN_UTIL_DUSKAVEL::get_default_setting(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain, CDB_ATOM_NODE*,
                                                       int, DEV_PAD const*, DEV_PAD const*, bool, bool) const {
  // Other chains, and pins that do not feed 12-lane data, start at 0; the remaining parameters
  // have no influence.
  if (chain != CGA_UINT_INPUT_DATA_DELAY_CHAIN || !input_feeds_io_12_lane_data(atom)) return 0;
  // Being static, the configured value is shared by all utility objects.
  static CFG_READ_ONCE_INT const setting("cut_default_io_12_lane_input_data_delay_chain_setting",
                                         DEFAULT_IO_12_LANE_INPUT_DATA_SETTING);
  int const value = setting.value();
  // A negative setting falls back to 125, while 0 is accepted as a real setting.
  return value < 0 ? DEFAULT_IO_12_LANE_INPUT_DATA_SETTING : value;
}

// Whether the pin's input reaches the data input of an I/O 12-lane atom that takes an
// input data chain, and no tile controller; of several 12-lane loads the last decides.
bool CUT_DELAY_CHAIN_UTIL_DUSKAVEL::input_feeds_io_12_lane_data(CDB_ATOM_NODE const* atom) const {
  CDB_ATOM_NODE* ibuf = CUT_ATOM_IO::get_input_buffer(atom);
  CDB_ATOM_OTERM* out = ibuf ? ibuf->get_output_term_by_type(DB_OPORT_BUF_DATAOUT) : nullptr;
  if (!out || !out->has_fanout(CDB_TRAVERSE::FLATTEN)) return false;
  bool disabled = false;
  bool data = false;
  bool tile = false;
  // For 12-lane loads, disabled and data are overwritten together, so they describe the same load.
  // In contrast, tile stays set once seen: a data load together with a tile controller gives false
  // in either order.
  for (CDB_ATOM_ITERM const* load : out->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* to = load->get_atom();
    if (to->is_io_12_lane()) {
      // Either the flag or the enum is enough to rule the load out; an unreadable enum reads as 0
      // and so does not.
      disabled = read_bool(m_cga, to, CGA_BOOL_AVL_ENA) || read_enum(m_cga, to, CGA_ENUM_AVL_ENA) == IO_12_LANE_AVL_ENABLED;
      data = load->get_port_type() == DB_DATA_IN;
    } else if (to->is_tile_ctrl()) {
      tile = true;
    }
  }
  return data && !disabled && !tile;
}
