#pragma once
// Options the library gives instance names: an assignment it made (or one a name
// already has) copied into the settings of a name's namespace, made to the name's
// hierarchy path, so that the option lookups of the name answer it at once.
#include <string>

#include "hdb/hdb_option.h"

class HDB_OPTION_TARGET {
 public:
  // The option the target then answers: a copy of the assignment in the namespace's
  // own assignments (HDB_NAMESPACE::get_assignments) made to the target's path. Null,
  // with the reason in `error`, for a null assignment, a null or root target, or a
  // target no namespace holds the settings of.
  static HDB_OPTION* create_option(HDB_ASSIGNMENT const* assignment, HDB_INSTANCE_NAME* target,
                                   std::string* error = nullptr);
  // The option copied onto another name in the same way.
  static HDB_OPTION* duplicate_option(HDB_OPTION const* option, HDB_INSTANCE_NAME* target,
                                      std::string* error = nullptr) {
    return create_option(option, target, error);
  }
};
