# bash completion for roots-trace: its options, the method names, and a
# file name after --svg.

_roots_trace()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev= before=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD-1]}
    ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD-2]}

    # --svg FILE and --svg=FILE (bash makes "=" a word of its own)
    [[ $cur == = ]] && { before=$prev; prev=$cur; cur=; }
    if [[ $prev == --svg || ($prev == = && $before == --svg) ]]; then
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
        return
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '--compare --csv --svg= --help --version' -- "$cur")
        [[ ${COMPREPLY[0]} == --svg= ]] && compopt -o nospace 2>/dev/null
        return
    fi

    # the first operand names the method, unless --compare is given
    local i operands=0 compare=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --compare | -c) compare=1 ;;
            --svg) ((i++)); [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;
            -[0-9.,]*) ((operands++)) ;;
            -* | =) ;;
            *) ((operands++)) ;;
        esac
    done
    if ((compare == 0 && operands == 0)); then
        mapfile -t COMPREPLY < <(compgen -W '1 2 3 dichotomy iteration newton дихотомия итерации ньютон' -- "$cur")
    fi
}
complete -F _roots_trace roots-trace
