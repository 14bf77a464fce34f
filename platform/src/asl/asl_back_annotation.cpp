// Back-annotation: the placement of the loaded design written into the settings.
#include "asl/asl_back_annotation.h"

#include <string>
#include <utility>
#include <vector>

#include "acf/acf_manager.h"
#include "hdb/acf_variables.h"
#include "cdb_atom_netlist_sys.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "khd/khd_root.h"
#include "msg/msg_internal_error.h"

namespace {

// The one delay-chain type that signals carry.
constexpr int SIGNAL_DELAY_CHAIN_TYPE = 8;

// The defaults mean "no design"; callers recognise that by the null state, which this struct does
// not own.
struct DESIGN {
  KHD_PARTITION_STATE const* state = nullptr;
  DEV_FAMILY_ENUM family = DEV_FAMILY_INVALID;
  DEV_PART_ENUM part = DEV_PART_INVALID;
};

// The loaded state of the design whose namespace is the revision's; no state when
// there is none.
DESIGN find_design(std::string const& revision, std::string const& design_name) {
  KHD_ROOT* root = KHD_ROOT::get();
  if (!root->has_design(design_name)) return {};
  KHD_PARTITION_STATE const* state = root->get_design(design_name)->get_top_partition()->get_current_state();
  // A design loaded for another revision is treated like none, so its placement cannot land in
  // this revision's settings.
  if (state == nullptr || !state->has_hdb() || state->get_namespace()->get_name() != revision) return {};
  CDB_CHIP_DB_ENTRY const& chip = *state->get_chip_entry();
  DEV_PART_ENUM part = DEV_PART_ENUM(chip.get_part_enum());
  // The stored part number is preferred; the device name is the fallback when that number is no
  // valid part.
  if (!DEV_PART_MANAGER::is_valid_part(part)) part = DEV_PART_MANAGER::get_part_enum_by_string(chip.get_device_name());
  DEV_FAMILY_ENUM family = DEV_FAMILY_ENUM(chip.get_user_family_enum());
  // The fallback derives the family from the part, so the part has to be settled first.
  if (!DEV_FAMILY_MANAGER::is_valid_family(family)) family = DEV_PART_MANAGER::get_family_of(part);
  return {state, family, part};
}

// One placed atom is enough; a partly placed design passes.
bool has_placed_atom(CDB_ATOM_NETLIST const& netlist) {
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_placed()) return true;
  return false;
}

// ASL_SUCCESS when the design can be back-annotated to a known part.
int check_design(DESIGN const& design) {
  if (design.state == nullptr || !DEV_PART_MANAGER::is_valid_part(design.part)) return ASL_NO_FITTED_DESIGN;
  return has_placed_atom(*design.state->get_atom_netlist()) ? ASL_SUCCESS : ASL_NO_FITTED_DESIGN;
}

// The manager holds one project at a time, and an open revision is not switched here: a different
// one is an error for the caller.
int check_open_settings(ACF_MANAGER const& settings, std::string const& revision) {
  if (settings.get_revision_name() != revision || settings.is_read_only()) return ASL_SETTINGS_UNAVAILABLE;
  return ASL_SUCCESS;
}

int open_settings(ACF_MANAGER& settings, std::string const& project_directory, std::string const& project_name,
                  std::string const& revision) {
  if (!settings.is_project_open()) {
    // In order, the flags say: create no project file, read the settings file, insist on a listed
    // revision, accept a missing settings file, apply the command-line assignments and detect
    // read-only files.
    if (!settings.open_project(project_directory, project_name, revision, false, true, true, true, true, true))
      return ASL_SETTINGS_UNAVAILABLE;
    // Marks the open as finished but leaves the project open, as write_settings needs it.
    settings.end_open_project(true);
  }
  return check_open_settings(settings, revision);
}

// Bits outside the known set are refused, and the pin locations are mandatory. Delay chains and
// node locations also depend on the family; when both are unsupported, the delay chains decide the
// result.
int check_mask(unsigned mask, DEV_FAMILY_ENUM family) {
  if ((mask & ~ASL_KNOWN_MASK_BITS) != 0 || (mask & ASL_PIN_LOCATIONS) == 0) return ASL_DEMOTION_NOT_ACCEPTED;
  if ((mask & ASL_DELAY_CHAINS) && !asl_family_supports_delay_chains(family)) return ASL_DEMOTION_NOT_ACCEPTED;
  if ((mask & ASL_NODE_LOCATION_BITS) && !asl_family_supports_node_locations(family))
    return ASL_NODE_LOCATIONS_NOT_SUPPORTED;
  return ASL_SUCCESS;
}

// An empty target makes the setting design-wide, as for the family and the device.
struct SETTING {
  ACF_VARIABLE_TYPE_ENUM variable;
  std::string target;
  std::string value;
};

