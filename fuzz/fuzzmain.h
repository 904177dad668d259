// SPDX-License-Identifier: MIT
#ifndef KORVAX_FUZZ_FUZZMAIN_H
#define KORVAX_FUZZ_FUZZMAIN_H

// What every libFuzzer target does with one input: run its case and abort,
// naming the target and the broken expectation, when the case reports one.

#include "harness.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvaxfuzz {

using ScratchCase = std::string (*)(const korvaxtest::ScratchDir &, std::string_view);
using PlainCase = std::string (*)(std::string_view);

// Registers the vocabulary and makes the process's scratch directory
// (removed when the process exits).
void PrepareProcess();

int FuzzOne(const char *target, ScratchCase run, const std::uint8_t *data, std::size_t size);
int FuzzOne(const char *target, PlainCase run, const std::uint8_t *data, std::size_t size);

} // namespace korvaxfuzz

#endif
