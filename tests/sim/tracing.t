li v0,3; xori v1,v0,5; mult v0,v1; ctc1 v0,$31; c.lt.d; bnel (not taken); nop; halt.

  $ python3 -m word_program p at=0x7fff8000 24020003 38430005 00430018 44c2f800 4624103c \
  >   54000001 00000000 03ff000d

Operands and results line up, and an instruction that records no result is marked.

  $ simrun --trace-insn --trace-alu --trace-file t p; sed 's/mips:[0-9 ]\{5\}//' t
  insn:     0x7fff8000 addiu r2, r0, 3             - ADDIU
  alu:      0x7fff8000 addiu r2, r0, 3             - 0x0000000000000000 0x0000000000000003                    :: 0x0000000000000003
  insn:     0x7fff8004 xori r3, r2, 0x5            - XORI
  alu:      0x7fff8004 xori r3, r2, 0x5            - 0x0000000000000003 0x0000000000000005                    :: 0x0000000000000006
  insn:     0x7fff8008 mult r2, r3                 - MULT
  alu:      0x7fff8008 mult r2, r3                 - 0x0000000000000003 0x0000000000000006                    :: 0x0000000000000000 0x0000000000000012
  insn:     0x7fff800c ctc1 r2, f31                - CTC1b
  alu:      0x7fff800c ctc1 r2, f31                - 0x0000000000000003                                       :: (instruction incomplete)
  insn:     0x7fff8010 c.lt.d f2, f4               - C.cond.fmtb
  alu:      0x7fff8010 c.lt.d f2, f4               -                                                          :: 0x0000000000000003
  insn:     0x7fff8014 bnel r0, r0, 1              - BNEL
  insn:     0x7fff801c break 0xffc00               - BREAK

Line-number tracing shows the function; core tracing shows fetches too.

  $ simrun --trace-linenum --trace-core p 2>&1 | head -2
  read-4 read:0x7fff8000 -> 0x24020003
  insn:     0x7fff8000 ---   start          addiu r2, r0, 3  - ADDIU

  $ simrun --trace-events p 2>&1 | grep -v time-from-event
  event scheduled at 0 - tag 0x* - time 0, handler 0x*, data 0x0 (glob)
  event issued at 0 - tag 0x* - handler 0x*, data 0x0 (glob)
  event scheduled at 0 - tag 0x* - time 4096, handler 0x*, data 0x0 (glob)

The dinero trace records the skipped delay slot.

  $ simrun --dinero-trace --dinero-file d p; cat d
  Placing trace information into file "d"
  2 7fff8018 ; width 4 ; load instruction

A profile of 2,000 rounds of addiu, bnez and sw, sampled every 100 ticks.

  $ python3 -m word_program loop at=0x7fff8000 3c038010 240207d0 2442ffff 1440fffe ac620000 03ff000d
  $ simrun -v -p -F 100 -S 3 --profile-cpu-frequency 100MHz loop | grep -v 'execution time\|speed:\|^$'
  Summary profiling results:
  Instruction Statistics
    Total: 6,003 insns
           ADDIU: 2,001: ****************************************
             BNE: 2,000: ***************************************
           BREAK:     1: 
             LUI:     1: 
              SW: 2,000: ***************************************
  CORE Statistics
    Total:  8,003 accesses
        read:6,003: ****************************************
       write:2,000: *************
  Program Counter Statistics:
    Total samples: 59
    Granularity: 8 bytes per bucket
    Size: 3 buckets
    Frequency: 100 cycles per sample
    Range: 0x7fff8000 0x7fff8018
    0x7fff8008:    59 100.0: ****************************************
  Simulator Execution Speed
    Total instructions:      6,003
    Simulated cpu frequency: 100.00 MHz
  $ od -An -tx1 -w18 gmon.out
   7f ff 80 00 7f ff 80 18 00 00 00 12 00 00 00 3b 00 00

The help lists aliases together, and wraps long descriptions.

  $ simrun --help | grep -A2 -e '--info-memory' -e '--watch-cycles' -e '-v,'
    --info-memory, --memory-info
                                List configured memory regions
    --watch-cycles-ACTION [+]COUNT
                                Watch the simulator, take ACTION in COUNT cycles
                                (`+' for every COUNT cycles), ACTION is int
  --
    -v, --verbose               Verbose output
    -E big|little, --endian big|little
                                Set endianness
