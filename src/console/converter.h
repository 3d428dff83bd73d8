#pragma once

// POSIX: what iconv_open gives when it has no converter, for every part of
// either program that converts its texts through iconv.

#include <iconv.h>

inline const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);
