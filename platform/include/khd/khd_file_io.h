#pragma once
// Files of the design database: whole-file reads into a padded buffer (the file mapped), and writes
// that replace a file atomically (a temporary file beside it, flushed to disk, then
// renamed over it), so a crash at any moment leaves either the old file or the new.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A file's bytes followed by zero padding that parsers may read past the end.
class KHD_FILE_BUFFER {
 public:
  static constexpr std::size_t PADDING = 64;

  KHD_FILE_BUFFER() = default;
  KHD_FILE_BUFFER(KHD_FILE_BUFFER const&) = delete;
  KHD_FILE_BUFFER& operator=(KHD_FILE_BUFFER const&) = delete;
  ~KHD_FILE_BUFFER();

  char const* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  // The text without its padding.
  std::string_view view() const { return {m_data, m_size}; }

  // Reads the whole file; false, with "<path>: reason" in `error`, when it cannot (a file
  // of more than `most` bytes is refused before it is mapped). A file is mapped, not
  // copied, and its padding is a page of zeros mapped after it.
  bool read(std::string const& path, std::string* error, std::size_t most = SIZE_MAX);
  void assign(std::string_view text);
  // Gives back the memory of the text before `offset`, which the reader is done
  // with; the text stays readable (a mapped file reads its pages again).
  void release_before(std::size_t offset) const;

 private:
  bool map(int fd, std::size_t size);
  void reset();

  std::unique_ptr<char[]> m_copy;
  char* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_mapped = 0;  // bytes mapped at m_data, or 0 for a copy
};

// Writes a file through a temporary one. Text is buffered and streamed to the
// temporary file; commit() makes it the file. Without a successful commit the
// temporary file is removed and the file is left as it was.
class KHD_ATOMIC_FILE {
 public:
  explicit KHD_ATOMIC_FILE(std::string path);
  ~KHD_ATOMIC_FILE();
  KHD_ATOMIC_FILE(KHD_ATOMIC_FILE const&) = delete;
  KHD_ATOMIC_FILE& operator=(KHD_ATOMIC_FILE const&) = delete;

  // Creates the temporary file; false, with the reason, when it cannot.
  bool open(std::string* error);
  void append(std::string_view text);
  void append(char c);
  // Flushes, syncs and renames over the file, keeping an existing file's mode bits.
  // False, with the reason, on any failure (the old file is then untouched).
  bool commit(std::string* error);

  std::string const& get_path() const { return m_path; }
  std::string const& get_temporary_path() const { return m_temporary; }

 private:
  bool flush();
  void write(std::string_view text);
  bool fail(std::string* error, std::string const& what);
  void discard();

  std::string m_path;
  std::string m_temporary;
  std::string m_buffer;
  int m_fd = -1;
  int m_write_errno = 0;
};

// Writes the whole text atomically (as KHD_ATOMIC_FILE).
bool khd_write_file_atomically(std::string const& path, std::string_view text, std::string* error);

// Called after a temporary file is complete and synced and before it is renamed
// over its file; tests use it to stop a writer at that moment. Answers the
// previous hook; null removes it.
using KHD_BEFORE_RENAME_HOOK = void (*)(std::string const& temporary, std::string const& path);
KHD_BEFORE_RENAME_HOOK khd_set_before_rename_hook(KHD_BEFORE_RENAME_HOOK hook);
