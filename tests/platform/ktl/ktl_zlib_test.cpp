/*
 * Sends bytes through zlib_deflate and zlib_inflate and compares what comes back with the input.
 * One helper packs a vector and another unpacks it, each with its own stream that is set up,
 * pointed at whole buffers, run once and ended. The caller hands the unpacked size to the second
 * helper, which sizes its output by it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "ktl/ktl_zlib.h"

namespace {

// The stream keeps bare pointers into both vectors, so neither may be resized until the last
// deflate or inflate call is done.
void point(ZLIB_STREAM& stream, std::vector<unsigned char>& input, std::vector<unsigned char>& output) {
  stream.next_in = input.data();
  stream.avail_in = static_cast<unsigned>(input.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<unsigned>(output.size());
}

std::vector<unsigned char> deflated(std::vector<unsigned char>& input, int flush) {
  ZLIB_STREAM stream{};
  EXPECT_EQ(zlib_deflateInit(&stream, ZLIB_DEFAULT_COMPRESSION), ZLIB_OK);
  // One deflate call has to take all the input, so the output gets its worst-case size up front.
  unsigned long const bound = zlib_deflateBound(&stream, input.size());
  EXPECT_GE(bound, input.size());
  std::vector<unsigned char> output(bound);
  point(stream, input, output);
  int const result = zlib_deflate(&stream, flush);
  EXPECT_TRUE(result == ZLIB_OK || result == ZLIB_STREAM_END) << result;
  EXPECT_EQ(stream.avail_in, 0u);
  output.resize(stream.total_out);
  // Ending a stream that was not finished tells that its final block was never written.
  EXPECT_EQ(zlib_deflateEnd(&stream), flush == ZLIB_FINISH ? ZLIB_OK : ZLIB_DATA_ERROR);
  return output;
}

std::vector<unsigned char> inflated(std::vector<unsigned char>& input, std::size_t size) {
  ZLIB_STREAM stream{};
  EXPECT_EQ(zlib_inflateInit(&stream), ZLIB_OK);
  std::vector<unsigned char> output(size);
  point(stream, input, output);
  // Data packed with a partial flush has no final block, so ZLIB_OK is as good a result here as
  // ZLIB_STREAM_END.
  int const result = zlib_inflate(&stream, ZLIB_NO_FLUSH);
  EXPECT_NE(result, ZLIB_STREAM_ERROR);
  EXPECT_TRUE(result == ZLIB_OK || result == ZLIB_STREAM_END) << result;
  EXPECT_EQ(stream.avail_in, 0u);
  output.resize(stream.total_out);
  EXPECT_EQ(zlib_inflateEnd(&stream), ZLIB_OK);
  return output;
}

// Random bytes do not compress: the bound is what makes room for them.
TEST(KtlZlib, RandomBytesComeBackThroughDeflateAndInflate) {
  std::mt19937 random(156);
  std::vector<unsigned char> bytes(1'000'000);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  for (int flush : {ZLIB_FINISH, ZLIB_PARTIAL_FLUSH}) {
    SCOPED_TRACE(flush);
    std::vector<unsigned char> packed = deflated(bytes, flush);
    EXPECT_EQ(inflated(packed, bytes.size()), bytes);
  }
}

TEST(KtlZlib, RepeatedRecordsShrink) {
  std::vector<unsigned char> records(13 * 4 * 1000);
  for (std::size_t i = 0; i < records.size(); ++i) records[i] = static_cast<unsigned char>(i % 52);
  // The 52-byte pattern repeats 1000 times, so 52000 bytes must pack into fewer than 5200.
  std::vector<unsigned char> packed = deflated(records, ZLIB_PARTIAL_FLUSH);
  EXPECT_LT(packed.size(), records.size() / 10);
  EXPECT_EQ(inflated(packed, records.size()), records);
}

TEST(KtlZlib, AStreamNotSetUpIsAStreamError) {
  ZLIB_STREAM stream{};
  EXPECT_EQ(zlib_deflate(&stream, ZLIB_FINISH), ZLIB_STREAM_ERROR);
  EXPECT_EQ(zlib_inflate(&stream, ZLIB_NO_FLUSH), ZLIB_STREAM_ERROR);
  EXPECT_EQ(zlib_deflateInit(&stream, 10), ZLIB_STREAM_ERROR);  // no such level
}

}  // namespace
