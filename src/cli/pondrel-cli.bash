# bash completion for pondrel-cli: commands, their options, and the files
# each takes (plans are .wyw; exports .csv, .txt or .json).
_pondrel_cli() {
    local cur prev words cword
    _init_completion || return

    local commands="import export new report print help"
    if [[ $cword -eq 1 ]]; then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command=${words[1]}
    case $prev in
        --unit) COMPREPLY=($(compgen -W "kg lb" -- "$cur")); return ;;
        --same-day) COMPREPLY=($(compgen -W "first last mean" -- "$cur")); return ;;
        --delimiter) COMPREPLY=($(compgen -W "comma semicolon tab blank" -- "$cur")); return ;;
        --sex) COMPREPLY=($(compgen -W "female male" -- "$cur")); return ;;
        --build) COMPREPLY=($(compgen -W "small medium large" -- "$cur")); return ;;
        --table) _filedir dat; return ;;
        -o|--output)
            case $command in
                print) _filedir '@(pdf|png)' ;;
                *) _filedir csv ;;
            esac
            return ;;
        --date-column|--time-column|--weight-column|--date-format|--start|--goal|--start-weight|\
        --goal-weight|--age|--height|--size)
            return ;;
    esac
    local options=""
    case $command in
        import) options="--delimiter --date-column --time-column --weight-column --unit --date-format
                         --same-day --replace --skip-bad --dry-run --help" ;;
        export) options="-o --output --unit --all-days --help" ;;
        new) options="--start --start-weight --goal --goal-weight --sex --age --height --build --unit
                      --force --table --help" ;;
        report) options="--json --table --help" ;;
        print) options="--listing --weight-plot --goal-plot --analysis -o --size --table --help" ;;
        help) COMPREPLY=($(compgen -W "import export new report print" -- "$cur")); return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # The first file is the plan; import's second is the export.
    local files=0 i
    for ((i = 2; i < cword; i++)); do
        [[ ${words[i]} != -* && ${words[i-1]} != --@(unit|same-day|delimiter|sex|build|table|output|date-column|time-column|weight-column|date-format|start|goal|start-weight|goal-weight|age|height|size) && ${words[i-1]} != -o ]] && ((files++))
    done
    if [[ $command == import && $files -ge 1 ]]; then
        _filedir '@(csv|CSV|txt|TXT|json|JSON|tsv|TSV)'
    else
        _filedir '@(wyw|WYW)'
    fi
} && complete -F _pondrel_cli pondrel-cli
