Truncated and mutated objects, archives and images give a message and a status, never a
signal, a sanitizer's finding or a hang.

  $ cat > c.c <<'END'
  > static int counter;
  > int step(int by) { counter += by; return counter; }
  > int main(void) { return step(2); }
  > END
  $ yrc -g -c c.c && pek rc lib.a c.o
  $ printf '\t.globl __start\n__start:\n\tjal step\n\tnop\n\t.data\n\t.word 1,2,3\n' | as -n32 -o start.o
  $ for format in srec ihex tekhex; do jov --oformat $format start.o c.o -o image.$format; done
  $ cat > mutate.py <<'END'
  > import random, subprocess
  > random.seed(7)
  > inputs = ["c.o", "lib.a", "image.srec", "image.ihex", "image.tekhex"]
  > runs = [["jov", "start.o", "{}", "-o", "out"], ["kodrim", "-x", "-d", "-l", "-s", "-W", "-g", "{}"],
  >         ["vyn", "-l", "-a", "{}"], ["kodrim", "-r", "-t", "{}"]]
  > for trial in range(150):
  >     source = random.choice(inputs)
  >     data = bytearray(open(source, "rb").read())
  >     if trial % 3 == 0:
  >         data = data[:random.randrange(len(data))]
  >     else:
  >         for _ in range(random.randint(1, 8)):
  >             data[random.randrange(len(data))] = random.choice([0, 0xff, 0x7f, 0x80, random.randrange(256)])
  >     name = "damaged" + source[source.index("."):]
  >     open(name, "wb").write(data)
  >     for run in runs:
  >         command = [word.format(name) for word in run]
  >         try:
  >             result = subprocess.run(command, capture_output=True, timeout=60)
  >         except subprocess.TimeoutExpired:
  >             print("hang:", trial, *command)
  >             continue
  >         # A relocation of a type that the linker cannot compute fails the link with its own
  >         # warning, worded as an internal error; any other such text is a fault.
  >         stderr = result.stderr.replace(b"internal error: unsupported relocation error", b"")
  >         if result.returncode not in (0, 1) or b"internal error" in stderr:
  >             print("fault:", trial, result.returncode, *command, result.stderr[-200:])
  > END
  $ python3 mutate.py
