#pragma once
// An output stream over a file that FIO_FILE_SYSTEM opens, for writers that print
// through std::ostream (dumps whose parts are printed by other libraries' writers).
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

class FIO_OFSTREAM : public std::ostream {
 public:
  // Opens the file as FIO_FILE_SYSTEM::fopen(path, "w") does: a regular file only,
  // never through a link, never waiting on a named pipe. When it does not open,
  // is_open() is false and the stream is bad, so nothing is written. A buffer size
  // other than 0 gives the file a buffer of that many bytes before anything is written.
  explicit FIO_OFSTREAM(std::string const& path, std::size_t buffer_size = 0);
  // Closes the file when it is still open.
  ~FIO_OFSTREAM() override;
  FIO_OFSTREAM(FIO_OFSTREAM const&) = delete;
  FIO_OFSTREAM& operator=(FIO_OFSTREAM const&) = delete;

  bool is_open() const { return m_buffer.file() != nullptr; }
  // Flushes and closes the file; false when a write or the close failed.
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
  BUFFER m_buffer;
};
