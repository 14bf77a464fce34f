// A pin's output load and input transition time from the user's settings, and the
// reporting default load of an I/O standard.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator discards the call's result, so the variable exists to run the initialisation
// during static construction. Objects in one translation unit are constructed in order of
// definition, which places the call after the memory initializer above.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using INT_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_INT>;
using TIME_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_TIME, ACF_VALUE_FREQUENCY>;

// Negative, so it cannot be confused with a load that passed checked_load.
constexpr int NO_LOAD = -1;
// One above the smallest 32-bit int, so an ordinary delay, even a negative one, does not read as
// missing.
constexpr int NO_TRANSITION_TIME = -2147483647;

HDB_INSTANCE_NAME const* checked_name(HDB_INSTANCE_NAME const* name) {
  if (!(name != 0)) KINTERNAL_ERROR("iname != 0");
  return name;
}

// A null atom is folded into the missing-name case, so both raise the same internal error.
HDB_INSTANCE_NAME const* pin_name(CDB_ATOM_NODE const* atom) {
  return checked_name(atom ? atom->get_instance_name() : nullptr);
}

// The atom must not be null. The callers here run pin_name on it first, which raises an error for
// null.
HDB_INSTANCE_NAME const* output_term_name(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* oterm = atom->get_primary_oterm();
  return checked_name(oterm ? oterm->get_instance_name() : nullptr);
}

int checked_load(int load, char const* option_name) {
  // Zero is a valid load. The -1 that leading_number gives for unusable text fails here, so such
  // text ends in an error and is not taken for a pin without a load.
  if (load < 0) {
    KINTERNAL_ERROR(std::string("Invalid value for ") + option_name + " option - needs to be a non-negative number");
  }
  return load;
}

// Whether the settings variable applies to the current device's family (true without a device).
bool applies_to_current_family(ACF_VARIABLE_TYPE_ENUM variable) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return !device || acf_variable_includes_family(variable, device->get_basic_info()->get_family_enum());
}

// A default-load text's leading decimal number; -1 for a text that starts with no digit.
int leading_number(std::string const& text) {
  int number = NO_LOAD;
  // The number stays at -1 when nothing can be parsed or the value overflows int.
  std::from_chars(text.data(), text.data() + text.size(), number);
  // The digit test also rejects a minus sign, which from_chars would accept: "-5" gives -1, "12pF"
  // gives 12 and "2.5" gives 2.
  return text.empty() || text[0] < '0' || text[0] > '9' ? NO_LOAD : number;
}

// The pin load the output-load sections give the pin's standard: the last one of the
// last section named by it; -1 without one.
int default_load_of_standard(CDB_ATOM_NODE const* atom, char const* option_name) {
  HDB_NAME_MGR const* manager = hdb_get_current_name_mgr();
  if (!manager) KINTERNAL_ERROR("Can't find HDB name manager");
  HDB_SECTION const* top = manager->get_top_section();
  if (!top) KINTERNAL_ERROR("Can't find CAP instance");
  DEV_IO_STANDARD_ENUM const standard = CUT_ATOM_IO::get_atom_io_std_using_cga(atom);
  int load = NO_LOAD;
  for (HDB_SECTION const* section : top->get_sections(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD)) {
    char const* name = section->get_name().c_str();
    // Names are validated before the comparison, so an unknown standard raises an error even when
    // this pin uses another one.
    if (!dstr_exists_dev_io_standard_enum_by_string(name)) {
      KINTERNAL_ERROR(std::string("Invalid I/O Standard ") + name + " found in I/O assignment");
    }
    if (dstr_get_dev_io_standard_enum_by_string(name) != standard) continue;
    // Empty means that the section holds no pin-load assignment. Such a section leaves the load of
    // an earlier one in place.
    std::optional<int> found;
    section->get_assignments().for_each_assignment([&](HDB_OPTION const& assignment) {
      if (assignment.get_type() == ACF_VARIABLE_OUTPUT_PIN_LOAD) found = leading_number(assignment.get_value_text());
    });
    if (!found) continue;
    load = checked_load(*found, option_name);
    // Reported per matching section: with loads of 5 and then 10, both are printed and 10 is
    // returned.
    if (msg_vdebug_is_enabled(2)) {
      msg_vdebug_impl(2, "Using %d pf as the output load capacitance for pin \"%s\".", load,
                      atom->get_instance_name()->get_hierarchy_path().c_str());
    }
  }
  return load;
}

}  // namespace

