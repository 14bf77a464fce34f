/*
 * Formats names, writes debug lines and posts or logs messages for the DSP utilities, holding no
 * state but the cached dump switch: started flags and errors stay with their callers.
 */
#include "cut_mac_msg_util.h"

#include <cstdio>
#include <filesystem>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "gen/gen_debug_file.h"
#include "gen/gen_log.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {
// A std::string must not be built from a null pointer, so a missing name becomes empty text.
std::string name_or_empty(char const* name) { return name ? name : ""; }

bool dump_switch_on() {
  static CFG_READ_ONCE_SWITCH const dump("dump_mac_unified_util", false);
  return dump.is_on();
}
}  // namespace

void cut_mac_vdump_debug_file(char const* file_name, bool debug_dump, bool* started, char const* format,
                              va_list args) {
  // With both switches off *started stays untouched, so the file is emptied by the first line that
  // passes this test, not by the first call.
  if (!dump_switch_on() && !debug_dump) return;
  std::string const path = (std::filesystem::path(gen_get_project_dir_path()) / file_name).string();
  std::FILE* file = gen_open_debug_file(path, *started);
  *started = true;
  if (!file) return;
  std::vfprintf(file, format, args);
  std::fclose(file);
}

std::string cut_mac_atom_name(CDB_ATOM_NODE const* atom) { return atom->get_string_hpath(); }

std::string cut_mac_input_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return name_or_empty(CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port));
}

std::string cut_mac_output_port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return name_or_empty(CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), port));
}

void cut_mac_post_or_log_error(MSG_E* error, bool dont_post) {
  if (!error) KINTERNAL_ERROR("error_msg != 0");
  if (!dont_post) {
    error->post();
    return;
  }
  // The text travels as an argument, so a percent sign in it is not read as a format.
  msg_vdebug_impl(2, "%s", ("atom check failure: " + error->get_msg_text()).c_str());
}

void cut_mac_post_warning(CDB_ATOM_NODE const* atom, MSG_W* warning) {
  cdb_add_msg_location(warning, atom, false);
  msg_post(warning, nullptr);
}