// Gathers the settings the mask asks for, in netlist order.
class PLAN {
 public:
  // The plan keeps a reference to the design, which must outlive it.
  PLAN(DESIGN const& design, unsigned mask) : m_design(design), m_mask(mask), m_names(design.part) {}

  // Just gathers: the settings are neither read nor changed here, so the plan can be made before
  // the project is opened. Atoms without an instance name are passed over.
  void build() {
    if (m_mask & ASL_FAMILY) add(ACF_VARIABLE_FAMILY, {}, DEV_FAMILY_MANAGER::get_name(m_design.family));
    if (m_mask & ASL_DEVICE) add(ACF_VARIABLE_DEVICE, {}, DEV_PART_MANAGER::get_user_string_name(m_design.part));
    for (CDB_ATOM_NODE const* atom : m_design.state->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
      if (atom->get_instance_name() != nullptr) plan_atom(*atom);
  }
  std::vector<SETTING> const& settings() const { return m_settings; }
  std::vector<std::string>& left_out() { return m_left_out; }

 private:
  // A pin is covered by the pin locations wherever it sits (a pin placed elsewhere than
  // at a pad has no location to write); another atom by the class of its element.
  bool covers_location(CDB_ATOM_NODE const& atom) const {
    if (atom.is_pin()) return m_mask & ASL_PIN_LOCATIONS;
    switch (asl_element_class(atom.get_location_element())) {
      // Reached by an atom that is no pin but sits at a pad; it gets no location.
      case ASL_CLASS_PIN: return false;
      case ASL_CLASS_LOGIC: return m_mask & ASL_LOGIC_LOCATIONS;
      case ASL_CLASS_BLOCK: return m_mask & ASL_BLOCK_LOCATIONS;
    }
    return false;
  }

  // A pin's location names its ball only at a pad.
  std::string location_text(CDB_ATOM_NODE const& atom) const {
    int const element = atom.get_location_element();
    if (atom.is_pin() && asl_element_class(element) != ASL_CLASS_PIN) return {};
    return m_names.text(element, atom.get_location_index());
  }

  void plan_atom(CDB_ATOM_NODE const& atom) {
    bool const location = atom.is_placed() && covers_location(atom);
    bool const io = (m_mask & ASL_IO_SETTINGS) && atom.is_pin();
    bool const delay_chain = m_mask & ASL_DELAY_CHAINS;
    // Leaves before the hierarchical path is built for an atom that contributes nothing.
    if (!location && !io && !delay_chain) return;
    std::string const target = atom.get_string_hpath();
    if (location) {
      // An empty text means that the place has no name to write. The atom goes on the left-out
      // list, yet its I/O standard and delay chain are still planned.
      std::string text = location_text(atom);
      if (text.empty())
        m_left_out.push_back(target);
      else
        add(ACF_VARIABLE_LOCATION, target, std::move(text));
    }
    if (io) plan_io_standard(target);
    if (delay_chain) plan_delay_chain(atom, target);
  }

  // The standard the pin was compiled with: its own, else the design's default.
  void plan_io_standard(std::string const& target) {
    // These are the assignments stored with the loaded design, not the ones the manager has open,
    // which may have changed since.
    HDB_ASGN_CONTAINER const& compiled = m_design.state->get_namespace()->get_assignments();
    HDB_OPTION const* standard = compiled.find_option(ACF_VARIABLE_IO_STANDARD, target);
    if (standard == nullptr) standard = compiled.find_assignment(ACF_VARIABLE_DEFAULT_IO_STANDARD);
    // A standard that came from the design's default is also written to the pin itself.
    if (standard != nullptr) add(ACF_VARIABLE_IO_STANDARD, target, standard->get_value_text());
  }

  // The first input, in slot order, that uses a signal delay chain.
  void plan_delay_chain(CDB_ATOM_NODE const& atom, std::string const& target) {
    // Slots may be empty. If slot 0 is empty, slot 1 uses no such chain and slots 2 and 3 have
    // indexes 5 and 7, the atom gets "5" and slot 3 is not looked at.
    for (unsigned slot = 0; slot < atom.get_num_iterm_slots(); ++slot) {
      CDB_ATOM_ITERM const* term = atom.get_iterm_slot(slot);
      if (term == nullptr || !term->use_delay_chain(SIGNAL_DELAY_CHAIN_TYPE)) continue;
      add(ACF_VARIABLE_INPUT_DELAY_CHAIN, target,
          std::to_string(term->get_delay_chain_index(SIGNAL_DELAY_CHAIN_TYPE)));
      return;
    }
  }

  void add(ACF_VARIABLE_TYPE_ENUM variable, std::string target, std::string value) {
    m_settings.push_back({variable, std::move(target), std::move(value)});
  }

  DESIGN const& m_design;
  unsigned m_mask;
  ASL_LOCATION_NAMES m_names;
  std::vector<SETTING> m_settings;
  std::vector<std::string> m_left_out;
};

// The source stays empty, so set_value edits assignments without a source and leaves those that
// have one.
ACF_MGR_INPUT_PARAMETERS parameters_of(SETTING const& setting) {
  ACF_MGR_INPUT_PARAMETERS parameters;
  parameters.set_variable_type(setting.variable);
  parameters.set_target(setting.target);
  return parameters;
}

// Whether writing the setting would change anything.
bool needs_write(ACF_MANAGER const& settings, SETTING const& setting, unsigned mask) {
  // A missing value is written and an equal one is not. A differing location is replaced just when
  // the mask has ASL_REPLACE_LOCATIONS; other variables are overwritten without that bit.
  char const* current = settings.get_value(parameters_of(setting));
  if (current == nullptr) return true;
  if (setting.value == current) return false;
  return setting.variable != ACF_VARIABLE_LOCATION || (mask & ASL_REPLACE_LOCATIONS);
}

// Holds the settings' write lock for the scope unless the caller holds it already.
class WRITE_LOCK {
 public:
  explicit WRITE_LOCK(ACF_MANAGER& settings) : m_settings(settings) {
    m_held = settings.is_write_locked();
    // Does not wait: if another thread is in the way, held() is false and the caller reports it.
    // m_taken is set just for a lock acquired here, so the destructor leaves a lock the caller
    // already had.
    if (!m_held) m_taken = m_held = settings.write_lock(false);
  }
  ~WRITE_LOCK() {
    if (m_taken) m_settings.write_unlock(true);
  }
  // A copy would release the same lock a second time.
  WRITE_LOCK(WRITE_LOCK const&) = delete;
  WRITE_LOCK& operator=(WRITE_LOCK const&) = delete;
  bool held() const { return m_held; }

