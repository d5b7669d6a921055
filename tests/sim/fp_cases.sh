# fp_cases [AS-OPTION...]: runs on the simulator one floating-point instruction for each line of
# the standard input, "MODE INSTRUCTION OPERAND...", and prints the instruction, its result and
# the causes it raised. MODE is the control register's value (0 to 3 set the rounding mode
# alone), or "V" for to nearest with the invalid exception enabled. The operands, in hexadecimal, go to f2, f4 and f6 in turn,
# eight digits by mtc1 and sixteen by dmtc1; the instruction names them and writes f8.
fp_cases() {
  local mode name registers operands case=0
  {
    printf '\t.text\n\t.globl __start\n__start:\n'
    while read -r mode name registers operands; do
      [ -n "$mode" ] || continue
      local insn="$name $registers"
      case=$((case + 1))
      local control=$mode reg=2 operand
      [ "$mode" = V ] && control=0x800
      printf '\tli $9,%s\n\tctc1 $9,$31\n' "$control"
      for operand in $operands; do
        if [ ${#operand} -le 8 ]; then
          printf '\tli $10,0x%s\n\tmtc1 $10,$f%d\n' "$operand" $reg
        else
          printf '\tdli $10,0x%s\n\tdmtc1 $10,$f%d\n' "$operand" $reg
        fi
        reg=$((reg + 2))
      done
      printf '\t%s\n' "$insn"
      # The result's format is the first of the name's, or a conversion's second.
      local format=${name#*.} move=dmfc1 conversion=llx
      format=${format%%.*}
      if [ "$format" = s ] || [ "$format" = w ]; then move=mfc1 conversion=x; fi
      printf '\t%s $5,$f8\n\tcfc1 $6,$31\n' $move
      printf '\tla $4,text%d\n\tli $25,0xbfc004f0\n\tjalr $25\n' $case
      printf '\t.data\ntext%d:\t.asciz "%s %%%s %%x\\n"\n\t.text\n' $case "$insn" $conversion
    done
    printf '\tli $4,0\n\tbreak 1023\n'
  } > cases.s
  printf '%s\n' 'SECTIONS { . = 0x80020000; .text : { *(.text) } .data : { *(.data) } }' \
    'SECTIONS { /DISCARD/ : { *(.reginfo .pdr .mdebug.* .gnu.attributes) } }' > cases.ld
  as "${@:--n32}" -G 0 cases.s -o cases.o && jov -T cases.ld cases.o -o cases || return
  local line fcsr bit names=(I U O Z V)
  simrun cases | while read -r line; do
    fcsr=$((0x${line##* })) line=${line% *}
    for bit in 0 1 2 3 4; do
      [ $((fcsr >> (12 + bit) & 1)) = 1 ] && line+=" ${names[bit]}"
    done
    printf '%s\n' "$line"
  done
}
