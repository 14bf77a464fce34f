#pragma once
// Whole files: reading one into memory, and replacing one's contents at once.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// Reads the regular file into `text`. A named pipe is refused without waiting on it, so
// is anything else that is not a regular file, and a file larger than the process can
// hold (its memory and swap, or its address-space limit) is refused before any of it
// is read; the reason of a failure (a read error too) goes to `error`. A file it could
// hold but for a shortage of memory throws the standard library's std::bad_alloc.
bool fio_read_file(std::string const& path, std::string& text, std::string* error = nullptr);

// The most bytes one of the system's small files (a project, settings, snapshot list or
// version file) holds.
inline constexpr std::size_t FIO_SMALL_FILE_MOST = std::size_t{64} << 20;

// Reads as fio_read_file, refusing a file of more than `most` bytes before anything is
// allocated for it (and one that grows past them while read).
bool fio_read_small_file(std::string const& path, std::string& text, std::string* error = nullptr,
                         std::size_t most = FIO_SMALL_FILE_MOST);

// Writes the text to a fresh temporary "<path>.tmp.<pid>.<n>" beside the file (created
// exclusively, after removing those of writers that died), syncs it and renames it over
// the file, which keeps its owner and mode (as fio_take_owner_and_mode gives them):
// readers see the old file or the new one, and a link or named pipe at a temporary's
// name is never followed. On failure the file is as it was and the reason goes to `error`.
bool fio_write_file_atomically(std::string const& path, std::string_view text, std::string* error = nullptr);

// Gives the open file the owner, group and mode bits of the file at the path, when one
// is there: the owner and group as far as the process may set them. Where the owner
// stays another, the set-user-id and set-group-id bits are dropped; where the group
// does, the set-group-id bit, so that a replaced file never becomes the writer's with them.
void fio_take_owner_and_mode(int fd, std::string const& path);

// A temporary "<path>.tmp.<pid>.<n>" beside a file that replaces the file: created
// exclusively (after removing those of writers that died), never through a link or
// named pipe at its name, with the old file's owner and mode (as fio_take_owner_and_mode
// gives them). commit() renames it over the file; one not committed is removed with the
// object, which leaves the file as it was.
class FIO_REPLACEMENT_FILE {
 public:
  explicit FIO_REPLACEMENT_FILE(std::string path) : m_path(std::move(path)) {}
  ~FIO_REPLACEMENT_FILE() { discard(); }
  FIO_REPLACEMENT_FILE(FIO_REPLACEMENT_FILE const&) = delete;
  FIO_REPLACEMENT_FILE& operator=(FIO_REPLACEMENT_FILE const&) = delete;

  // Creates the temporary and answers its descriptor for writing, which the caller
  // closes; -1 with errno set when it cannot.
  int create();
  // Renames the temporary, written whole and its descriptor closed, over the file;
  // false with errno set (the temporary then removed) when it cannot.
  bool commit();
  // Removes the temporary.
  void discard();

 private:
  void close_descriptor();

  std::string m_path;
  std::string m_temporary;
  int m_descriptor = -1;  // the temporary's, for its mode at commit()
};

// Appends the text to the regular file at one write's end, making the file when it is
// missing: never through a link at the name, never waiting on a named pipe, refusing
// anything that is not a regular file. On failure the reason goes to `error`.
bool fio_append_file(std::string const& path, std::string_view text, std::string* error = nullptr);

// What stands at the path when it is no regular file, as a phrase for a message: "a
// directory", "a symbolic link", "a named pipe", "a device" or "not a regular file";
// empty when nothing or a regular file is there. A link counts as itself.
std::string fio_describe_non_regular_file(std::string const& path);

// Files and directories as the report and dump writers open them.
class FIO_FILE_SYSTEM {
 public:
  // Opens a regular file as the C library's fopen does for modes "r", "w" and "a"
  // (with or without "b" or "+"): never through a link at the name, never waiting on a
  // named pipe, and refusing anything that is not a regular file; "w" truncates only
  // once the file is known to be one. Null on failure (an unknown mode too), errno set.
  static std::FILE* fopen(std::string const& path, char const* mode);
  // Whether fopen(path, "w") would take the path, without changing what is there:
  // nothing is there, or a regular file the process may write. False with errno set
  // as fopen sets it.
  static bool is_writable(std::string const& path);
  // Closes a file fopen gave; 0 on success, EOF on failure (null included).
  static int fclose(std::FILE* file);
  // Whether something exists at the path; a link counts as itself, not its target.
  static bool exists(std::string const& path);
  // Makes the directory with the missing directories above it; true when the path is a
  // directory afterwards.
  static bool create(std::string const& directory);
};