 private:
  ACF_MANAGER& m_settings;
  bool m_held = false;
  bool m_taken = false;
};

int write_settings(ACF_MANAGER& settings, std::vector<SETTING> const& planned, unsigned mask) {
  // Points into planned, which must stay unchanged until the writes are done.
  std::vector<SETTING const*> changes;
  for (SETTING const& setting : planned)
    if (needs_write(settings, setting, mask)) changes.push_back(&setting);
  // With nothing to change the call succeeds without needing the lock.
  if (changes.empty()) return ASL_SUCCESS;
  // Every value suits its variable (checked before the first write), so no write fails halfway.
  for (SETTING const* setting : changes)
    if (!acf_parse_variable_value(setting->variable, setting->value, nullptr, nullptr))
      return ASL_FAILED;
  WRITE_LOCK lock(settings);
  if (!lock.held()) return ASL_WRITE_LOCK_UNAVAILABLE;
  for (SETTING const* setting : changes) {
    std::string error;
    // The values were checked above, so a refusal here is an internal error and not a result for
    // the caller.
    if (!settings.set_value(parameters_of(*setting), setting->value, &error)) KINTERNAL_ERROR(error);
  }
  return ASL_SUCCESS;
}

}  // namespace

bool asl_supports_delay_chain_back_annotation(std::string const&, std::string const& revision,
                                              std::string const&, std::string const& design_name) {
  DESIGN const design = find_design(revision, design_name);
  return design.state != nullptr && asl_family_supports_delay_chains(design.family);
}

int asl_can_back_annotate(std::string const&, std::string const& revision, std::string const&,
                          std::string const& design_name) {
  if (int const result = check_design(find_design(revision, design_name)); result != ASL_SUCCESS) return result;
  // Opens nothing. With no project open the answer rests on the design alone, and trouble with the
  // settings files shows first in asl_back_annotate.
  ACF_MANAGER const& settings = *ACF_MANAGER::get_acf_manager();
  return settings.is_project_open() ? check_open_settings(settings, revision) : ASL_SUCCESS;
}

int asl_back_annotate(std::string const& project_directory, std::string const& revision,
                      std::string const& project_name, std::string const& design_name, unsigned mask,
                      std::vector<std::string>* left_out) {
  // The design and the mask are checked before the settings are touched, so a refused request does
  // not open a project. The values end up in the manager's settings in memory; this function does
  // not save them to a file.
  DESIGN const design = find_design(revision, design_name);
  if (int const result = check_design(design); result != ASL_SUCCESS) return result;
  if (int const result = check_mask(mask, design.family); result != ASL_SUCCESS) return result;
  PLAN plan(design, mask);
  plan.build();
  ACF_MANAGER& settings = *ACF_MANAGER::get_acf_manager();
  if (int const result = open_settings(settings, project_directory, project_name, revision); result != ASL_SUCCESS)
    return result;
  int const result = write_settings(settings, plan.settings(), mask);
  // The caller's list is replaced on success and left alone otherwise.
  if (result == ASL_SUCCESS && left_out) *left_out = std::move(plan.left_out());
  return result;
}
