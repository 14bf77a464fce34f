#include "fio/fio_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "fio/fio_path.h"

namespace {

std::atomic<unsigned> l_temporary_counter{0};

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t const written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string errno_text(int number) {
  return number == EISDIR ? "it is a directory" : std::strerror(number);
}

// The most bytes the process could ever hold: the machine's memory and swap, or less
// under an address-space limit.
std::size_t most_the_process_could_hold() {
  std::size_t most = std::numeric_limits<std::size_t>::max();
  struct sysinfo system {};
  if (::sysinfo(&system) == 0)
    most = (static_cast<std::size_t>(system.totalram) + system.totalswap) * system.mem_unit;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    most = std::min(most, static_cast<std::size_t>(limit.rlim_cur));
  return most;
}

// Room for the file's bytes, or false when no process could hold them. Where it could,
// a failed allocation is a shortage of memory, not the file's fault: the standard
// library's std::bad_alloc goes on to end the run as every other shortage does.
bool make_room(std::string& text, std::size_t size) {
  try {
    text.resize(size);
  } catch (std::bad_alloc const&) {
    if (size <= most_the_process_could_hold()) throw;
    return false;
  } catch (std::length_error const&) {
    return false;
  }
  return true;
}

// Reads the file, refusing one of more than `most` bytes.
bool read_file_of_at_most(std::string const& path, std::string& text, std::string* error, std::size_t most) {
  auto fail = [&](std::string const& why) {
    if (error) *error = why;
    return false;
  };
  // Non-blocking, so that a named pipe is refused below instead of waited on.
  int const fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno_text(errno));
  struct stat file {};
  if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
    std::string const why = S_ISDIR(file.st_mode) ? "it is a directory" : "not a regular file";
    ::close(fd);
    return fail(why);
  }
  auto const size = static_cast<std::size_t>(file.st_size);
  std::string const too_large = "it is too large to read (" + std::to_string(file.st_size) + " bytes)";
  if (size > most) {
    ::close(fd);
    return fail(too_large + ": no such file holds more than " + std::to_string(most));
  }
  std::string read;
  if (!make_room(read, size)) {
    ::close(fd);
    return fail(too_large);
  }
  std::size_t filled = 0;
  for (;;) {
    // A file may be longer than it said (or say nothing, as files of /proc do); a byte
    // past `most` tells one too long.
    if (filled == read.size() && !make_room(read, std::min(read.size() + 4096, most + 1))) {
      ::close(fd);
      return fail("it is too large to read");
    }
    ssize_t const got = ::read(fd, read.data() + filled, read.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::string const why = errno_text(errno);
      ::close(fd);
      return fail(why);
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (filled > most) return fail("it grew past " + std::to_string(most) + " bytes while read");
  read.resize(filled);
  text = std::move(read);
  return true;
}

}  // namespace

bool fio_read_file(std::string const& path, std::string& text, std::string* error) {
  return read_file_of_at_most(path, text, error, std::string().max_size());
}

bool fio_read_small_file(std::string const& path, std::string& text, std::string* error, std::size_t most) {
  return read_file_of_at_most(path, text, error, most);
}

void fio_take_owner_and_mode(int fd, std::string const& path) {
  struct stat old {};
  if (::stat(path.c_str(), &old) != 0) return;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither taken: the temporary stays the process's, and its set-id bits go below.
  }
  struct stat now {};
  mode_t mode = old.st_mode & 07777;
  if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid) mode &= ~(S_ISUID | S_ISGID);
  if (now.st_gid != old.st_gid) mode &= ~S_ISGID;
  ::fchmod(fd, mode);
}

int FIO_REPLACEMENT_FILE::create() {
  discard();
  fio_remove_stale_temporaries(m_path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_temporary = m_path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(l_temporary_counter.fetch_add(1));
    int const fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      fio_take_owner_and_mode(fd, m_path);
      // Kept to set the mode again before the rename: a write by a user without the
      // privilege clears the set-id bits.
      m_descriptor = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  int const why = errno;
  m_temporary.clear();
  errno = why;
  return -1;
}

bool FIO_REPLACEMENT_FILE::commit() {
  if (m_temporary.empty()) {
    errno = ENOENT;
    return false;
  }
  if (m_descriptor >= 0) fio_take_owner_and_mode(m_descriptor, m_path);
  close_descriptor();
  if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
    int const why = errno;
    discard();
    errno = why;
    return false;
  }
  m_temporary.clear();
  return true;
}

