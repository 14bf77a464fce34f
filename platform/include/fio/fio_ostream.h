#pragma once
// An output stream over a file that FIO_FILE_SYSTEM opens, for writers that print
// through std::ostream (dumps whose parts are printed by other libraries' writers).
#include <cstddef>
#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "fio/fio_file.h"

class FIO_OFSTREAM : public std::ostream {
 public:
  // IN_PLACE writes the file itself; REPLACE writes a temporary beside it
  // (FIO_REPLACEMENT_FILE) that close() renames over it, so readers and a killed
  // writer leave the old file or the new one, never a part.
  enum class MODE { IN_PLACE, REPLACE };

  // Opens the file as FIO_FILE_SYSTEM::fopen(path, "w") does: a regular file only,
  // never through a link, never waiting on a named pipe (REPLACE refuses the same
  // things at the path, then opens its temporary). When it does not open,
  // is_open() is false and the stream is bad, so nothing is written. A buffer size
  // other than 0 gives the file a buffer of that many bytes before anything is written.
  explicit FIO_OFSTREAM(std::string const& path, std::size_t buffer_size = 0, MODE mode = MODE::IN_PLACE);
  // IN_PLACE closes the file when it is still open; REPLACE removes a temporary that
  // close() did not rename, leaving the file as it was.
  ~FIO_OFSTREAM() override;
  FIO_OFSTREAM(FIO_OFSTREAM const&) = delete;
  FIO_OFSTREAM& operator=(FIO_OFSTREAM const&) = delete;

  bool is_open() const { return m_buffer.file() != nullptr; }
  // Flushes and closes the file (REPLACE: syncs it and renames it over the file); false
  // when a write, the close or the rename failed, and then REPLACE leaves the old file.
  bool close();

 private:
  class BUFFER : public std::streambuf {
   public:
    explicit BUFFER(std::FILE* file) : m_file(file) {}
    std::FILE* file() const { return m_file; }
    std::FILE* release() {
      std::FILE* const file = m_file;
      m_file = nullptr;
      return file;
    }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(char const* text, std::streamsize count) override;
    int sync() override;

   private:
    std::FILE* m_file;
  };
  std::FILE* open(std::string const& path, MODE mode);

  std::unique_ptr<FIO_REPLACEMENT_FILE> m_replacement;  // REPLACE's temporary
  BUFFER m_buffer;
};
