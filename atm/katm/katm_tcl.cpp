#include "katm_tcl.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "btcl/btcl.h"
#include "dbm/dbm_info.h"
#include "fio/fio_file.h"
#include "gen/gen_util.h"
#include "katm_mif_update.h"
#include "katm_tcl_args_auto.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_report_file.h"
#include "snaw/cdb_snaw.h"
#include "ver/ver_version.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("KATM");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The update of the design a script loaded; a script that loaded none gets the
// reason as its error, where the update itself would end in an internal error.
bool update_design_in_memory() {
  if (char const* reason = katm_mif_update_unready_reason()) {
    btcl_error_msg_impl("ERROR: %s", reason);
    return false;
  }
  return katm_update_mif_files_khd();
}

KATM_UPDATE_MIF_FN l_update_mif = &update_design_in_memory;

struct TYPE_NAME {
  char const* name;
  MSG_POST_TYPE type;
};
constexpr TYPE_NAME l_type_names[] = {
    {"Info", MSG_POST_INFO},
    {"Warning", MSG_POST_WARNING},
    {"Error", MSG_POST_ERROR},
    {"extra_info", MSG_POST_EXTRA_INFO},
    {"critical_warning", MSG_POST_CRITICAL_WARNING},
};

constexpr char const* l_banner_keys[] = {
    "IKEXE_SEPARATOR",
    "IKEXE_START_BANNER_PRODUCT",
    "IKEXE_START_BANNER_COMMANDLINE",
    "IKEXE_START_BANNER_TCL_ARGS",
    "IKEXE_ERROR_COUNT",
    "EKEXE_ERROR_COUNT",
};

// The array Tcl allocated for a split list, freed with the owner.
class TCL_ARRAY {
 public:
  explicit TCL_ARRAY(char const** data) : m_data(data) {}
  ~TCL_ARRAY() {
    if (m_data != nullptr) Tcl_Free(reinterpret_cast<char*>(m_data));
  }
  TCL_ARRAY(TCL_ARRAY const&) = delete;
  TCL_ARRAY& operator=(TCL_ARRAY const&) = delete;
  bool empty() const { return m_data == nullptr; }

 private:
  char const** m_data;
};

bool is_empty(char const* text) { return text == nullptr || *text == '\0'; }

// The type values of the names, in order; every illegal name gets its error.
bool to_types(std::vector<char const*> const& names, std::vector<MSG_POST_TYPE>& types) {
  bool ok = true;
  for (char const* name : names) {
    TYPE_NAME const* found = nullptr;
    for (auto const& type_name : l_type_names)
      if (gen_stricmp(name, type_name.name) == 0) found = &type_name;
    if (found != nullptr) {
      types.push_back(found->type);
    } else {
      btcl_error_msg_impl(KATM_AUTO_DBM_ERROR_ILLEGAL_MESSAGE_TYPE, name);
      ok = false;
    }
  }
  return ok;
}

struct MESSAGE_FILTER {
  std::vector<MSG_POST_TYPE> types;
  std::vector<char const*> help_ids;
  bool disable_all_banners = false;

  bool passes(MSG_POST const& msg) const {
    if (!types.empty() && std::find(types.begin(), types.end(), msg.get_type()) == types.end())
      return false;
    char const* key = msg.get_key().c_str();
    if (disable_all_banners)
      for (char const* banner : l_banner_keys)
        if (gen_stricmp(key, banner) == 0) return false;
    if (help_ids.empty()) return true;
    for (char const* id : help_ids)
      if (gen_stricmp(key, id) == 0) return true;
    return false;
  }
};

// Counts in the order of the command's answer: info, extra info, warning,
// critical warning, error.
struct MESSAGE_COUNTS {
  int counts[5] = {0, 0, 0, 0, 0};

  void add(MSG_POST_TYPE type) {
    switch (type) {
      case MSG_POST_INFO:
        ++counts[0];
        break;
      case MSG_POST_EXTRA_INFO:
        ++counts[1];
        break;
      case MSG_POST_WARNING:
        ++counts[2];
        break;
      case MSG_POST_CRITICAL_WARNING:
        ++counts[3];
        break;
      case MSG_POST_ERROR:
        ++counts[4];
        break;
      default:
        KINTERNAL_ERROR("Found illegal message type");
    }
  }
  void append_to_result(Tcl_Interp* interp) const {
    for (int const count : counts) Tcl_AppendElement(interp, std::to_string(count).c_str());
  }
};

bool read_report(char const* file, MSG_REPORT_FILE& report) {
  std::error_code ec;
  if (is_empty(file) || !std::filesystem::exists(file, ec)) return false;
  report.set_file_name(file);
  return report.read_messages(nullptr);
}

}  // namespace