void FIO_REPLACEMENT_FILE::close_descriptor() {
  if (m_descriptor >= 0) ::close(m_descriptor);
  m_descriptor = -1;
}

void FIO_REPLACEMENT_FILE::discard() {
  close_descriptor();
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
}

bool fio_write_file_atomically(std::string const& path, std::string_view text, std::string* error) {
  FIO_REPLACEMENT_FILE file(path);
  auto fail = [&](char const* what) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
    return false;
  };
  int const fd = file.create();
  if (fd < 0) return fail("cannot create a temporary file beside it");
  bool const written = write_all(fd, text) && ::fsync(fd) == 0;
  int const write_errno = errno;
  if (::close(fd) != 0 || !written) {
    if (!written) errno = write_errno;
    return fail("cannot write");
  }
  if (!file.commit()) return fail("cannot rename the temporary file over it");
  return true;
}

namespace {

// The open flags of a C library mode, or -1 for a mode it does not know.
int open_flags_of(char const* mode) {
  if (!mode) return -1;
  bool const update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r': return update ? O_RDWR : O_RDONLY;
    case 'w': return (update ? O_RDWR : O_WRONLY) | O_CREAT;
    case 'a': return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return -1;
  }
}

// Opens a regular file with the flags: never through a link at the name, never waiting
// on a named pipe; `truncate` empties it once it is known to be one. -1 on failure,
// errno set (EINVAL for what is not a regular file).
int open_regular_file(std::string const& path, int flags, bool truncate) {
  int const fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat file {};
  bool const regular = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
  if (regular && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0 &&
      (!truncate || ::ftruncate(fd, 0) == 0))
    return fd;
  int const why = regular ? errno : EINVAL;
  ::close(fd);
  errno = why;
  return -1;
}

}  // namespace

bool fio_append_file(std::string const& path, std::string_view text, std::string* error) {
  int const fd = open_regular_file(path, O_WRONLY | O_CREAT | O_APPEND, false);
  if (fd < 0) {
    int const open_errno = errno;
    std::string const what = fio_describe_non_regular_file(path);
    if (error) *error = path + ": cannot open it: " + (what.empty() ? errno_text(open_errno) : "it is " + what);
    return false;
  }
  bool const written = write_all(fd, text);
  int const write_errno = errno;
  if (::close(fd) == 0 && written) return true;
  if (error) *error = path + ": cannot write: " + std::strerror(written ? errno : write_errno);
  return false;
}

std::FILE* FIO_FILE_SYSTEM::fopen(std::string const& path, char const* mode) {
  int const flags = open_flags_of(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  int const fd = open_regular_file(path, flags, mode[0] == 'w');
  std::FILE* const stream = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
  if (fd >= 0 && !stream) {
    int const why = errno;
    ::close(fd);
    errno = why;
  }
  return stream;
}

bool FIO_FILE_SYSTEM::is_writable(std::string const& path) {
  if (!exists(path)) return true;
  int const fd = open_regular_file(path, O_WRONLY, false);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int FIO_FILE_SYSTEM::fclose(std::FILE* file) { return file ? std::fclose(file) : EOF; }

std::string fio_describe_non_regular_file(std::string const& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return {};
  if (S_ISDIR(entry.st_mode)) return "a directory";
  if (S_ISLNK(entry.st_mode)) return "a symbolic link";
  if (S_ISFIFO(entry.st_mode)) return "a named pipe";
  if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode)) return "a device";
  return "not a regular file";
}

bool FIO_FILE_SYSTEM::exists(std::string const& path) {
  struct stat entry {};
  return ::lstat(path.c_str(), &entry) == 0;
}

bool FIO_FILE_SYSTEM::create(std::string const& directory) {
  if (directory.empty()) return false;
  for (std::size_t slash = directory.find('/', 1); ; slash = directory.find('/', slash + 1)) {
    std::string const part = directory.substr(0, slash);
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat entry {};
  return ::stat(directory.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode);
}
