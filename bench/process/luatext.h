// SPDX-License-Identifier: MIT
#ifndef KORVAX_BENCH_PROCESS_LUATEXT_H
#define KORVAX_BENCH_PROCESS_LUATEXT_H

// A script as Lua source of about its size, for a peer parser that reads
// the same structure: every parenthesised list becomes a call of its first
// word with the rest as arguments, a conditional block an if statement, a
// comment a comment. Words become Lua names ('-' as '_', keywords and
// operators as names of their own); string literals keep their text.

#include <string>
#include <string_view>

namespace processbench {

std::string ToLua(std::string_view script);

} // namespace processbench

#endif
