/*
 * Keeps a process-wide record of logged name and value pairs and of the current revision's file.
 * Both live in one state object behind one mutex, and the getters return copies made under the
 * lock. The mutex is not recursive, so a function holding it must not call another one here that
 * takes it.
 */
#include "gen/gen_log.h"

#include <cstdio>
#include <mutex>

#include "cfg/cfg.h"
#include "fio/fio_file.h"

namespace {

struct GEN_LOG_STATE {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::uint64_t>> cookies;
  FIO_PATH ase_file;
};

GEN_LOG_STATE& state() {
  static GEN_LOG_STATE log;
  return log;
}

}  // namespace

void gen_log_cookie(char const* name, std::uint64_t value) {
  std::string const text = name ? name : "";
  std::string const file = cfg_get_value("gen_cookie_log");
  // Held over the file write too, so that lines stand in the file in the order of the list.
  std::lock_guard lock(state().mutex);
  state().cookies.emplace_back(text, value);
  if (file.empty()) return;
  if (std::FILE* log = FIO_FILE_SYSTEM::fopen(file, "a")) {
    std::fprintf(log, "%s = %llu\n", text.c_str(), static_cast<unsigned long long>(value));
    FIO_FILE_SYSTEM::fclose(log);
  }
}

std::vector<std::pair<std::string, std::uint64_t>> gen_get_logged_cookies() {
  std::lock_guard lock(state().mutex);
  return state().cookies;
}

void gen_clear_logged_cookies() {
  std::lock_guard lock(state().mutex);
  state().cookies.clear();
}

FIO_PATH gen_get_ase_filename() {
  std::lock_guard lock(state().mutex);
  return state().ase_file;
}

FIO_PATH gen_get_ppl_filename() {
  FIO_PATH path = gen_get_ase_filename();
  // Changes a copy: revision "top" is stored as "top.ksf" and gives "top.ppl" here. With no
  // revision set the path stays without a name.
  if (!path.get_base_name().empty()) path.set_extension("ppl");
  return path;
}

std::string gen_get_project_dir_path() { return gen_get_ase_filename().get_directory(); }

void gen_set_current_revision(std::string const& directory, std::string const& revision) {
  FIO_PATH path;
  path.change_directory(directory);
  path.set_base_name(revision);
  path.set_extension("ksf");
  std::lock_guard lock(state().mutex);
  state().ase_file = path;
}
