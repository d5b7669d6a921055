/* Code and the initial data in a 64 KB ROM at the reset vector; data and bss in RAM. */
MEMORY
{
  rom (rx)  : ORIGIN = 0xbfc00000, LENGTH = 64K
  ram (rwx) : ORIGIN = 0x80000000, LENGTH = 1M
}
ENTRY(__start)
SECTIONS
{
  .text : { *(.text) } > rom
  .data : {
    _data_start = .;
    *(.data)
    _data_end = .;
  } > ram AT > rom
  _data_rom = LOADADDR(.data);
  .bss : { *(.bss) } > ram
  /DISCARD/ : { *(.reginfo) *(.MIPS.abiflags) *(.pdr) }
}
