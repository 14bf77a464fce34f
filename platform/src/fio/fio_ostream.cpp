#include "fio/fio_ostream.h"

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

FIO_OFSTREAM::FIO_OFSTREAM(std::string const& path, std::size_t buffer_size)
    : std::ostream(nullptr), m_buffer(FIO_FILE_SYSTEM::fopen(path, "w")) {
  rdbuf(&m_buffer);
  if (!is_open()) {
    setstate(std::ios::badbit);
    return;
  }
  if (buffer_size != 0) std::setvbuf(m_buffer.file(), nullptr, _IOFBF, buffer_size);
}

FIO_OFSTREAM::~FIO_OFSTREAM() { close(); }

bool FIO_OFSTREAM::close() {
  if (!is_open()) return false;
  bool const written = good();
  bool const closed = FIO_FILE_SYSTEM::fclose(m_buffer.release()) == 0;
  if (!written || !closed) setstate(std::ios::badbit);
  return written && closed;
}
