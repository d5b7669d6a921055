A trace run saved to a file is examined later without the target: the file's definitions become
the local ones again, and its frames answer for registers, memory and trace state variables.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > a.c <<'END'
  > struct s { int a, b; } gs;
  > int g;
  > int f(int n) { return n + g; }
  > int main(void) { return f(3); }
  > END
  $ yrc -g -T sim.lds a.c -o a
  $ cat > define <<'END'
  > file a
  > tvariable $count = 2
  > trace f
  > actions
  > collect g, gs, $count
  > end
  > END

The stub's three frames each hold the pc, the collected globals (the first word 5, 6, 7) and
the variable (2, 3, 4). The file is the header, the definitions, an empty line, the frames, and
a zero end marker.

  $ zox -nx -batch -x define -ex "target remote | python3 $SUPPORT/scripted_stub.py --trace 3" \
  >   -ex tstart -ex tstop -ex 'tsave out.tf' -ex 'tsave -x f' -ex 'tsave' 2>&1 | tail -2
  unknown option `-x'
  Argument required (file in which to save trace data).
  $ python3 - <<'END'
  > data = open("out.tf", "rb").read()
  > head, _, frames = data.partition(b"\n\n")
  > print(head.decode("latin-1").replace("\x7f", "^?"))
  > print(len(frames), frames[-4:].hex())
  > END
  ^?TRACE0
  R 2d0
  status 0;tstop:0;tframes:3;tfree:1000
  tsv 1:2:0:636f756e74
  tp T1:ffffffff80010118:E:0:0
  tp A1:ffffffff80010118:M-1,ffffffff80010db0,CX00000008,2c00012e00012927
  2293 00000000

Opening the file takes the local tracepoint as the one that made the frames; each search prints
the frame it found, and tdump shows what the tracepoint's actions collected there. A search past
the last frame from a script leaves the frames.

  $ zox -nx -batch -x define -ex 'target tfile out.tf' -ex tstatus -ex 'tfind 2' -ex tdump \
  >   -ex 'print gs' -ex 'info tvariables' -ex 'tfind tracepoint 1' -ex 'print g' \
  >   -ex 'tfind 3' -ex tstatus -ex 'print $trace_frame' 2>&1 | sed 1,2d
  Assuming tracepoint 1 is same as target's tracepoint 1 at 0x80010118.
  Assuming trace state variable $count is same as target's variable 1.
  Using a trace file.
  Trace stopped by a tstop command.
  Collected 3 trace frames.
  Trace buffer has 4096 bytes free.
  Not looking at any trace frame.
  Found traceframe 2.
  Data collected at tracepoint 1, trace frame 2:
  g = 7
  gs = {a = 0, b = 0}
  $count = 4
  $1 = {a = 0, b = 0}
  Name\t\t  Initial\tCurrent (esc)
  $count            2             4
  Found traceframe 0.
  $2 = 5
  Using a trace file.
  Trace stopped by a tstop command.
  Collected 3 trace frames.
  Trace buffer has 4096 bytes free.
  Not looking at any trace frame.
  $3 = -1

Damaged files are refused with the reason, and closing one that made no program present ends
nothing: a frame whose size is negative, a register block size missing, a file of no frames, a
line too long, a header that is not a trace file's.

  $ python3 - <<'END'
  > import struct
  > head = b"\x7fTRACE0\n"
  > good = head + b"R 8\nstatus 0;tstop:0;tframes:1\nfoo bar\n\n"
  > open("negative.tf", "wb").write(good + struct.pack("=hi", 1, -6) + b"\0\0\0\0")
  > open("noregs.tf", "wb").write(head + b"\n")
  > open("noframes.tf", "wb").write(head + b"R 8\nstatus 0;tstop:0;tframes:0\n\n\0\0\0\0")
  > open("long.tf", "wb").write(head + b"x" * 1000 + b"\n\n")
  > open("fine.tf", "wb").write(head + b"x" * 999 + b"\nR 8\n\n\0\0\0\0")
  > open("short.tf", "wb").write(head + b"R 8\n")
  > open("other.tf", "wb").write(b"\x7fELF\1\1\1\0")
  > END
  $ for f in negative noregs noframes long fine short other; do
  >   zox -nx -batch -ex 'file a' -ex "target tfile $f.tf" -ex 'tfind 0' -ex 'info tvariables' 2>&1 |
  >   grep -v '^Ignoring\|^warning: Ignoring trace file definition "x'; done
  warning: Ignoring trace file definition "foo bar"
  File is not a valid trace file.
  No trace state variables.
  No register block size recorded in trace file
  No trace state variables.
  warning: No traceframes present in this file.
  No trace state variables.
  Excessively long lines in trace file
  No trace state variables.
  warning: No traceframes present in this file.
  No trace state variables.
  Premature end of file while reading trace file
  No trace state variables.
  File is not a valid trace file.
  No trace state variables.

Frames are found by the code of a source line, by pc, by a range and outside one.

  $ zox -nx -batch -x define -ex 'target tfile out.tf' -ex 'tfind line f' -ex 'tfind line a.c:999' \
  >   -ex 'tfind pc 0x80010118' -ex 'tfind range 0x80010100, 0x80010120' \
  >   -ex 'tfind outside 0x80010100, 0x80010120' -ex 'print $trace_frame' 2>&1 | sed 1,4d
  Found traceframe 0.
  Line number 999 is out of range for "a.c".
  Found traceframe 0.
  Found traceframe 0.
  $1 = -1

A register block larger than the whole file is refused before any room is made for it (the
memory limit is left off where a sanitizer's reservations would not fit it), and a
file opened after another one reads nothing of the first one's frame positions before a search
finds one of its own.

  $ python3 - <<'END'
  > import struct
  > head = b"\x7fTRACE0\n"
  > big = head + b"R 7ffffff0\nstatus 0;tstop:0;tframes:1\n\n"
  > open("big.tf", "wb").write(big + struct.pack("=hi", 1, 0x7ffffff8) + b"R" + b"\0" * 16)
  > one = head + b"R 8\nstatus 0;tstop:0;tframes:1\n\n"
  > open("one.tf", "wb").write(one + struct.pack("=hi", 1, 9) + b"R" + b"\x11" * 8 + b"\0" * 4)
  > END
  $ limited() {
  >   if [[ $( (ulimit -v 1000000; zox -nx -batch && echo fits) 2>/dev/null) == fits ]]; then
  >     ulimit -v 1000000
  >   fi
  > }
  $ (limited; zox -nx -batch -ex 'file a' -ex 'target tfile big.tf' -ex 'tfind 0' \
  >   -ex 'print $zero' 2>&1 | tail -n 3)
  Found traceframe 0.
  Premature end of file while reading trace file
  Premature end of file while reading trace file
  $ zox -nx -batch -x define -ex 'target tfile out.tf' -ex 'tfind 2' -ex 'target tfile one.tf' \
  >   -ex 'print $zero' -ex 'tfind 0' -ex 'print/x $zero' 2>&1 | tail -n 3
  $1 = 0
  Found traceframe 0.
  $2 = 0x1111111111111111
