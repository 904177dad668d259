/* SPDX-License-Identifier: MIT */
/* A program's own grammar, whose token names are the library's too. */
%token TOK_STRING TOK_SYMBOL TOK_INTEGER
%%
value: TOK_STRING | TOK_SYMBOL | TOK_INTEGER;
%%
