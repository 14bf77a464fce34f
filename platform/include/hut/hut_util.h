#pragma once
// Hierarchy utilities over the design's instance names: which message ids are
// disabled for an instance, and where the instance comes from (source file and
// line, library, source component, whether it is a macrofunction, its own message
// location schema). The design's loaders record these per instance; until
// recorded, every answer is empty.
#include <memory>
#include <string>
#include <vector>

#include "msg/msg_post.h"

class HDB_INSTANCE_NAME;

struct HUT_INAME_INFO {
  std::vector<unsigned> disabled_msg_ids;
  std::string src_filename;
  std::string src_line;
  std::string library;
  std::string source_component;
  bool is_macrofunction = false;
  // Where messages about the instance point in its source; null for none.
  std::shared_ptr<MSG_LOCATION_SCHEMA const> location_schema;
};

class HUT_UTIL {
 public:
  // True when the message id is disabled for this very instance; the message
  // being built is passed along for context and not changed.
  static bool is_message_disabled_for_iname(HDB_INSTANCE_NAME const* iname, unsigned id,
                                            MSG_POST const* msg);
  // Each answers a new string, empty when nothing is recorded.
  static std::string iname_get_src_filename(HDB_INSTANCE_NAME const* iname);
  static std::string iname_get_src_line(HDB_INSTANCE_NAME const* iname);
  static std::string iname_get_library(HDB_INSTANCE_NAME const* iname);
  static std::string iname_get_source_component(HDB_INSTANCE_NAME const* iname);
  static bool iname_is_macrofunction(HDB_INSTANCE_NAME const* iname);
  static std::shared_ptr<MSG_LOCATION_SCHEMA const> iname_get_location_schema(
      HDB_INSTANCE_NAME const* iname);

  // Locates the message at the instance: its own location schema when one is
  // recorded, and the instance-name node of its id; with set_hierarchy_path the
  // message's hierarchy path becomes the instance's.
  static void add_iname_location_to_msg(MSG_POST* msg, HDB_INSTANCE_NAME const* iname, bool set_hierarchy_path);
  // Locates the message at a netlist node named by the instance: the instance's own
  // location schema when recorded, and the netlist node of that id.
  static void add_node_location_to_msg(MSG_POST* msg, HDB_INSTANCE_NAME const* iname, unsigned node_id);

  // Recording, keyed by the instance's address: replace the whole record, disable
  // or enable one id, forget an instance (before it is destroyed), forget all.
  static void set_iname_info(HDB_INSTANCE_NAME const* iname, HUT_INAME_INFO info);
  static void set_message_disabled_for_iname(HDB_INSTANCE_NAME const* iname, unsigned id,
                                             bool disabled);
  static void forget_iname(HDB_INSTANCE_NAME const* iname);
  static void forget_all_inames();
};
