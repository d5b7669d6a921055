Damage anywhere in the stabs of an object gives messages, never a crash: every byte of ".stab"
and ".stabstr" in turn is replaced by a colon and by all ones, which make string indexes, type
numbers, counts and descriptors absurd.

  $ cat > s.s <<'S'
  > 	.text
  > 	.stabs "x.c",100,0,0,.Ltext
  > .Ltext:
  > 	.stabs "int:t1=r1;-2147483648;2147483647;",128,0,0,0
  > 	.stabs "char:t2=r2;0;127;",128,0,0,0
  > 	.stabs "point:T3=s8x:1,0,32;y:1,32,32;;",128,0,0,0
  > 	.stabs "colour:T4=eRED:0,GREEN:1,BLUE:5,;",128,0,0,0
  > 	.stabs "point_t:t5=*3",128,0,0,0
  > 	.stabs "node:T6=s8next:7=*6,0,32;\\",128,0,0,0
  > 	.stabs "value:1,32,32;;",128,0,0,0
  > 	.stabs "table:G8=ar1;0;9;2",32,0,0,0
  > 	.stabs "origin:S3",38,0,0,origin
  > 	.stabs "add:F1",36,0,3,add
  > 	.stabs "p:p5",160,0,3,8
  > 	.stabs "k:P1",64,0,3,4
  > add:
  > 	.stabn 68,0,4,.L1-add
  > .L1:
  > 	nop
  > 	.stabs "s:1",128,0,4,-4
  > 	.stabn 192,0,0,.L2-add
  > .L2:
  > 	nop
  > 	.stabn 68,0,5,.L3-add
  > .L3:
  > 	nop
  > 	.stabn 224,0,0,.L4-add
  > .L4:
  > 	jr $31
  > 	.stabs "",36,0,0,.L5-add
  > .L5:
  > 	.data
  > origin:	.word 0, 0
  > 	.stabs "int:t2=r2;-2147483648;2147483647;",128,0,0,0
  > 	.stabs "A:Tt1=s4x:/02,0,32;get::3=##2;:_ZN1A3getEv;2B.;set::4=#1,2,5=*1,2,8=8;:_ZN1A3setEi;0A.;;",128,0,0,0
  > 	.stabs "B:Tt6=s8!1,020,1;y:2,32,32;;",128,0,0,0
  > 	.stabs "b:G6",32,0,0,0
  > S
  $ as -o s.o s.s
  $ cat > damage.py <<'PY'
  > import os, struct, subprocess, sys
  > os.environ['ASAN_OPTIONS'] = 'exitcode=86'  # a sanitizer's report is a crash too
  > data = open(sys.argv[1], 'rb').read()
  > shoff, = struct.unpack_from('>I', data, 0x20)
  > shentsize, shnum, shstrndx = struct.unpack_from('>HHH', data, 0x2e)
  > headers = [struct.unpack_from('>IIIIII', data, shoff + i * shentsize) for i in range(shnum)]
  > names = headers[shstrndx][4]
  > runs = crashes = 0
  > for h in headers:
  >     name = data[names + h[0]:data.index(b'\0', names + h[0])]
  >     if name not in (b'.stab', b'.stabstr'):
  >         continue
  >     for at in range(h[4], h[4] + h[5]):
  >         for value in (0x3a, 0xff):
  >             bad = bytearray(data)
  >             bad[at] = value
  >             open('bad.o', 'wb').write(bad)
  >             for option in ('-g', '-e')[at % 2:at % 2 + 1]:
  >                 result = subprocess.run(['kodrim', option, 'bad.o'],
  >                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
  >                 runs += 1
  >                 if result.returncode not in (0, 1):
  >                     crashes += 1
  >                     print(name, hex(at - h[4]), hex(value), option, result.returncode)
  > print(runs > 500, crashes)
  > PY
  $ python3 damage.py s.o
  True 0
