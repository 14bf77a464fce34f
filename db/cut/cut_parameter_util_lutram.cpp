// The parameter lister's correction of a LUT-RAM block's generated list, which the four
// families share.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_ram_enums.h"
#include "cfg/cfg.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_atom_message_name.h"
#include "cut_msgs.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_lutram.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "ktl_bool_vector_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"
#include "wys/wys_words.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int NAMING_IMPLEMENTATION = 1;
constexpr unsigned RAM_FLAG_COUNT = 93;  // three 32-bit words

// The primitive table names every parameter type the correction lists.
char const* type_name(CDB_ATOM_NODE const* atom, WYS_PARAM_TYPE type) {
  char const* name = WYS_INFO::get_string_for_param_type(atom->get_wysiwyg_type(), type, NAMING_IMPLEMENTATION);
  // A type that the primitive table does not name for this atom stops here. The pointer is handed
  // on without a copy, and the family members keep it in a static record, so the text must outlive
  // the call.
  KASSERT(name != 0);
  return name;
}

// A flag beyond the set the store gave back counts as clear.
bool has_flag(KTL_BOOL_VECTOR const& flags, CDB_RAM_FLAG_ENUM flag) {
  // The size test comes first so that get() is not asked for a bit past the end: with 64 flags in
  // the vector, flag 70 gives false.
  return static_cast<unsigned>(flag) < flags.size() && flags.get(flag);
}

// The user's feed-through setting: on the atom's name, else on its output term's.
bool feed_through_setting_on(CDB_ATOM_NODE const* atom, HDB_INSTANCE_NAME const* name) {
  using BOOL_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  BOOL_OPTION const* option = name ? BOOL_OPTION::get_single_option(name, ACF_VARIABLE_FEED_THROUGH, true) : nullptr;
  // The output term is asked only when the atom's name has no option at all, so an explicit off on
  // the name wins over an on at the term. Without either option the result is false.
  if (!option) {
    CDB_ATOM_OTERM const* term = atom->get_primary_oterm();
    HDB_INSTANCE_NAME const* term_name = term ? term->get_instance_name() : nullptr;
    if (term_name) option = BOOL_OPTION::get_single_option(term_name, ACF_VARIABLE_FEED_THROUGH, true);
  }
  return option && option->get_value();
}

// One character per bit, lowest first, a line per slice, each line ended by a line feed.
// A slice size below 1 gives the whole content as one line.
std::string content_text(KTL_BOOL_VECTOR const& content, int slice_size) {
  unsigned const size = content.size();
  std::string text;
  text.reserve(size + (slice_size > 0 ? size / static_cast<unsigned>(slice_size) : 0) + 1);
  for (unsigned i = 0; i < size; ++i) {
    text += content.get(i) ? '1' : '0';
    // The test against size keeps the last slice from getting two line feeds. Six bits in slices
    // of 4 give a line of four, then a line of two that the final line feed ends; empty content
    // gives a single line feed.
    if (slice_size > 0 && i + 1 < size && (i + 1) % static_cast<unsigned>(slice_size) == 0) text += '\n';
  }
  text += '\n';
  return text;
}

// Writes debug messages only and leaves the parameter list alone.
void dump_content(CDB_ATOM_NODE const* atom) {
  CGA_INTERFACE const* store = ::cga_current_interface();
  unsigned last_address = 0;
  unsigned first_address = 0;
  store->get_uint_data(atom, CGA_UINT_LAST_ADDRESS, &last_address);
  store->get_uint_data(atom, CGA_UINT_FIRST_ADDRESS, &first_address);
  // Both addresses are inclusive, so 0 to 31 gives slices of 32 bits. A last address of 3 with a
  // first of 5 wraps to -1, which content_text prints as one line.
  int const slice_size = static_cast<int>(last_address + 1u - first_address);
  KTL_BOOL_VECTOR content;
  store->get_bitvec_data(atom, CGA_BITVEC_CONTENT, &content);
  msg_vdebug_impl(2, "HRAM content vec size = %d, slice size = %d", static_cast<int>(content.size()), slice_size);
  msg_vdebug_impl(2, "LUTRAM content vec = \n%s", content_text(content, slice_size).c_str());
}

}  // namespace

// Removes the first record of that name and keeps the order of the rest; a name that is not in the
// list changes nothing, so callers need not check.
void CUT_PARAMETER_UTIL_IMPL::erase_record_named(char const* name) {
  auto const found = std::find_if(m_param_list->begin(), m_param_list->end(),
                                  [name](CUT_ATOM_PARAMETER const& record) { return record.get_name() == name; });
  if (found != m_param_list->end()) m_param_list->erase(found);
}

