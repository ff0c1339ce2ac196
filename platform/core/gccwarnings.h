// A compiler's false warning, silenced at the lines that draw it.
//
// GCC 12 warns in optimised builds (the Release build's -O3) that joining a
// short literal and a std::string "may overlap" (-Wrestrict): the copy it
// names is libstdc++'s own, inlined, and no overlap is possible (GCC bug
// 105329, mended in GCC 13). The lines between KADON_GCC12_RESTRICT_OFF and
// KADON_GCC12_RESTRICT_ON are spared that one warning; every other warning
// stays, and other compilers see nothing.
#ifndef KADON_PLATFORM_CORE_GCCWARNINGS_H
#define KADON_PLATFORM_CORE_GCCWARNINGS_H

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define KADON_GCC12_RESTRICT_OFF \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define KADON_GCC12_RESTRICT_ON _Pragma("GCC diagnostic pop")
#else
#define KADON_GCC12_RESTRICT_OFF
#define KADON_GCC12_RESTRICT_ON
#endif

#endif  // KADON_PLATFORM_CORE_GCCWARNINGS_H
