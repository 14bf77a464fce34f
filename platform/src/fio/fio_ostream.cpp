/*
 * Writes std::ostream output to a C FILE, either in place or into a replacement that is committed
 * at the end. The constructor opens the FILE and gives it to the stream buffer, whose overrides
 * pass text on to stdio. close() reports a failure both as badbit and as false.
 */
#include "fio/fio_ostream.h"

#include <unistd.h>

#include <cerrno>

#include "fio/fio_file.h"

// The file's own buffer collects the text, so the stream buffer holds none.
FIO_OFSTREAM::BUFFER::int_type FIO_OFSTREAM::BUFFER::overflow(int_type c) {
  if (!m_file) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return std::fputc(traits_type::to_char_type(c), m_file) == EOF ? traits_type::eof() : c;
}

std::streamsize FIO_OFSTREAM::BUFFER::xsputn(char const* text, std::streamsize count) {
  if (!m_file || count <= 0) return 0;
  return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<std::size_t>(count), m_file));
}

int FIO_OFSTREAM::BUFFER::sync() { return m_file && std::fflush(m_file) == 0 ? 0 : -1; }

FIO_OFSTREAM::FIO_OFSTREAM(std::string const& path, std::size_t buffer_size, MODE mode)
    : std::ostream(nullptr), m_buffer(open(path, mode)) {
  // rdbuf() also clears the stream state, so badbit can be set only after it.
  rdbuf(&m_buffer);
  if (!is_open()) {
    setstate(std::ios::badbit);
    return;
  }
  if (buffer_size != 0) std::setvbuf(m_buffer.file(), nullptr, _IOFBF, buffer_size);
}

std::FILE* FIO_OFSTREAM::open(std::string const& path, MODE mode) {
  if (mode == MODE::IN_PLACE) return FIO_FILE_SYSTEM::fopen(path, "w");
  if (!FIO_FILE_SYSTEM::is_writable(path)) return nullptr;
  m_replacement = std::make_unique<FIO_REPLACEMENT_FILE>(path);
  int const fd = m_replacement->create();
  std::FILE* const file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
  // fdopen() owns the descriptor only on success, and close() may change errno, so the reason is
  // kept across it.
  if (fd >= 0 && !file) {
    int const why = errno;
    ::close(fd);
    errno = why;
  }
  return file;
}

// A replacement that was not closed explicitly is dropped without commit().
FIO_OFSTREAM::~FIO_OFSTREAM() {
  if (!m_replacement) close();
  else if (is_open()) FIO_FILE_SYSTEM::fclose(m_buffer.release());
}

bool FIO_OFSTREAM::close() {
  if (!is_open()) return false;
  std::FILE* const file = m_buffer.release();
  bool written = good();
  // The data go to storage before commit(); after an earlier failure the file is still closed but
  // not committed.
  if (m_replacement && written) written = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  bool const closed = FIO_FILE_SYSTEM::fclose(file) == 0;
  bool const whole = written && closed && (!m_replacement || m_replacement->commit());
  if (!whole) setstate(std::ios::badbit);
  return whole;
}
