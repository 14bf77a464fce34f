#include "cut_msgs_instance.h"

#include <cstdarg>
#include <memory>
#include <string>

#include "hdb/hdb_instance_name.h"
#include "hut/hut_util.h"
#include "msg/msg_index.h"
#include "msg/msg_internal_error.h"

namespace {

std::string path_of(HDB_INSTANCE_NAME const& instance) {
  std::string path;
  instance.get_hpath_to_root(&path);
  return path;
}

// The instance's library; an instance outside any name table is an impossible
// state of the design's names.
std::string library_of(HDB_INSTANCE_NAME const& instance) {
  if (instance.get_table() == nullptr)
    ::msg_internal_error(KMODULE_NAME, "h/hdb_name_sys", 1356, "m_namespace != nullptr");
  return HUT_UTIL::iname_get_library(&instance);
}

// Where the instance comes from. A plain instance (not a macrofunction) shows
// its parent's source component, and its parent's library, file and line when
// its own are unknown.
void add_instance_origin(MSG_POST& msg, HDB_INSTANCE_NAME const& instance) {
  std::string const path = path_of(instance);
  msg.set_hierarchy_path(path);

  HDB_INSTANCE_NAME const* const parent = instance.get_parent();
  bool const macrofunction = HUT_UTIL::iname_is_macrofunction(&instance);
  bool const falls_back = parent && !macrofunction;

  std::string library = library_of(instance);
  if (library.empty() && falls_back) library = library_of(*parent);

  HDB_INSTANCE_NAME const* const component_owner = macrofunction ? &instance : parent;
  std::string const component =
      component_owner ? HUT_UTIL::iname_get_source_component(component_owner) : std::string();

  HDB_INSTANCE_NAME const* origin = &instance;
  std::string file = HUT_UTIL::iname_get_src_filename(origin);
  if (file.empty() && falls_back) {
    origin = parent;
    file = HUT_UTIL::iname_get_src_filename(origin);
  }
  std::string const line = HUT_UTIL::iname_get_src_line(origin);

  msg.add_tag(MSG_TAG_SOURCE_COMPONENT, component);
  msg.add_tag(MSG_TAG_LIBRARY, library);
  msg.add_tag(MSG_TAG_HIERARCHY_PATH, path);
  msg.add_tag(MSG_TAG_SOURCE_FILE, file);
  msg.add_tag(MSG_TAG_SOURCE_LINE, line);
}

}  // namespace

MSG_W* cut_build_instance_warning(HDB_INSTANCE_NAME const* instance, unsigned id, int level,
                                  char const* literal, ...) {
  if (!instance && MSG_INDEX::get_default_index()->is_suppressed(id)) return new MSG_W_NULL();
  // Held so that a failing hierarchy query does not leak it.
  auto msg = std::make_unique<MSG_W>(nullptr);
  if (instance && HUT_UTIL::is_message_disabled_for_iname(instance, id, msg.get()))
    msg->set_suppressed(true);
  va_list args;
  va_start(args, literal);
  msg->fill_args(literal, args);
  va_end(args);
  if (level >= 0) msg->set_severity_level(level);
  msg->set_id(id);
  if (instance) add_instance_origin(*msg, *instance);
  return msg.release();
}
