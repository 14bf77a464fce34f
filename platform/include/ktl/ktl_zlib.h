#pragma once
// The suite's compression wrapper: zlib's stream calls, codes and constants under a
// "zlib_" prefix, forwarded to the system's zlib. A stream is zlib's own z_stream, set
// up by the caller as zlib asks (zalloc, zfree and opaque null for the defaults).
#include <zlib.h>

using ZLIB_STREAM = z_stream;

inline constexpr int ZLIB_OK = Z_OK;
inline constexpr int ZLIB_STREAM_END = Z_STREAM_END;
inline constexpr int ZLIB_NEED_DICT = Z_NEED_DICT;
inline constexpr int ZLIB_STREAM_ERROR = Z_STREAM_ERROR;
inline constexpr int ZLIB_DATA_ERROR = Z_DATA_ERROR;
inline constexpr int ZLIB_MEM_ERROR = Z_MEM_ERROR;
inline constexpr int ZLIB_BUF_ERROR = Z_BUF_ERROR;

inline constexpr int ZLIB_NO_FLUSH = Z_NO_FLUSH;
inline constexpr int ZLIB_PARTIAL_FLUSH = Z_PARTIAL_FLUSH;
inline constexpr int ZLIB_SYNC_FLUSH = Z_SYNC_FLUSH;
inline constexpr int ZLIB_FULL_FLUSH = Z_FULL_FLUSH;
inline constexpr int ZLIB_FINISH = Z_FINISH;

inline constexpr int ZLIB_NO_COMPRESSION = Z_NO_COMPRESSION;
inline constexpr int ZLIB_BEST_SPEED = Z_BEST_SPEED;
inline constexpr int ZLIB_BEST_COMPRESSION = Z_BEST_COMPRESSION;
inline constexpr int ZLIB_DEFAULT_COMPRESSION = Z_DEFAULT_COMPRESSION;

int zlib_deflateInit(ZLIB_STREAM* stream, int level);
int zlib_deflate(ZLIB_STREAM* stream, int flush);
// The most bytes a deflate of that many input bytes can write, for a stream set up by
// zlib_deflateInit.
unsigned long zlib_deflateBound(ZLIB_STREAM* stream, unsigned long source_size);
int zlib_deflateEnd(ZLIB_STREAM* stream);
int zlib_inflateInit(ZLIB_STREAM* stream);
int zlib_inflate(ZLIB_STREAM* stream, int flush);
int zlib_inflateEnd(ZLIB_STREAM* stream);
