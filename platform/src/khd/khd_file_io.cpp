/*
 * Reads whole files into zero-padded memory, and replaces files by renaming a finished temporary
 * over them. KHD_FILE_BUFFER maps a file, or copies it to the heap when it is empty or cannot be
 * mapped. KHD_ATOMIC_FILE is used as open(), then append() as often as needed, then commit().
 * Write errors are remembered until commit() reports them; a failure or destruction before the
 * rename removes the temporary and leaves the target's content alone.
 */
#include "khd/khd_file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

#include "fio/fio_file.h"
#include "fio/fio_path.h"

namespace {

std::atomic<KHD_BEFORE_RENAME_HOOK> l_before_rename{nullptr};
std::atomic<unsigned> l_temporary_counter{0};

constexpr std::size_t WRITE_CHUNK = std::size_t{1} << 20;
// Pieces at least this long are written as they come, not copied into the buffer.
constexpr std::size_t DIRECT_WRITE = std::size_t{64} << 10;

std::string reason(int error_number) { return std::strerror(error_number); }

std::string directory_of(std::string const& path) {
  // "a.txt" gives ".", "/a.txt" gives "/" and "d/a.txt" gives "d".
  auto const slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool write_all(int fd, char const* data, std::size_t size) {
  while (size > 0) {
    // A write may take just part of the data, so the loop goes on from where it stopped. On false,
    // errno still holds the cause for the caller.
    ssize_t const written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// The file a rename replaced is given back (its blocks, its cached pages) when its last
// reference goes: a quarter of a second for hundreds of megabytes. A thread of its own
// lets that reference go, so the writer does not wait for it.
void close_in_background(int fd) {
  if (fd < 0) return;
  pthread_attr_t attributes;
  pthread_t thread;
  bool started = false;
  if (::pthread_attr_init(&attributes) == 0) {
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto const close_fd = [](void* held) -> void* {
      ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(held)));
      return nullptr;
    };
    // The descriptor travels as the pointer value itself, so nothing on this stack has to outlive
    // the call.
    started = ::pthread_create(&thread, &attributes, close_fd, reinterpret_cast<void*>(std::intptr_t{fd})) == 0;
    ::pthread_attr_destroy(&attributes);
  }
  // Without a thread the descriptor is closed here, and the caller waits after all.
  if (!started) ::close(fd);
}

void sync_directory(std::string const& directory) {
  int const fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  // The rename has already happened by now, so a directory that cannot be opened or synced is not
  // reported as a failed commit.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool KHD_FILE_BUFFER::read(std::string const& path, std::string* error, std::size_t most) {
  // Non-blocking, so that a named pipe is refused below instead of waited on.
  int const fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = path + ": " + reason(errno);
    return false;
  }
  struct stat status{};
  bool const known = ::fstat(fd, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    // The reason is taken before close(), which may overwrite errno.
    std::string const why = !known ? reason(errno) : S_ISDIR(status.st_mode) ? "is a directory" : "not a regular file";
    ::close(fd);
    if (error) *error = path + ": " + why;
    return false;
  }
  std::size_t const expected = static_cast<std::size_t>(status.st_size);
  if (expected > most) {
    ::close(fd);
    if (error)
      *error = path + ": it is too large to read (" + std::to_string(expected) +
               " bytes): no such file holds more than " + std::to_string(most);
    return false;
  }
  // A refusal above leaves the buffer's former content in place; a failure below leaves it empty.
  reset();
  // A mapping of length zero is an error, so an empty file takes the heap path and ends up as size
  // 0 followed by padding.
  if (expected > 0 && map(fd, expected)) {
    ::close(fd);
    return true;
  }
  // The nothrow form turns a failed allocation into an error message instead of an exception.
  std::unique_ptr<char[]> data(new (std::nothrow) char[expected + PADDING]);
  if (!data) {
    ::close(fd);
    if (error) *error = path + ": it is too large to read (" + std::to_string(expected) + " bytes)";
    return false;
  }
  std::size_t size = 0;
  while (size < expected) {
    ssize_t const got = ::read(fd, data.get() + size, expected - size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  int const saved = errno;
  ::close(fd);
  if (size != expected) {
    if (error) *error = path + ": " + (size < expected ? "read failed: " + reason(saved) : "changed while read");
    return false;
  }
  std::memset(data.get() + size, 0, PADDING);
  m_copy = std::move(data);
  m_data = m_copy.get();
  m_size = size;
  return true;
}

// Reserves the file's pages and a zero page behind them, then maps the file over the
// front. Files are replaced by renaming, never written in place, so the text stays
// as it was when mapped.
bool KHD_FILE_BUFFER::map(int fd, std::size_t size) {
  std::size_t const page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds the text plus PADDING up to whole pages, so the padding exists even when the text ends
  // on a page boundary: with 4096-byte pages, a 4096-byte file takes at least two.
  std::size_t const length = (size + PADDING + page - 1) / page * page;
  void* const area = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) return false;
  // MAP_FIXED replaces just the front pages of the reserved area. The rest of the file's last page
  // reads as zeros, and a page behind it stays anonymous and zero.
  if (::mmap(area, size, PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
    ::munmap(area, length);
    return false;
  }
  ::madvise(area, size, MADV_SEQUENTIAL);
  m_data = static_cast<char*>(area);
  m_size = size;
  // The length of the whole area, not of the text; non-zero also tells reset() and
  // release_before() that the data is mapped rather than in m_copy.
  m_mapped = length;
  return true;
}

void KHD_FILE_BUFFER::release_before(std::size_t offset) const {
  if (m_mapped == 0) return;
  std::size_t const page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds down so that the page holding the offset stays: with 4096-byte pages, offset 10000
  // releases the first 8192 bytes. A released page is read from the file again if touched.
  std::size_t const whole = std::min(offset, m_size) / page * page;
  if (whole > 0) ::madvise(m_data, whole, MADV_DONTNEED);
}

void KHD_FILE_BUFFER::reset() {
  if (m_mapped != 0) ::munmap(m_data, m_mapped);
  m_copy.reset();
  m_data = nullptr;
  m_size = m_mapped = 0;
}

KHD_FILE_BUFFER::~KHD_FILE_BUFFER() { reset(); }

void KHD_FILE_BUFFER::assign(std::string_view text) {
  // The old content goes first, so the text must not be a view into this buffer.
  reset();
  m_copy = std::make_unique<char[]>(text.size() + PADDING);
  std::memcpy(m_copy.get(), text.data(), text.size());
  std::memset(m_copy.get() + text.size(), 0, PADDING);
  m_data = m_copy.get();
  m_size = text.size();
}

KHD_ATOMIC_FILE::KHD_ATOMIC_FILE(std::string path) : m_path(std::move(path)) {}

KHD_ATOMIC_FILE::~KHD_ATOMIC_FILE() { discard(); }

bool KHD_ATOMIC_FILE::open(std::string* error) {
  discard();
  fio_remove_stale_temporaries(m_path);
  // A fresh name per attempt; O_EXCL keeps two writers apart and the mode follows
  // the umask, as for any new file.
  for (int attempt = 0; m_fd < 0; ++attempt) {
    m_temporary = m_path + ".tmp." + std::to_string(::getpid()) + "." +
                  std::to_string(l_temporary_counter.fetch_add(1));
    m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name collision is tried again, and not without end; another error gives up at once.
    if (m_fd < 0 && (errno != EEXIST || attempt > 100)) {
      // No file of this name was created here, so the name is cleared before fail() reaches
      // discard(), which would unlink it.
      m_temporary.clear();
      return fail(error, "cannot create a temporary file beside it: " + reason(errno));
    }
  }
  m_buffer.reserve(WRITE_CHUNK + 4096);
  m_write_errno = 0;
  return true;
}

void KHD_ATOMIC_FILE::append(std::string_view text) {
  // A short piece that would fill the buffer to WRITE_CHUNK also goes past it, after a flush, so
  // the order of the text is kept.
  if (text.size() < DIRECT_WRITE && m_buffer.size() + text.size() < WRITE_CHUNK) {
    m_buffer.append(text);
    return;
  }
  // Large pieces go straight to the file, behind what is buffered.
  flush();
  write(text);
}

void KHD_ATOMIC_FILE::append(char c) {
  m_buffer.push_back(c);
  if (m_buffer.size() >= WRITE_CHUNK) flush();
}

bool KHD_ATOMIC_FILE::flush() {
  write(m_buffer);
  m_buffer.clear();
  return m_fd >= 0 && m_write_errno == 0;
}

void KHD_ATOMIC_FILE::write(std::string_view text) {
  // After the first error nothing more is written, so m_write_errno keeps the original cause.
  if (m_fd < 0 || m_write_errno != 0 || text.empty()) return;
  if (!write_all(m_fd, text.data(), text.size())) m_write_errno = errno ? errno : EIO;
}

bool KHD_ATOMIC_FILE::commit(std::string* error) {
  if (m_fd < 0) return fail(error, "no temporary file is open");
  if (!flush()) return fail(error, "cannot write: " + reason(m_write_errno));
  fio_take_owner_and_mode(m_fd, m_path);
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (::fsync(m_fd) != 0) return fail(error, "cannot sync: " + reason(errno));
  int const fd = m_fd;
  // Cleared before close(), so that discard() does not close the same descriptor again when
  // close() reports an error.
  m_fd = -1;
  if (::close(fd) != 0) return fail(error, "cannot close: " + reason(errno));
  // The hook runs when the temporary is complete and closed and the target has not yet been
  // replaced.
  if (KHD_BEFORE_RENAME_HOOK hook = l_before_rename.load()) hook(m_temporary, m_path);
  // Holding the old file open keeps the rename from dropping its last reference here. When there
  // is no old file this is -1, which is not an error.
  int const replaced = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
    if (replaced >= 0) ::close(replaced);
    return fail(error, "cannot rename the temporary file over it: " + reason(errno));
  }
  close_in_background(replaced);
  // The temporary's name no longer exists after the rename, so discard() must have nothing to
  // unlink.
  m_temporary.clear();
  sync_directory(directory_of(m_path));
  return true;
}

bool KHD_ATOMIC_FILE::fail(std::string* error, std::string const& what) {
  // Callers pass the finished message, so the close and unlink in discard() cannot change the
  // errno it was made from.
  if (error) *error = m_path + ": " + what;
  discard();
  return false;
}

// After a successful commit both tests fail, so the destructor's call touches no file.
void KHD_ATOMIC_FILE::discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
  m_buffer.clear();
}

bool khd_write_file_atomically(std::string const& path, std::string_view text, std::string* error) {
  KHD_ATOMIC_FILE file(path);
  if (!file.open(error)) return false;
  file.append(text);
  return file.commit(error);
}

KHD_BEFORE_RENAME_HOOK khd_set_before_rename_hook(KHD_BEFORE_RENAME_HOOK hook) {
  // Hands back the former hook, so a caller can restore it.
  return l_before_rename.exchange(hook);
}
