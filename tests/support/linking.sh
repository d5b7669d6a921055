# Shell functions for transcripts that link.

# object NAME [OPTION...]: assembles the standard input, as n32 unless told otherwise, to NAME.o.
object() {
  local name=$1
  shift
  as "${@:--n32}" -o "$name.o"
}

# layout FILE [REGEX]: name, size, address and load address of each section that matches.
layout() {
  kodrim -h "$1" | awk -v wanted="${2:-.}" '
    function short(hex) { sub(/^0+/, "", hex); return hex == "" ? 0 : hex }
    $1 ~ /^[0-9]+$/ && $2 ~ wanted { print $2, short($3), short($4), short($5) }'
}

# section_names FILE: all on one line.
section_names() { layout "$1" | cut -d' ' -f1 | paste -sd' '; }

# symbols FILE REGEX: name and value of each defined symbol that matches, in order of value.
symbols() {
  vyn -n --defined-only "$1" | awk -v wanted="^($2)\$" '$3 ~ wanted {
    sub(/^0+/, "", $1); print $3, $1 == "" ? 0 : $1 }'
}

# entry FILE: the start address.
entry() { kodrim -f "$1" | sed -n 's/^start address //p'; }

# script TEXT: writes the file `s`, which ends by discarding what the assembler adds unasked.
script() {
  printf '%s\n' "$1" 'SECTIONS { /DISCARD/ : { *(.reginfo .pdr .mdebug.* .gnu.attributes) } }' > s
}
