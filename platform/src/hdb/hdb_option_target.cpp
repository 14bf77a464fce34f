#include "hdb/hdb_option_target.h"

#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"

namespace {

HDB_OPTION* refuse(std::string* error, char const* reason) {
  if (error) *error = reason;
  return nullptr;
}

}  // namespace

HDB_OPTION* HDB_OPTION_TARGET::create_option(HDB_ASSIGNMENT const* assignment, HDB_INSTANCE_NAME* target,
                                             std::string* error) {
  if (!assignment) return refuse(error, "no assignment to make an option of");
  if (!target || target->is_root()) return refuse(error, "the option's target is no instance");
  HDB_NAMESPACE* ns = hdb_get_settings_namespace(target);
  if (!ns) return refuse(error, "no namespace holds the settings of the option's target");
  return ns->get_assignments().add_copy(*assignment, target->get_hierarchy_path());
}
