#ifndef KORVAX_BASE_EXPORT_H
#define KORVAX_BASE_EXPORT_H

// The library is built with hidden visibility; only what carries KORVAX_API
// is part of its binary interface.
#if defined(_WIN32)
#  if defined(KORVAX_BUILDING)
#    define KORVAX_API __declspec(dllexport)
#  else
#    define KORVAX_API __declspec(dllimport)
#  endif
#else
#  define KORVAX_API __attribute__((visibility("default")))
#endif

#endif
