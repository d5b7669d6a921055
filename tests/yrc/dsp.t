The processors with the DSP extension have it unless told otherwise: the predefined names say so,
the code uses its instructions, and the assembler takes them. The 74K family has its second
release too. -mdsp gives the first release alone, as the driver passes it to the assembler too;
-mdspr2 gives both.

  $ cat > d.c <<'END'
  > typedef short v2q15 __attribute__((vector_size(4)));
  > typedef unsigned char v4u8 __attribute__((vector_size(4)));
  > v2q15 sum(v2q15 a, v2q15 b) { return __builtin_mips_addq_s_ph(a, b); }
  > int scaled(long long acc) { return __builtin_mips_extr_w(acc, 4); }
  > v4u8 pick(v4u8 a, v4u8 b) { return __builtin_mips_pick_qb(a, b); }
  > int byte(unsigned char *p, int i) { return __builtin_mips_lbux(p, i); }
  > END
  $ cat > d2.c <<'END'
  > typedef short v2q15 __attribute__((vector_size(4)));
  > v2q15 product(v2q15 a, v2q15 b) { return a * b; }
  > long long dot(long long acc, v2q15 a, v2q15 b) { return __builtin_mips_dpa_w_ph(acc, a, b); }
  > END
  $ macros() { echo | yrc "$@" -E -dM - | grep -i dsp | sort | tr '\n' ' '; echo; }
  $ families=("24kec 24kef2_1 24kef 24kef1_1 24kefx 24kex" "34kc 34kf2_1 34kf 34kf1_1 34kfx 34kx"
  >   "74kc 74kf2_1 74kf 74kf1_1 74kf3_2 74kfx 74kx" "1004kc 1004kf2_1 1004kf 1004kf1_1")
  $ for family in "${families[@]}"; do
  >   for cpu in $family; do macros -mabi=32 -march=$cpu; done | sort -u
  > done
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  #define __mips_dsp 1 #define __mips_dsp_rev 2 #define __mips_dspr2 1 
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  $ for cpu in ${families[@]}; do
  >   yrc -mabi=32 -march=$cpu -O1 -c d.c -o d.o &&
  >     kodrim -d d.o | grep -cE '	(addq_s\.ph|extr\.w|pick\.qb|lbux)	' | grep -qx 4 ||
  >     echo "$cpu: no DSP code"
  > done

The instructions of the second release are made and taken for the 74K family, and for any other
processor of MIPS32 release 2 with -mdspr2; -mdsp asks for the first release alone, which lacks
them. The object's flags carry no mark of either.

  $ printf '\taddu.ph $2,$3,$4\n\tmul.ph $5,$6,$7\n' > r2.s
  $ for cpu in ${families[2]}; do
  >   yrc -mabi=32 -march=$cpu -O1 -c d2.c -o d2.o && yrc -mabi=32 -march=$cpu -c r2.s -o r2.o &&
  >     kodrim -d d2.o r2.o | grep -cE '	(mul\.ph|dpa\.w\.ph|addu\.ph)	' | grep -qx 4 ||
  >     echo "$cpu: no code of the second release"
  > done
  $ yrc -mabi=32 -march=24kec -mdspr2 -O1 -c d2.c -o d2.o
  $ kodrim -d d2.o | grep -oE '	(mul\.ph|dpa\.w\.ph)	' | tr -d '\t'
  mul.ph
  dpa.w.ph
  $ kodrim -p d2.o | grep flags
  private flags = 70001001: [abi=O32] [mips32r2] [not 32bitmode] [noreorder]
  $ for options in -march=24kec '-march=74kc -mdsp'; do
  >   macros -mabi=32 $options
  >   yrc -mabi=32 $options -O1 -c d2.c -o d2.o 2>&1 | grep -c 'requires'
  >   yrc -mabi=32 $options -c r2.s -o r2.o 2>&1 | grep -c 'not supported'
  > done
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  1
  2
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  1
  2

-mno-dsp turns it off; -mdsp gives it to any processor of the second release. Under the 64-bit
ABIs no code is made for it (the accumulators cannot be moved to the 64-bit registers), but
assembly may still be preprocessed for it.

  $ macros -mabi=32 -march=24kec -mno-dsp
  
  $ macros -mabi=32 -march=74kc -mno-dsp
  
  $ macros -mabi=32 -march=74kc -mno-dspr2
  
  $ yrc -mabi=32 -mips32r2 -mdsp -O1 -c d.c -o d.o && kodrim -d d.o | grep -c 'addq_s.ph'
  1
  $ macros -mabi=n32 -mips64r2 -mdsp
  #define __mips_dsp 1 #define __mips_dsp_rev 1 
  $ yrc -mabi=64 -march=mips64r2 -mdsp -O1 -c d.c -o d.o
  tovic: error: '-mdsp' is not supported with a 64-bit ABI: no DSP code is made for it
  [1]

An instruction set without room for it is warned of, by the compiler and by the assembler that
the driver passes -mdsp to; the code is made without it.

  $ echo 'int f(int a) { return a + 1; }' > f.c
  $ yrc -mabi=n32 -mips64 -mdsp -c f.c
  tovic: warning: mips64 ISA does not support DSP ASE
  Assembler messages:
  Warning: mips64 ISA does not support DSP ASE
  $ macros -mabi=32 -mips32 -mdspr2 2>&1
  tovic: warning: mips32 ISA does not support DSP ASE
  tovic: warning: mips32 ISA does not support DSP R2 ASE
  

The simulator runs no DSP instruction: the first one stops the program.

  $ cat > m.c <<'END'
  > typedef short v2q15 __attribute__((vector_size(4)));
  > volatile v2q15 a = {1, 0x7fff}, b = {1, 1};
  > int main(void) { v2q15 c = __builtin_mips_addq_s_ph(a, b); return c[1] == 0x7fff ? 0 : 1; }
  > END
  $ yrc -mabi=32 -march=24kec -T sim.lds m.c -o m && { simrun m; echo "status $?"; } 2>&1 | sed 's/0x[0-9a-f]*/ADDR/g'
  ReservedInstruction at PC = ADDR
  simrun: stopped with SIGILL at ADDR
  status 132

The extensions whose code nothing here makes are refused, each saying so.

  $ for option in -mips16 -mmicromips -mips3d -mdmx -msmartmips -mmt; do
  >   yrc -mabi=32 -march=24kc $option -c f.c || echo "status $?"
  > done
  tovic: error: '-mips16' is not supported: no MIPS16 code is made
  status 1
  tovic: error: '-mmicromips' is not supported: no microMIPS code is made
  status 1
  tovic: error: '-mips3d' is not supported: no MIPS-3D code is made
  status 1
  tovic: error: '-mdmx' is not supported: no MDMX code is made
  status 1
  tovic: error: '-msmartmips' is not supported: no SmartMIPS code is made
  status 1
  tovic: error: '-mmt' is not supported: no MT code is made
  status 1
