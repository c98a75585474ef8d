#!/usr/bin/env bash
# The bash completion file as bash-completion loads it: commands, options,
# option values and the files each place takes. Skipped (77) without
# bash-completion.
set -u
source_dir=$1
lib=/usr/share/bash-completion/bash_completion
[ -r "$lib" ] || { echo "bash-completion is not installed: skipped"; exit 77; }
source "$lib"
source "$source_dir/src/cli/pondrel-cli.bash"
cd "$source_dir/tests/fixtures/cli" || exit 1
status=0
expect() {
    local want=$1; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()
    _pondrel_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$got" != "$want " ]; then echo "FAIL [$*]: got '$got', want '$want '"; status=1; fi
}
expect "import" pondrel-cli im
expect "--skip-bad" pondrel-cli import --sk
expect "kg lb" pondrel-cli import --unit ""
expect "plan_march_june_2024.wyw" pondrel-cli import pl
expect "spreadsheet_eu_cp1252.csv spreadsheet_us_bom_crlf.csv" pondrel-cli import plan_march_june_2024.wyw sp
expect "export" pondrel-cli help ex
expect "not_csv.png" pondrel-cli print p.wyw -o ""
exit $status
