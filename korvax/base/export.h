// SPDX-License-Identifier: MIT
#ifndef KORVAX_BASE_EXPORT_H
#define KORVAX_BASE_EXPORT_H

// Every public header includes this one first. The headers use C++20
// (defaulted comparisons, destroying delete, ranges); an older language mode
// would fail later with unrelated errors, so it stops here.
#if defined(_MSVC_LANG)
#  define KORVAX_LANGUAGE_VERSION _MSVC_LANG
#else
#  define KORVAX_LANGUAGE_VERSION __cplusplus
#endif
#if KORVAX_LANGUAGE_VERSION < 202002L
#  error "korvax needs C++20: compile with -std=c++20 or later (/std:c++20 with MSVC)"
#endif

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