// The values are matched to the fields by position, and all six fields are char const*, so a
// swapped pair would still compile and put records under the wrong names.
CUT_LUTRAM_RECORD_NAMES cut_lutram_record_names(CDB_ATOM_NODE const* atom) {
  return {type_name(atom, WYS_PARAM_BYTE_ENABLE_MASK_WIDTH), type_name(atom, WYS_PARAM_BYTE_SIZE),
          type_name(atom, WYS_PARAM_PORT_B_DATA_OUT_CLOCK),  type_name(atom, WYS_PARAM_PORT_B_DATA_OUT_CLEAR),
          type_name(atom, WYS_PARAM_LOGICAL_RAM_NAME),       type_name(atom, WYS_PARAM_MIXED_PORT_FEED_THROUGH_MODE)};
}

// Works on the list that the generated lister has just filled. Records are erased by name and put
// back at the end, so the order of the steps below is the order in which the corrected records
// appear.
void CUT_PARAMETER_UTIL_IMPL::correct_lutram_list(CDB_ATOM_NODE* atom, CUT_LUTRAM_RECORD_NAMES const& names,
                                                  bool tests_sclear, CFG_READ_ONCE_SWITCH const& dump_switch) {
  // Both records go before the width is known, because they return only for a nonzero mask width.
  // A width of 4 lists the width and then the byte size at the end; a width of 0 lists neither.
  erase_record_named(names.byte_enable_mask_width);
  erase_record_named(names.byte_size);

  CGA_INTERFACE const* store = ::cga_current_interface();
  unsigned uint_value = 0;
  if (!store->get_uint_data(atom, CGA_UINT_BYTE_ENABLE_MASK_WIDTH, &uint_value))
    KINTERNAL_ERROR("::cga_current_interface()->get_uint_data(atom, CGA_UINT_BYTE_ENA_MASK_WIDTH, &uint_value)");
  if (uint_value != 0) {
    m_param_list->emplace_back(names.byte_enable_mask_width, cut_parameter_uint_value(uint_value), CUT_ATOM_PARAMETER::INTEGER);
    // The variable is reused, which works because the mask width has already been turned into its
    // record.
    if (!store->get_uint_data(atom, CGA_UINT_BYTE_SIZE, &uint_value))
      KINTERNAL_ERROR("::cga_current_interface()->get_uint_data(atom, CGA_UINT_BYTE_SIZE, &uint_value)");
    m_param_list->emplace_back(names.byte_size, cut_parameter_uint_value(uint_value), CUT_ATOM_PARAMETER::INTEGER);
  }

  KTL_BOOL_VECTOR flags(RAM_FLAG_COUNT);
  store->get_flag_data(atom, CGA_FLAG_RAM_FLAGS, &flags);
  if (has_flag(flags, CDB_RAM_REG_DATA_OUT))
    m_param_list->emplace_back(names.clock, WYS_DV_CLOCK1);
  // At most one clear record is added: the plain clear wins when both flags are set, and the
  // sclear flag counts only for families that ask for it.
  if (has_flag(flags, CDB_RAM_CLEAR_OUTPUT))
    m_param_list->emplace_back(names.clear, "clear");
  else if (tests_sclear && has_flag(flags, CDB_RAM_SCLEAR_OUTPUT))
    m_param_list->emplace_back(names.clear, "sclear");

  // A LUT-RAM without a name (a design file may lack it) lists an empty logical name.
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  std::string path;
  if (name) {
    name->get_short_hpath(&path, HDB_HPATH_FORMAT_FULL);
  } else {
    // The pointer owns the message and frees it at the end of this block, after it is posted.
    std::unique_ptr<MSG_W> const warning(
        MSG_CUT::W::CUT_LUTRAM_WITHOUT_INSTANCE_NAME(cut_atom_message_name(atom)));
    warning->post();
  }
  m_param_list->emplace_back(names.logical_name, path);

  // The name may be null here; the setting is then looked up on the output term alone. With the
  // setting off or absent, the generated feed-through record stays as it is.
  if (feed_through_setting_on(atom, name)) {
    KTL_ENUM_BASE mode;
    store->get_enum_data(atom, CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, &mode);
    std::string current;
    astr_get_enum_data_user_string(CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, mode.get_int_value(), &current);
    // The current mode is read only to decide on the warning. Either don't-care mode passes
    // silently, though the record is still rewritten, so a plain don't care becomes the
    // constrained one without a message.
    if (current != WYS_ZEM_EC_MIXED_PORT_FEED_CONSTRAINED_DONT_CARE && current != WYS_ZEM_EC_MIXED_PORT_FEED_DONT_CARE) {
      std::unique_ptr<MSG_W> const warning(MSG_CUT::W::CUT_LUTRAM_CHANGING_MIXED_PORT_FEED_THROUGH_MODE_SETTING(
          names.feed_through_mode, atom->get_string_hpath(), current, WYS_ZEM_EC_MIXED_PORT_FEED_CONSTRAINED_DONT_CARE));
      cdb_add_msg_location(warning.get(), atom, false);
      warning->post();
    }
    // Erasing first keeps the generated record from standing beside the new one with a different
    // value.
    erase_record_named(names.feed_through_mode);
    m_param_list->emplace_back(names.feed_through_mode, WYS_ZEM_EC_MIXED_PORT_FEED_CONSTRAINED_DONT_CARE);
  }

  if (dump_switch.is_on()) dump_content(atom);
}
