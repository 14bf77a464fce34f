/*
 * Computes the MD5 digest of bytes or of a file's content as hexadecimal text. The overloads for
 * files end in md5_digest_of(), which runs the bytes through a local wrapper of nettle's MD5. An
 * empty result means that there was no file object or the read failed; an empty file still gives
 * 32 digits.
 */
#include "flow/flow_file_util.h"

#include "fio/fio_file.h"
#include "hdb/hdb_source_file.h"

#include <nettle/md5.h>

#include <array>
#include <cstdint>

namespace {

class MD5 {
 public:
  MD5() { md5_init(&m_context); }
  void process_bytes(void const* data, std::size_t size) {
    md5_update(&m_context, size, static_cast<std::uint8_t const*>(data));
  }
  // The digest as 32 lower-case hexadecimal digits, in the standard byte order.
  std::string hex_digest() {
    std::array<std::uint8_t, MD5_DIGEST_SIZE> digest;
    // md5_digest() also resets the context, so a second call without new bytes gives the digest of
    // no data.
    md5_digest(&m_context, digest.size(), digest.data());
    static char const* const digits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (std::uint8_t const byte : digest) {
      // The high half of the byte comes first: 0x3a gives "3a".
      text += digits[byte >> 4];
      text += digits[byte & 0xFu];
    }
    return text;
  }

 private:
  md5_ctx m_context;
};

}  // namespace

FLOW_FILE_UTIL* FLOW_FILE_UTIL::get_instance() {
  static FLOW_FILE_UTIL instance;
  return &instance;
}

std::string FLOW_FILE_UTIL::md5_digest_of(std::string_view bytes) {
  MD5 hash;
  hash.process_bytes(bytes.data(), bytes.size());
  return hash.hex_digest();
}

// Read whole through fio: a named pipe is refused, not waited on.
std::string FLOW_FILE_UTIL::get_md5_digest_on_disk(std::string const& path) const {
  std::string bytes;
  if (!fio_read_file(path, bytes)) return {};
  return md5_digest_of(bytes);
}

std::string FLOW_FILE_UTIL::get_md5_digest_on_disk(HDB_SOURCE_FILE const* file, bool use_fullpath) const {
  if (file == nullptr) return {};
  if (!use_fullpath) return get_md5_digest_on_disk(file->get_unmodified_filename());
  std::string path;
  file->get_fullpath(path);
  return get_md5_digest_on_disk(path);
}
