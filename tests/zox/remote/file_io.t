A program on the target uses the host's files and console through its stub. Each request is
answered once, in the protocol's numbers: descriptors 0 to 2 are the console, so the first file
opened is 3; an unknown descriptor is EBADF (9), seeking the console ESPIPE (1d), an unknown
request ENOSYS (58), a bad time zone EINVAL (16), and a shell command is refused with EPERM (1)
unless allowed.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ echo 'int main(void) { return 0; }' > prog.c && yrc -g -T sim.lds prog.c -o prog
  $ hex() { printf "$1" | od -An -v -tx1 | tr -d ' \n'; }
  $ run() {
  >   zox -nx -batch -ex 'set width 0' -ex 'file prog' "${@:2}" -ex "target remote | python3 $SUPPORT/scripted_stub.py \
  >     --log log --memory 1000=$(hex 'out.txt\0') --memory 2000=$(hex 'hello\n') \
  >     --memory 5000=$(hex 'exit 3\0') $1" -ex continue \
  >     2>&1 | grep -v -e '^_start' -e '^13'
  > }
  $ run "--fileio Fopen,1000/8,201,1a4 --fileio Fwrite,3,2000,5 --fileio Fclose,3 \
  >   --fileio Fwrite,1,2000,6 --fileio Fwrite,2,2001,5 --fileio Fclose,7 --fileio Flseek,1,0,0 \
  >   --fileio Ffoo,1 --fileio Fsystem,0/0 --fileio Fsystem,1000/3 --fileio Fgettimeofday,5000,1 \
  >   --fileio Fisatty,1 --fileio Fisatty,40"
  hello
  ello
  
  Program exited normally.
  $ grep -a '^F' log
  F3
  F5
  F0
  F6
  F5
  F-1,9
  F-1,1d
  F-1,58
  F0
  F-1,1
  F-1,16
  F1
  F0
  $ cat out.txt; echo; stat -c %a out.txt
  hello
  644

Allowed, a shell command runs and its exit status is the reply.

  $ rm log; run "--fileio Fsystem,5000/7" -ex 'set remote system-call-allowed 1'
  
  Program exited normally.
  $ grep -a '^F' log
  F3
  $ zox -nx -batch -ex 'show remote system-call-allowed' -ex 'set remote system-call-allowed 1' \
  >   -ex 'show remote system-call-allowed' -ex 'set remote system-call-allowed 1x' \
  >   -ex 'show remote system-call-allowed x' 2>&1
  Calling host system(3) call from target is not allowed
  Calling host system(3) call from target is allowed
  Illegal argument for "set remote system-call-allowed" command
  Garbage after "show remote system-call-allowed" command: `x'

A status record is 64 big-endian bytes; a regular file of permissions 0664 has the mode 0100664,
and its size (5) sits at offset 28. Files opened stay open between requests, and reading one
writes its bytes into target memory.

  $ chmod 664 out.txt && rm log
  $ run "--fileio Fstat,1000/8,3000 --fileio Fopen,1000/8,0,0 --fileio Fread,3,4000,10 \
  >   --fileio Flseek,3,1,0 --fileio Fread,3,4010,2"
  
  Program exited normally.
  $ grep -a '^F' log
  F0
  F3
  F5
  F1
  F2
  $ python3 - <<'END'
  > import re
  > log = open("log", "rb").read()
  > def written(address):
  >     # The data of an X request is escaped, and a stat record may hold any byte, newlines too.
  >     # The first write of a connection is preceded by an empty one that asks whether X is known.
  >     match = list(re.finditer(rb"X%x,([0-9a-f]+):" % address, log))[-1]
  >     data, at, escaped = bytearray(), match.end(), False
  >     while len(data) < int(match.group(1), 16):
  >         byte, at = log[at], at + 1
  >         if byte == 0x7D and not escaped:
  >             escaped = True
  >             continue
  >         data.append(byte ^ 0x20 if escaped else byte)
  >         escaped = False
  >     return bytes(data)
  > record = written(0x3000)
  > print(len(record), oct(int.from_bytes(record[8:12], "big")), int.from_bytes(record[28:36], "big"))
  > print(written(0x4000), written(0x4010))
  > END
  64 0o100664 5
  b'hello' b'el'

Parameters that cannot be read, a name of no length or longer than any path, and a negative count
are EIO (5) or ENAMETOOLONG (5b); nothing is allocated for them, and no request goes unanswered.

  $ rm log; run "--fileio Fopen,1000/-1,0,0 --fileio Fopen,1000/ffffffffff,0,0 \
  >   --fileio Fwrite,1,2000,-1 --fileio Fread,0,2000,-5 --fileio Fopen,1000 --fileio Fwrite,1,2000 \
  >   --fileio Fopen,1000/8,0,z --fileio Fclose"
  
  Program exited normally.
  $ grep -a '^F' log
  F-1,5
  F-1,5b
  F-1,5
  F-1,5
  F-1,5
  F-1,5
  F-1,5
  F-1,5

A file's status, by descriptor or by name, is written into the program's memory in the protocol's
layout: a regular file with its mode and size, the console as a character device that descriptor 1
may write; an unknown descriptor is EBADF.

  $ cat > stats.py <<'END'
  > import re, struct, sys
  > data = open(sys.argv[1], "rb").read()
  > for written in re.finditer(rb"\nX3000,40:", data):
  >     raw, at = bytearray(), written.end()
  >     while len(raw) < 64:
  >         byte, at = data[at], at + 1
  >         if byte == 0x7d:
  >             byte, at = data[at] ^ 0x20, at + 1
  >         raw.append(byte)
  >     mode, links = struct.unpack_from(">II", raw, 8)
  >     size, = struct.unpack_from(">Q", raw, 28)
  >     print("mode %o links %d size %d" % (mode, links, size))
  > END
  $ rm log && chmod 644 out.txt
  $ run "--fileio Fopen,1000/8,0,0 --fileio Ffstat,3,3000 --fileio Ffstat,1,3000 \
  >   --fileio Ffstat,9,3000 --fileio Fstat,1000/8,3000"
  
  Program exited normally.
  $ grep -a '^F' log; python3 stats.py log
  F3
  F0
  F0
  F-1,9
  F0
  mode 100644 links 1 size 5
  mode 20200 links 1 size 0
  mode 100644 links 1 size 5
