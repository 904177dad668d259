# SPDX-License-Identifier: MIT
# bash completion for korvax-format                         -*- shell-script -*-

_korvax_format()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local IFS=$'\n'

    case $prev in
        --project)
            COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --stdin-filename)
            COMPREPLY=($(compgen -f -X '!*.[pP][eE][rR]' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        --range)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(IFS=$' \n' compgen -W '-h --help --version -i --in-place --check --diff
            --range --project --stdin-filename -v --verbose' -- "$cur"))
        return
    fi

    # Scripts, and folders to find them in.
    COMPREPLY=($(compgen -f -X '!*.[pP][eE][rR]' -- "$cur") $(compgen -d -- "$cur"))
} &&
    complete -o filenames -F _korvax_format korvax-format

# ex: filetype=sh
