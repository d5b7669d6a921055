The register display on the simulator: rows of 8 general registers for o32, of 4 for n32, and the
floating-point registers only with "info all-registers".

  $ printf '.text\n.globl _start\n_start:\n lui $sp,0x8080\n li $s0,7\n break\n nop\n' > p.s
  $ as -32 -o o32.o p.s
  $ jov -m elf32btsmip -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/o32/sim.lds -o o32 o32.o
  $ as -n32 -o n32.o p.s
  $ jov -T $BUILD/lib/yrc/mips64-kaldrunex/1.0.0/sim.lds -o n32 n32.o

  $ sim-session o32 'info registers'
            zero       at       v0       v1       a0       a1       a2       a3
   R0   00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 
              t0       t1       t2       t3       t4       t5       t6       t7
   R8   00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 
              s0       s1       s2       s3       s4       s5       s6       s7
   R16  00000007 00000000 00000000 00000000 00000000 00000000 00000000 00000000 
              t8       t9       k0       k1       gp       sp       s8       ra
   R24  00000000 00000000 00000000 00000000 00000000 80800000 00000000 00000000 
              sr       lo       hi      bad    cause       pc
        04400004 00000000 00000000 00000000 00000000 80010008 
             fsr      fir
        00000000 00000000 
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  

The simulated processor's floating-point registers have 64 bits whatever the ABI, so each shows a
double; every register is shown by name.

  $ sim-session o32 'info registers $f1' 'info registers $f2' 'info registers s0' 'info registers $zero'
  f1:  0x0000000000000000 flt: 0                 dbl: 0                       
  f2:  0x0000000000000000 flt: 0                 dbl: 0                       
  s0: 0x7
  zero: 0x0
  quit
  A debugging session is active.
  
  \tInferior 1 [process 42000] will be killed. (esc)
  
  $ sim-session o32 'info all-registers' | grep -c 'flt:'
  32
  $ sim-session o32 'info all-registers' | grep -c 'dbl:'
  32

  $ sim-session n32 'info registers' | sed -n '1,2p;15,22p'
                    zero               at               v0               v1
   R0   0000000000000000 0000000000000000 0000000000000000 0000000000000000 
                      gp               sp               s8               ra
   R28  0000000000000000 ffffffff80800000 0000000000000000 0000000000000000 
                      sr               lo               hi              bad
        0000000004400004 0000000000000000 0000000000000000 0000000000000000 
                   cause               pc
        0000000000000000 ffffffff80010008 
                     fsr              fir
                00000000         00000000 
  $ sim-session n32 'info all-registers' | grep 'f0:\|f1:'
   f0:  0x0000000000000000 flt: 0                 dbl: 0                       
   f1:  0x0000000000000000 flt: 0                 dbl: 0                       
