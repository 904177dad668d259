" SPDX-License-Identifier: MIT
" Strategy scripts (.per): the structure every editor of the library shows
" (rules, constants, loads, conditional blocks), as the Kate definition and
" the TextMate grammar colour it. Facts, actions and parameter symbols are
" told apart by the language server where the client shows semantic tokens.
if exists('b:current_syntax')
  finish
endif

syntax case match
" A name runs on over hyphens: load-random is one word, load-randomly another.
syntax iskeyword 45,48-57,65-90,95,97-122

" Later items win where two begin at the same place, keywords over all:
" anything else is an error, a word a symbol, an upper-case word a define.
syntax match perError /[^ \t()#;"]/
syntax match perSymbol /[-0-9A-Za-z_]\+/
syntax match perDefine /\<[A-Z][-0-9A-Z_]*\>/
syntax match perNumber /[+-]\=[0-9]\+\>/
syntax match perOperator /==\|!=\|<=\|>=\|<\|>/
syntax match perArrow /=>/
syntax keyword perCommand defrule defconst load load-random
syntax keyword perLogic not and or xor nor xnor nand
syntax keyword perOperator less-than less-or-equal greater-than greater-or-equal equal not-equal
syntax match perDirective /#/
syntax match perDirective /#\s*\%(load-if-defined\|load-if-not-defined\|else\|end-if\)\>/
" A backslash at the end of a line carries the string on to the next.
syntax region perString start=/"/ skip=/\\\\\|\\"\|\\$/ end=/"/ end=/$/ contains=perEscape
syntax match perEscape /\\./ contained
syntax match perComment /;.*$/ contains=@Spell

highlight default link perComment Comment
highlight default link perString String
highlight default link perEscape SpecialChar
highlight default link perDirective PreProc
highlight default link perCommand Keyword
highlight default link perLogic Keyword
highlight default link perOperator Operator
highlight default link perArrow Conditional
highlight default link perNumber Number
highlight default link perDefine Constant
highlight default link perSymbol Identifier
highlight default link perError Error

let b:current_syntax = 'per'
