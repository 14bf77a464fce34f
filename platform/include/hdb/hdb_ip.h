#pragma once
// The IP information of design instances: each instance's record, kept by the
// namespace whose names the instance's name belongs to.
#include "hdb/hdb_ip_basic_info.h"

class HDB_INSTANCE_NAME;

class HDB_IP {
 public:
  // The instance's record; an empty one (has_ip_info() false) for a null name, a name
  // of no namespace or one without IP information. The records are held in memory,
  // so `load` changes nothing.
  static HDB_IP_BASIC_INFO const& get_basic_ip_info(HDB_INSTANCE_NAME const* name, bool load);
  // Gives the instance its record (a name of no namespace keeps none).
  static void set_basic_ip_info(HDB_INSTANCE_NAME const* name, HDB_IP_BASIC_INFO info);
};
