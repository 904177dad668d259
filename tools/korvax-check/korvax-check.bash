# SPDX-License-Identifier: MIT
# bash completion for korvax-check                          -*- shell-script -*-

_korvax_check()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local IFS=$'\n'

    case $prev in
        -f | --extra-file | -o | --output | --pretty-print-file)
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --project | --vocabulary)
            COMPREPLY=($(compgen -f -X '!*.json' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        -s | --setting)
            # Each key is offered with its "=", the value is the user's.
            local keys="deathmatch regicide start-age start-resources map-size map-type
                        victory difficulty population-cap game-speed-locked teams-locked civ"
            COMPREPLY=($(IFS=$' \n' compgen -S = -W "$keys" -- "$cur"))
            compopt -o nospace 2>/dev/null
            return
            ;;
        --format)
            COMPREPLY=($(IFS=$' \n' compgen -W 'text gcc json sarif github tty' -- "$cur"))
            return
            ;;
        --color)
            COMPREPLY=($(IFS=$' \n' compgen -W 'auto always never' -- "$cur"))
            return
            ;;
        --column-unit)
            COMPREPLY=($(IFS=$' \n' compgen -W 'bytes utf-16 chars' -- "$cur"))
            return
            ;;
        --explain)
            local codes
            codes=$(printf 'K%03d ' {0..16})
            COMPREPLY=($(IFS=$' \n' compgen -W "$codes" -- "$cur"))
            return
            ;;
        --stdin-filename)
            COMPREPLY=($(compgen -f -X '!*.[pP][eE][rR]' -- "$cur") $(compgen -d -- "$cur"))
            return
            ;;
        -c | --constant | --seed | -j | --jobs | --max-errors)
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(IFS=$' \n' compgen -W '-h --help --version --project --no-project -f --extra-file
            -c --constant -s --setting --vocabulary --no-expand --seed -j --jobs --pretty-print --pretty-print-file
            --tree -o --output --full-teardown --format --all-errors --max-errors --column-unit
            --all-branches -q --quiet --color --explain --stdin-filename' -- "$cur"))
        return
    fi

    # The strategy's top-level file: scripts, and folders to find them in.
    COMPREPLY=($(compgen -f -X '!*.[pP][eE][rR]' -- "$cur") $(compgen -d -- "$cur"))
} &&
    complete -o filenames -F _korvax_check korvax-check

# ex: filetype=sh