KATM_UPDATE_MIF_FN katm_tcl_set_update_mif_function(KATM_UPDATE_MIF_FN update) {
  return std::exchange(l_update_mif, update);
}

char const** katm_convert_to_vector(Tcl_Interp* interp, char const* text,
                                    std::vector<char const*>* list) {
  if (list == nullptr) KINTERNAL_ERROR("string_vector != NULL");
  list->clear();
  if (is_empty(text)) return nullptr;
  int count = 0;
  char const** elements = nullptr;
  if (Tcl_SplitList(interp, text, &count, &elements) != TCL_OK) return nullptr;
  list->assign(elements, elements + count);
  return elements;
}

int katm_update_mif(ClientData, Tcl_Interp*, int argc, char const** argv) {
  BTCL_ARGS args;
  bool help = false;
  if (int const code = katm_init_update_mif(&args, &help, argc, argv); code != TCL_OK || help)
    return code;
  if (l_update_mif()) return TCL_OK;
  btcl_error_msg_impl("ERROR: The update of memory-initialisation files failed.");
  return TCL_ERROR;
}

int katm_is_database_compatible(ClientData, Tcl_Interp* interp, int argc, char const** argv) {
  BTCL_ARGS args;
  bool help = false;
  if (int const code = katm_init_is_database_compatible(&args, &help, argc, argv);
      code != TCL_OK || help)
    return code;
  char const* file = args.get_value(KATM_AUTO_ARG_DB_INFO);
  // A file that is not there is no database of another version.
  if (!FIO_FILE_SYSTEM::exists(file != nullptr ? file : "")) {
    btcl_error_msg_impl("ERROR: The database information file %s does not exist.", file != nullptr ? file : "");
    return TCL_ERROR;
  }
  bool const compatible =
      DBM_INFO::is_version_consistent(file, false, false) &&
      DBM_INFO::get_version_index(file) == ver_get_current_version_index_number();
  // A new object: the current result object may be shared.
  Tcl_SetObjResult(interp, Tcl_NewIntObj(compatible ? 1 : 0));
  return TCL_OK;
}

int katm_check_netlist_for_import_database(ClientData, Tcl_Interp* interp, int argc,
                                           char const** argv) {
  BTCL_ARGS args;
  bool help = false;
  if (int const code = katm_init_check_netlist_for_import_database(&args, &help, argc, argv);
      code != TCL_OK || help)
    return code;
  // Words, never a script text: the values arrive exactly as they were given.
  return btcl_tcl_eval_words(
      interp,
      {"_internal_check_netlist_for_import_database_internal_",
       args.get_value(KATM_AUTO_ARG_REVISION), args.get_value(KATM_AUTO_ARG_PROJECT)},
      false);
}

int katm_read_message_file(ClientData, Tcl_Interp* interp, int argc, char const** argv) {
  BTCL_ARGS args;
  bool help = false;
  if (int const code = katm_init_read_message_file(&args, &help, argc, argv);
      code != TCL_OK || help)
    return code;

  MESSAGE_FILTER filter;
  filter.disable_all_banners = args.is_set(KATM_AUTO_ARG_DISABLE_ALL_BANNERS);
  bool const count_only = args.is_set(KATM_AUTO_ARG_GET_MESSAGE_COUNT);
  char const* help_ids_text = args.get_value(KATM_AUTO_ARG_HELP_IDS);
  char const* types_text = args.get_value(KATM_AUTO_ARG_TYPES);
  std::vector<char const*> type_names;
  // A value that is no list is refused with Tcl's reason rather than matching everything.
  TCL_ARRAY const help_ids(katm_convert_to_vector(interp, help_ids_text, &filter.help_ids));
  if (help_ids.empty() && !is_empty(help_ids_text)) return TCL_ERROR;
  TCL_ARRAY const types(katm_convert_to_vector(interp, types_text, &type_names));
  if (types.empty() && !is_empty(types_text)) return TCL_ERROR;
  if (!to_types(type_names, filter.types)) return TCL_ERROR;

  char const* file = args.get_value(KATM_AUTO_ARG_KMSG);
  MSG_REPORT_FILE report("");
  if (!read_report(file, report)) {
    btcl_error_msg_impl(KATM_AUTO_DBM_ERROR_KMSG_READ_FAILED, file);
    return TCL_ERROR;
  }
  MESSAGE_COUNTS counts;
  for (auto const& msg : report.get_messages()) {
    if (!filter.passes(*msg)) continue;
    counts.add(msg->get_type());
    if (!count_only) msg->post();
  }
  counts.append_to_result(interp);
  return TCL_OK;
}
