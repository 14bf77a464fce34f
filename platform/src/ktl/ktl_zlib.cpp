/*
 * Forwards each call unchanged to the zlib function or macro it is named after and hands back
 * zlib's own result; deflateInit and inflateInit are macros in zlib, so these wrappers give them
 * linkable functions.
 */
#include "ktl/ktl_zlib.h"

int zlib_deflateInit(ZLIB_STREAM* stream, int level) { return deflateInit(stream, level); }

int zlib_deflate(ZLIB_STREAM* stream, int flush) { return deflate(stream, flush); }

unsigned long zlib_deflateBound(ZLIB_STREAM* stream, unsigned long source_size) {
  return deflateBound(stream, source_size);
}

int zlib_deflateEnd(ZLIB_STREAM* stream) { return deflateEnd(stream); }

int zlib_inflateInit(ZLIB_STREAM* stream) { return inflateInit(stream); }

int zlib_inflate(ZLIB_STREAM* stream, int flush) { return inflate(stream, flush); }

int zlib_inflateEnd(ZLIB_STREAM* stream) { return inflateEnd(stream); }
