#include "kcu/kcu_framework.h"

#include <cctype>
#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "cmp/cmp_facade.h"
#include "fio/fio_path.h"
#include "kexe/kexe_framework_impl.h"
#include "msg/msg_post.h"

namespace {

// A revision names files in the project directory, so it must be a plain file name.
bool revision_handler(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  if (!fio_is_plain_file_name(value)) {
    msg_post_plain_error(fmt::format("\"{}\" cannot name a revision: a revision name is a file name without '/', "
                                     "and not . or ..", value));
    return false;
  }
  static_cast<KCU_FRAMEWORK*>(kexe_get_framework())->set_cap(value);
  return true;
}

// The revision names the revision's files, so like a file option it needs its value.
KEXE_OPTION_DEFINITION const l_kcu_options[] = {
    {ACF_VARIABLE_NONE, "rev", nullptr, nullptr, "revision name", KEXE_ARG_FILE, 0,
     &revision_handler, "REVISION", "kcu.options.hlp", {0, 0}, nullptr, nullptr},
    {},
};

bool is_name_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

}  // namespace

KCU_FRAMEWORK::KCU_FRAMEWORK(FSTR_EXECUTABLE_ENUM exe, bool parallel_capable)
    : KEXE_FRAMEWORK(exe, parallel_capable) {}

KCU_FRAMEWORK::~KCU_FRAMEWORK() { delete m_facade; }

bool KCU_FRAMEWORK::create_facade() {
  if (!m_facade) m_facade = new CMP_FACADE(get_project(), get_cap());
  return true;
}

std::string KCU_FRAMEWORK::get_message_file_project() const {
  std::string const name = kcu_get_design_name(get_project());
  if (name.empty()) return {};
  std::string_view const project = get_project();
  auto const slash = project.rfind('/');
  std::string path = std::string(slash == std::string_view::npos ? "" : project.substr(0, slash + 1)) + name;
  // A project that does not exist gets no message file.
  std::error_code ignored;
  if (!std::filesystem::exists(path + ".kpf", ignored)) return {};
  return path;
}

void KCU_FRAMEWORK::add_assignment(ACF_VARIABLE_TYPE_ENUM variable, char const* value) {
  m_assignments.emplace_back(variable, value ? value : "");
}

void kcu_do_set_up_kmsg_for_tcl_mode(KCU_FRAMEWORK* framework) {
  kexe_detail::set_message_file_for_project(*framework);
}

KEXE_OPTION_DEFINITION const* kcu_get_common_options() { return l_kcu_options; }

std::string kcu_get_design_name(char const* name) {
  std::string_view path = name ? name : "";
  if (auto const slash = path.rfind('/'); slash != std::string_view::npos)
    path.remove_prefix(slash + 1);
  if (path.size() > 4 && path.substr(path.size() - 4) == ".kpf") path.remove_suffix(4);
  if (path.empty()) return {};
  for (char const c : path)
    if (!is_name_character(c)) return {};
  return std::string(path);
}
