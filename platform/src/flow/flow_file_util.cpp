#include "flow/flow_file_util.h"

#include "hdb/hdb_source_file.h"

#include <boost/uuid/detail/md5.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <type_traits>

namespace {
using MD5 = boost::uuids::detail::md5;

// The digest's bytes in the standard order. The hash library keeps the digest
// either as four 32-bit words (most significant byte first) or as 16 bytes.
std::string hex_digest(MD5& hash) {
  MD5::digest_type digest;
  hash.get_digest(digest);
  using UNIT = std::remove_extent_t<MD5::digest_type>;
  constexpr unsigned BYTES_PER_UNIT = sizeof(UNIT);
  static_assert(sizeof(MD5::digest_type) == 16);
  static char const* const digits = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (UNIT const unit : digest) {
    for (unsigned b = BYTES_PER_UNIT; b-- > 0;) {
      auto const byte = static_cast<unsigned>((unit >> (8 * b)) & 0xFFu);
      text += digits[byte >> 4];
      text += digits[byte & 0xFu];
    }
  }
  return text;
}
}  // namespace

FLOW_FILE_UTIL* FLOW_FILE_UTIL::get_instance() {
  static FLOW_FILE_UTIL instance;
  return &instance;
}

std::string FLOW_FILE_UTIL::md5_digest_of(std::string_view bytes) {
  MD5 hash;
  hash.process_bytes(bytes.data(), bytes.size());
  return hex_digest(hash);
}

std::string FLOW_FILE_UTIL::get_md5_digest_on_disk(std::string const& path) const {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  MD5 hash;
  std::array<char, 1 << 16> buffer;
  while (in) {
    in.read(buffer.data(), buffer.size());
    hash.process_bytes(buffer.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return {};
  return hex_digest(hash);
}

std::string FLOW_FILE_UTIL::get_md5_digest_on_disk(HDB_SOURCE_FILE const* file, bool use_fullpath) const {
  if (file == nullptr) return {};
  if (!use_fullpath) return get_md5_digest_on_disk(file->get_unmodified_filename());
  std::string path;
  file->get_fullpath(path);
  return get_md5_digest_on_disk(path);
}
