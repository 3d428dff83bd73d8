# bash completion for roots-trace: its options, the formats after
# --format, the method names, and a file name after --svg and --plot
# (nothing after --x0, which takes a number).

_roots_trace()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev= before=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}
    ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD-2]}

    # --svg FILE and --svg=FILE (bash makes "=" a word of its own)
    [[ $cur == = ]] && { before=$prev; prev=$cur; cur=; }
    [[ $prev == = ]] && prev=$before
    case $prev in
        --svg | --plot)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        --format)
            mapfile -t COMPREPLY < <(compgen -W 'text csv csv-ru markdown latex' -- "$cur")
            return
            ;;
        --x0)
            # a number of one's own: nothing to offer
            COMPREPLY=()
            return
            ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--errors --compare --table --format= --csv --svg= --plot= --x0= --help --version' -- "$cur")
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi

    # the first operand names the method, unless --compare or --table is given
    local i operands=0 many=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --compare | -c | --table | -t) many=1 ;;
            --svg | --plot | --format | --x0) ((i++)); [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;
            -[0-9.,]*) ((operands++)) ;;
            -* | =) ;;
            *) ((operands++)) ;;
        esac
    done
    if ((many == 0 && operands == 0)); then
        mapfile -t COMPREPLY < <(compgen -W '1 2 3 dichotomy iteration newton дихотомия итерации ньютон' -- "$cur")
    fi
}
complete -F _roots_trace roots-trace
