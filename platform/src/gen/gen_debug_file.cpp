/*
 * Opens and writes debug files whose failure must not stop the run. An error becomes a warning
 * with a readable reason, and the caller gets a null file or false.
 */
#include "gen/gen_debug_file.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "fio/fio_file.h"
#include "msg/msg_post.h"

namespace {

std::string reason_of(int error) {
  switch (error) {
    case ELOOP: return "it is a symbolic link";
    case ENXIO: return "it is a named pipe";
    case EISDIR: return "it is a directory";
    case EINVAL: return "it is not a regular file";
    default: return std::strerror(error);
  }
}

// Warns once per path for the whole process, so a later failure of another kind on that path stays
// silent. The lock is released before the message is posted.
void warn_once(std::string const& path, int error) {
  static std::mutex mutex;
  static auto& warned = *new std::set<std::string>;  // debug files may be written while statics go
  {
    std::lock_guard lock(mutex);
    if (!warned.insert(path).second) return;
  }
  MSG_W warning;
  warning.set_text("Cannot write the debug file \"" + path + "\": " + reason_of(error) + "; the run goes on without it",
                   {});
  warning.post();
}

}  // namespace

std::FILE* gen_open_debug_file(std::string const& path, bool append) {
  std::FILE* const file = FIO_FILE_SYSTEM::fopen(path, append ? "a" : "w");
  if (!file) warn_once(path, errno);
  return file;
}

bool gen_write_debug_file(std::string const& path, std::string_view text) {
  std::FILE* const file = gen_open_debug_file(path);
  if (!file) return false;
  bool const written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose() may change errno, so the write's error is saved first. Buffered text may reach the
  // file only in fclose(), so its failure counts as well.
  int const error = errno;
  if (std::fclose(file) != 0 || !written) {
    warn_once(path, written ? errno : error);
    return false;
  }
  return true;
}
