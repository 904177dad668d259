# SPDX-License-Identifier: MIT
# bash completion for korvax-lsp                            -*- shell-script -*-

_korvax_lsp()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}

    case $prev in
        --analysis-delay | --max-message-size)
            return
            ;;
    esac
    COMPREPLY=($(compgen -W '--stdio --analysis-delay --max-message-size --help --version' -- "$cur"))
} &&
    complete -F _korvax_lsp korvax-lsp

# ex: filetype=sh