// Sources are tried from the most specific: the option on the pin, the option on its primary
// output term, then for the pin load the default of its I/O standard. The first option found
// decides, and a negative value in it raises an error instead of falling through to the next
// source.
int CUT_ATOM_IO::get_io_output_load(CDB_ATOM_NODE const* atom, bool secondary) {
  ACF_VARIABLE_TYPE_ENUM const variable = secondary ? ACF_VARIABLE_OUTPUT_SECONDARY_LOAD : ACF_VARIABLE_OUTPUT_PIN_LOAD;
  char const* option_name = secondary ? "OUTPUT_SECONDARY_LOAD" : "OUTPUT_PIN_LOAD";
  bool const for_family = applies_to_current_family(variable);
  HDB_INSTANCE_NAME const* name = pin_name(atom);
  if (INT_OPTION const* own = INT_OPTION::get_single_option(name, variable, for_family)) {
    return checked_load(own->get_value(), option_name);
  }
  // The term's name is resolved at this point, so a pin with its own option needs no primary
  // output.
  if (INT_OPTION const* term = INT_OPTION::get_single_option(output_term_name(atom), variable, true)) {
    return checked_load(term->get_value(), option_name);
  }
  return secondary ? NO_LOAD : default_load_of_standard(atom, option_name);
}

// Depends on the device and the standard, not on user settings. Missing data raises an error, so
// callers have no sentinel to test for.
int CUT_ATOM_IO::get_io_std_reporting_default_output_load(DEV_IO_STANDARD_ENUM standard) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_PAD_INFO const* pad_info = device ? device->get_pad_info() : nullptr;
  if (!(pad_info != 0)) KINTERNAL_ERROR("pad_info != 0");
  DEV_IO_STANDARD_DESC const* desc = pad_info->get_default_desc_for_io_standard(standard);
  if (!desc || !desc->is_valid_int_enum(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_LOAD)) {
    KINTERNAL_ERROR("Can't determine default io load");
  }
  return desc->get_int_data(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_LOAD);
}

// Later assignments overwrite earlier ones of the same qualifier.
int CUT_ATOM_IO::get_io_input_transition_time(CDB_ATOM_NODE const* atom, bool rise) {
  std::vector<TIME_OPTION*> options =
      TIME_OPTION::get_all_options(pin_name(atom), ACF_VARIABLE_INPUT_TRANSITION_TIME, true);
  // The term's options stand in for the pin's as a whole. If the pin carries just a rise value, a
  // fall value on the term is not consulted.
  if (options.empty()) {
    options = TIME_OPTION::get_all_options(output_term_name(atom), ACF_VARIABLE_INPUT_TRANSITION_TIME, true);
  }
  std::optional<int> general;
  int rising = NO_TRANSITION_TIME;
  int falling = NO_TRANSITION_TIME;
  for (TIME_OPTION const* option : options) {
    int const delay = option->get_value().convert_to_tsm_delay();
    if (option->get_argument_value(ACF_ARGUMENT_RISE)) {
      rising = delay;
    } else if (option->get_argument_value(ACF_ARGUMENT_FALL)) {
      falling = delay;
    } else {
      general = delay;
    }
  }
  // An unqualified value wins over the qualified ones whatever their order: with a general 500 and
  // a rise of 300, a rise query returns 500. With a fall value alone, a rise query returns the
  // no-time sentinel.
  if (general) return *general;
  return rise ? rising : falling;
}
