// Location, region and I/O standard assignments that reach no node of the design.
#include <array>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_msgs.h"
#include "cut_util_internal.h"
#include "cut_util_sys.h"
#include "gen/gen_log.h"
#include "hdb/hdb_location_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"

namespace {

// The instance-section variables checked besides LOCATION, in the order they are looked up.
constexpr std::array SECTION_OPTION_TYPES{ACF_VARIABLE_PLACE_REGION,        ACF_VARIABLE_RESERVE_PLACE_REGION,
                                          ACF_VARIABLE_CORE_ONLY_PLACE_REGION, ACF_VARIABLE_ROUTE_REGION,
                                          ACF_VARIABLE_RESERVE_ROUTE_REGION,   ACF_VARIABLE_EMPTY_PLACE_REGION};
using TYPE_LIST = std::span<ACF_VARIABLE_TYPE_ENUM const>;

bool in_list(TYPE_LIST types, ACF_VARIABLE_TYPE_ENUM type) {
  for (ACF_VARIABLE_TYPE_ENUM listed : types)
    if (listed == type) return true;
  return false;
}

// Locates the sub-message at the node in the settings file, then adds it to the parent.
template <class PARENT>
PARENT* add_located_sub(PARENT* parent, MSG_POST* sub, char const* name) {
  MSG_ASE_LOCATION_SCHEMA schema(1);
  schema.add_iname(name, 0);
  sub->add_location(gen_get_ase_filename().fullpath(), schema, "", "");
  parent->add_sub_msg(sub);
  return parent;
}

MSG_W* add_loc_opt_sub_w_msg(MSG_W* parent, char const* name, bool empty_region) {
  if (!parent) parent = MSG_CUT::W::CUT_UNATTACHED_ASGN();
  MSG_POST* sub = empty_region ? MSG_CUT::W::CUT_UNATTACHED_ASGN_SUB_EMPTY_REGION(name)
                               : MSG_CUT::W::CUT_UNATTACHED_ASGN_SUB(name);
  return add_located_sub(parent, sub, name);
}

MSG_E* add_loc_opt_sub_e_msg(MSG_E* parent, char const* name, bool empty_region) {
  if (!parent) parent = MSG_CUT::E::CUT_UNATTACHED_ERROR_ASGN();
  MSG_POST* sub = empty_region ? MSG_CUT::E::CUT_UNATTACHED_ERROR_ASGN_SUB_EMPTY_REGION(name)
                               : MSG_CUT::E::CUT_UNATTACHED_ERROR_ASGN_SUB(name);
  return add_located_sub(parent, sub, name);
}

MSG_W* add_io_std_opt_sub_w_msg(MSG_W* parent, char const* name) {
  if (!parent) parent = MSG_CUT::W::CUT_UNATTACHED_IO_STANDARD_ASGN();
  return add_located_sub(parent, MSG_CUT::W::CUT_UNATTACHED_IO_STANDARD_ASGN_SUB(name), name);
}

void mark_used(HDB_OPTION const* opt) {
  if (opt->get_assignment() == nullptr) KINTERNAL_ERROR("opt->get_assignment() != nullptr");
  opt->get_assignment()->set_flag(HDB_ASSIGNMENT::FLAG_USED, nullptr);
}

bool is_used(HDB_ASSIGNMENT const& asgn) { return asgn.test_flag(HDB_ASSIGNMENT::FLAG_USED); }

// The instance section (kind INSTANCE, no name) of the current name manager's settings.
HDB_SECTION* find_instance_section() {
  HDB_NAME_MGR* mgr = hdb_get_current_name_mgr();
  return mgr ? HDB_SECTION::find_section(mgr->get_top_section(), HDB_SECTION_TYPE_INSTANCE, "") : nullptr;
}

// The names of the atom's output terms (unnamed ones left out), then its own
// when that is unique.
std::vector<HDB_INSTANCE_NAME const*> oterm_and_atom_names(CDB_ATOM_NODE const* atom) {
  std::vector<HDB_INSTANCE_NAME const*> names;
  for (CDB_ATOM_OTERM const* oterm : atom->coterms())
    if (HDB_INSTANCE_NAME const* name = oterm->get_instance_name()) names.push_back(name);
  if (atom->is_instance_name_unique()) {
    if (!atom->get_instance_name()) KINTERNAL_ERROR("iname");
    names.push_back(atom->get_instance_name());
  }
  return names;
}

class LOCATION_VALIDATION {
 public:
  explicit LOCATION_VALIDATION(CDB_CHIP_DB_ENTRY* entry)
      : m_netlist(entry->get_atom_netlist()),
        m_chip(entry->get_chip()),
        m_io(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(),
                                      static_cast<DEV_FAMILY_ENUM>(entry->get_base_family_enum()), false)) {
    KASSERT(m_chip != nullptr);
    m_chip->reset_assignment_flags(0);
    if (!cfg_is_on("assignment_check_section_options_for_individual_nodes_only", true)) return;
    m_section = find_instance_section();
    if (!m_section) return;
    m_section->reset_assignment_flags(0);
    m_section_types = SECTION_OPTION_TYPES;
  }

  bool run() {
    mark_reached_assignments();
    bool const as_errors = cfg_is_on("cmp_error_on_bad_assignment");
    if (m_section) collect_from_section();
    collect_from_chip();
    report_targets(as_errors);
    post_all();
    return !m_error_reported;
  }

