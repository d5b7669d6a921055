Standard input is read through a buffer: each refill is one read of up to BUFSIZ bytes, and every
reader takes from it, so the descriptor goes on only after what the stream has buffered.

  $ if [[ $(yrc -print-file-name=crti.o) != /* ]]; then exit 80; fi
  $ cat > readers.c <<'END'
  > #include <stdio.h>
  > #include <string.h>
  > #include <unistd.h>
  > 
  > int main(void) {
  >   char line[400];
  >   /* A short buffer splits a line; the rest comes next. */
  >   printf("[%s]", fgets(line, 4, stdin));
  >   printf("[%s]\n", fgets(line, sizeof line, stdin));
  >   /* Pushed-back bytes come first, the last pushed first. */
  >   int c = getchar();
  >   ungetc(c, stdin);
  >   ungetc('<', stdin);
  >   c = getchar();
  >   printf("%c", c);
  >   c = getc(stdin);
  >   printf("%c", c);
  >   printf("%s", fgets(line, sizeof line, stdin));
  >   /* A line longer than the buffer, taken whole. */
  >   fgets(line, sizeof line, stdin);
  >   printf("%zu %c%c\n", strlen(line), line[0], line[strlen(line) - 2]);
  >   /* Whole elements only; the partial one is consumed. */
  >   char words[3][4];
  >   printf("%zu ", fread(words, 4, 3, stdin));
  >   printf("%.4s %.4s %c\n", words[0], words[1], getchar());
  >   /* The descriptor goes on after what the stream has buffered. */
  >   char rest[600];
  >   ssize_t size = read(0, rest, sizeof rest);
  >   printf("read %zd, %.3s\n", size, rest);
  >   /* Whole elements only, the last part consumed; then the end stays until cleared. */
  >   printf("%zu ", fread(rest, 50, 4, stdin));
  >   c = getchar();
  >   printf("%d %d %d", c == EOF, feof(stdin), ferror(stdin));
  >   printf(" %s", fgets(line, sizeof line, stdin) ? "line" : "none");
  >   clearerr(stdin);
  >   printf(" %d %d", ungetc(EOF, stdin) == EOF, feof(stdin));
  >   printf(" %d %c %d\n", ungetc('!', stdin), getchar(), getchar() == EOF);
  >   return 0;
  > }
  > END
  $ python3 -c "print('abcdef\nxy\n' + 'L' * 300 + 'M\noneptwoXthr' + 'R' * 700, end='')" > input
  $ for variant in -mabi=32 '-mabi=n32 -EL -O0' '-mabi=64 -msoft-float'; do
  >   yrc -O2 $variant -T sim.lds readers.c -o readers && simrun readers < input | md5sum
  > done | uniq -c | sed 's/-$//'
        3 * (glob)
  $ simrun readers < input
  [abc][def
  ]
  <xy
  302 LM
  3 onep twoX R
  read 511, RRR
  3 1 1 0 none 1 0 33 ! 1

A read that fails marks the stream failed, not ended.

  $ cat > closed.c <<'END'
  > #include <stdio.h>
  > int main(void) { return (getchar() == EOF) + 2 * feof(stdin) + 4 * ferror(stdin); }
  > END
  $ yrc -T sim.lds closed.c -o closed
  $ simrun closed 0>/dev/null
  [5]

A program that reads only bytes carries only the byte readers.

  $ printf '#include <stdio.h>\nint main(void) { return getchar(); }\n' > byte.c
  $ yrc -T sim.lds byte.c -o byte
  $ vyn byte | awk '$3 ~ /^(fgetc|getc|getchar|ungetc|fgets|fread)$/ { print $2, $3 }'
  T fgetc
  T getc
  T getchar
  T ungetc
  $ echo x | simrun byte
  [120]
