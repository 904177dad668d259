// SPDX-License-Identifier: MIT
// A program with a generated parser of its own, whose tokens are named as
// the library's are: both sets stay reachable, each in its scope.
#include "tokens.h"

#include <korvax/korvax.h>

static_assert(TOK_STRING == 258, "the program's own token");
static_assert(korvax::tokens::TOK_STRING == 281 && korvax::tokens::TOK_INTEGER == 282,
              "the library's token codes");

int main()
{
    return 0;
}