 private:
  void mark_reached_assignments() {
    for (CDB_ATOM_NODE* atom : m_netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (atom == nullptr) KINTERNAL_ERROR("atom != nullptr");
      mark_location_options(atom);
      if (atom->is_pin()) mark_related_pin_names(atom);
      mark_io_standard_options(atom);
      if (m_section) mark_section_options(atom);
    }
  }

  static void mark_location_options(CDB_ATOM_NODE const* atom) {
    std::vector<HDB_INSTANCE_NAME const*> names{atom->get_instance_name()};
    for (CDB_ATOM_OTERM const* oterm : atom->coterms()) names.push_back(oterm->get_instance_name());
    std::vector<HDB_LOCATION_OPTION::OPTION*> options;
    HDB_LOCATION_OPTION::get_all_location_opt(names, options);
    for (HDB_OPTION const* opt : options) {
      if (opt == nullptr) KINTERNAL_ERROR("opt != nullptr");
      mark_used(opt);
    }
  }

  void mark_related_pin_names(CDB_ATOM_NODE* pin) const {
    std::vector<HDB_INSTANCE_NAME*> names;
    m_io->collect_all_inames_for_io_assignments_reading(pin, &names, false, false, false);
    for (HDB_INSTANCE_NAME const* name : names) {
      if (!name) continue;
      if (HDB_OPTION const* opt = HDB_LOCATION_OPTION::get_option(name, false)) mark_used(opt);
    }
  }

  static void mark_io_standard_options(CDB_ATOM_NODE const* atom) {
    auto mark = [](HDB_INSTANCE_NAME const* name) {
      if (HDB_OPTION const* opt = HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(name, ACF_VARIABLE_IO_STANDARD, false))
        mark_used(opt);
    };
    for (CDB_ATOM_OTERM const* oterm : atom->coterms())
      if (HDB_INSTANCE_NAME const* name = oterm->get_instance_name()) mark(name);
    if (atom->is_instance_name_unique()) mark(atom->get_instance_name());
  }

  void mark_section_options(CDB_ATOM_NODE const* atom) const {
    std::vector<HDB_INSTANCE_NAME const*> const names = oterm_and_atom_names(atom);
    for (ACF_VARIABLE_TYPE_ENUM type : m_section_types)
      for (HDB_INSTANCE_NAME const* name : names)
        if (HDB_OPTION const* opt = HDB_OPTION::get_option(name, type, false, HDB_OPTION_LOOKUP_INSTANCE_SECTION)) mark_used(opt);
  }

  bool skips_wirepeek_pin(HDB_ASSIGNMENT const& asgn) const { return skip_wirepeek_pin_w_msg(m_chip, asgn.get_target()); }

  void collect_from_section() {
    m_section->get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& asgn) {
      ACF_VARIABLE_TYPE_ENUM const type = asgn.get_acf_type();
      if (!is_used(asgn)) {
        if (!skips_wirepeek_pin(asgn) && in_list(m_section_types, type)) m_missing.insert(asgn.get_target());
      } else if (type == ACF_VARIABLE_EMPTY_PLACE_REGION) {
        m_empty_region.insert(asgn.get_target());
      }
    });
  }

  void collect_from_chip() {
    m_chip->get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& asgn) {
      ACF_VARIABLE_TYPE_ENUM const type = asgn.get_acf_type();
      bool const relevant = type == ACF_VARIABLE_LOCATION || in_list(m_section_types, type);
      if (is_used(asgn)) {
        if (type == ACF_VARIABLE_EMPTY_PLACE_REGION) m_empty_region.insert(asgn.get_target());
      } else if (type == ACF_VARIABLE_IO_STANDARD) {
        m_io_standard_warning = add_io_std_opt_sub_w_msg(m_io_standard_warning, asgn.get_target_str());
      } else if (relevant && !skips_wirepeek_pin(asgn)) {
        m_missing.insert(asgn.get_target());
      }
    });
  }

  void report_targets(bool as_errors) {
    report(m_missing, as_errors, false);
    report(m_empty_region, as_errors, true);
  }

  void report(std::set<std::string> const& targets, bool as_errors, bool empty_region) {
    for (std::string const& target : targets) {
      if (target == "|") continue;
      if (as_errors) {
        m_location_error = add_loc_opt_sub_e_msg(m_location_error, target.c_str(), empty_region);
        m_error_reported = true;
      } else {
        m_location_warning = add_loc_opt_sub_w_msg(m_location_warning, target.c_str(), empty_region);
      }
    }
  }

  void post_all() {
    for (MSG_POST* msg : std::initializer_list<MSG_POST*>{m_io_standard_warning, m_location_warning, m_location_error}) {
      if (!msg) continue;
      msg->post();
      delete msg;
    }
  }

  CDB_ATOM_NETLIST* m_netlist;
  HDB_CHIP* m_chip;
  std::unique_ptr<CUT_ATOM_IO> m_io;
  HDB_SECTION* m_section = nullptr;
  TYPE_LIST m_section_types;
  std::set<std::string> m_missing;       // unmarked targets, byte-wise order
  std::set<std::string> m_empty_region;  // marked targets of empty-region assignments
  MSG_W* m_io_standard_warning = nullptr;
  MSG_W* m_location_warning = nullptr;
  MSG_E* m_location_error = nullptr;
  bool m_error_reported = false;
};

}  // namespace

bool CUT_UTIL::validate_location_assignments(CDB_CHIP_DB_ENTRY* entry) {
  KASSERT(entry != nullptr);
  return LOCATION_VALIDATION(entry).run();
}
