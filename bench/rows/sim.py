"""The simulator, with tracing and profiling off."""
import pathlib
import re
import sys

import harness
from harness import Comparison, Job, Side, peer_row, row, run
from rows import peers as peer_rows

sys.path.append(str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "support"))
import word_program

LOOP = [
    0x8d090000,  # lw    t1,0(t0)
    0x8d0a0004,  # lw    t2,4(t0)
    0x012a4821,  # addu  t1,t1,t2
    0x000958c0,  # sll   t3,t1,3
    0x01625026,  # xor   t2,t3,v0
    0xad090000,  # sw    t1,0(t0)
    0x2442ffff,  # addiu v0,v0,-1
    0x1440fff8,  # bnez  v0,the first
    0xad0a0004,  # sw    t2,4(t0)
]


def loop_program(folder, rounds):
    prologue = [0x3c088010,  # lui t0,0x8010
                0x3c020000 | rounds >> 16, 0x34420000 | rounds & 0xffff]  # li v0,rounds
    word_program.write(folder / "loop", prologue + LOOP + [0x03ff000d])  # break 1023
    return "loop"


@row("sim: loads, stores and arithmetic", unit="instruction", goal=50, size=100_000)
def run_loop(folder, size):
    return Job(["simrun", loop_program(folder, size)], units=size * len(LOOP))


@row("sim: single step", unit="step", size=2000)
def single_step(folder, size):
    steps_per_round = len(LOOP) - 1  # The branch takes its delay slot with it.
    return Job(["simrun", "--step", loop_program(folder, size)], units=size * steps_per_round)


C_PROGRAM = """
static unsigned long long mix(unsigned long long value, int round) {
  return value * 6364136223846793005ULL / (round | 1) + round;
}

volatile int result;

int main(void) {
  unsigned long long value = 1;
  double sum = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    value = mix(value, round);
    sum += (double)(value & 0xff) * 0.5;
  }
  result = (int)sum;
  return 0;
}
"""


@row("sim: a compiled C program", unit="round", size=20_000)
def run_c_program(folder, size):
    (folder / "program.c").write_text(C_PROGRAM)
    run(folder, "yrc", "-O2", "-T", "sim.lds", f"-DROUNDS={size}", "program.c", "-o", "program")
    return Job(["simrun", "program"], units=size)


# Kernels of the shape of real firmware: a list built, reversed and sorted, integer and double
# matrices multiplied, and a state machine scanning text, all through calls and loops.
KERNELS = r"""
/* Lists, matrices and a state machine, in integers and in floating point. */
#include <stdio.h>

#define NODES 64
#define SIDE 8
#define TEXT 96

struct node {
  struct node *next;
  int key;
  double weight;
};

static struct node pool[NODES];
static unsigned seed = 12345;

static unsigned next_random(void) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

static struct node *build_list(int count) {
  struct node *head = 0;
  for (int i = 0; i < count; ++i) {
    pool[i].key = (int)(next_random() % 1000) - 500;
    pool[i].weight = (double)(next_random() % 256) / 16.0;
    pool[i].next = head;
    head = &pool[i];
  }
  return head;
}

static struct node *reverse_list(struct node *head) {
  struct node *done = 0;
  while (head) {
    struct node *rest = head->next;
    head->next = done;
    done = head;
    head = rest;
  }
  return done;
}

/* Sorts by key, by insertion, keeping equal keys in their order. */
static struct node *sort_list(struct node *head) {
  struct node *sorted = 0;
  while (head) {
    struct node *item = head, **place = &sorted;
    head = head->next;
    while (*place && (*place)->key <= item->key) place = &(*place)->next;
    item->next = *place;
    *place = item;
  }
  return sorted;
}

static unsigned list_sum(const struct node *head, double *weights) {
  unsigned sum = 0;
  for (int position = 1; head; head = head->next, ++position) {
    sum = sum * 31u + (unsigned)head->key * (unsigned)position;
    *weights += head->weight * position;
  }
  return sum;
}

static int a[SIDE][SIDE], b[SIDE][SIDE], c[SIDE][SIDE];
static double x[SIDE][SIDE], y[SIDE][SIDE], z[SIDE][SIDE];

static void fill_matrices(void) {
  for (int i = 0; i < SIDE; ++i) {
    for (int j = 0; j < SIDE; ++j) {
      a[i][j] = (int)(next_random() % 64) - 32;
      b[i][j] = (int)(next_random() % 64) - 32;
      x[i][j] = (double)a[i][j] / 8.0;
      y[i][j] = (double)b[i][j] * 0.25;
    }
  }
}

static unsigned multiply_matrices(void) {
  unsigned sum = 0;
  for (int i = 0; i < SIDE; ++i) {
    for (int j = 0; j < SIDE; ++j) {
      int total = 0;
      double real = 0;
      for (int k = 0; k < SIDE; ++k) {
        total += a[i][k] * b[k][j];
        real += x[i][k] * y[k][j];
      }
      c[i][j] = total;
      z[i][j] = real;
      sum += (unsigned)total ^ (unsigned)(int)(real * 64.0);
    }
  }
  return sum;
}

enum state { between, in_number, in_word, in_space };

/* Counts numbers, words and runs of spaces in text made of digits, letters, blanks and marks. */
static unsigned scan_text(void) {
  char text[TEXT];
  static const char alphabet[] = "0123456789abcdefghij   ,.;";
  for (int i = 0; i < TEXT; ++i) text[i] = alphabet[next_random() % (sizeof alphabet - 1)];
  enum state state = between;
  unsigned numbers = 0, words = 0, spaces = 0, value = 0;
  for (int i = 0; i < TEXT; ++i) {
    const char ch = text[i];
    switch (state) {
    case in_number:
      if (ch >= '0' && ch <= '9') {
        value = value * 10 + (unsigned)(ch - '0');
        break;
      }
      state = between;
      /* fall through */
    case between:
    case in_word:
    case in_space:
      if (ch >= '0' && ch <= '9') {
        if (state != in_number) ++numbers;
        state = in_number;
        value += (unsigned)(ch - '0');
      } else if (ch >= 'a' && ch <= 'z') {
        if (state != in_word) ++words;
        state = in_word;
      } else if (ch == ' ') {
        if (state != in_space) ++spaces;
        state = in_space;
      } else {
        state = between;
      }
      break;
    }
  }
  return numbers << 20 ^ words << 10 ^ spaces ^ value;
}

int main(void) {
  unsigned check = 0;
  double weights = 0;
  for (int round = 0; round < ROUNDS; ++round) {
    struct node *list = build_list(NODES);
    list = sort_list(reverse_list(list));
    check = check * 7u + list_sum(list, &weights);
    fill_matrices();
    check ^= multiply_matrices();
    check += scan_text();
  }
  printf("%08x %lld\n", check, (long long)(weights * 16.0));
  return 0;
}
"""

VARIANTS = [(abi, order) for abi in ("32", "n32", "64") for order in ("EB", "EL")]


def host_output(folder, rounds):
    """Built with the host's own tools: ours come first on the rows' PATH."""
    harness.process(["cc", "-O2", f"-DROUNDS={rounds}", "kernels.c", "-o", "host"], cwd=folder,
                    check=True, env={"PATH": "/usr/bin:/bin"})
    return harness.process(["./host"], cwd=folder, check=True, capture_output=True).stdout


def simulated_instructions(folder, program, expected):
    """What the profile counts, once the program has printed what the host's build prints."""
    done = harness.process(["simrun", "--profile-insn", program], cwd=folder, check=True,
                           capture_output=True, text=True)
    if not done.stdout.startswith(expected.decode()):
        raise RuntimeError(f"{program} printed {done.stdout!r}, not {expected.decode()!r}")
    return int(re.search(r"Total: ([\d,]+) insns", done.stdout)[1].replace(",", ""))


def kernels_row(abi, order):
    @row(f"sim: kernels, -mabi={abi} -{order}", unit="instruction", goal=15, size=10)
    def run_kernels(folder, size):
        (folder / "kernels.c").write_text(KERNELS)
        run(folder, "yrc", "-O2", f"-mabi={abi}", f"-{order}", "-T", "sim.lds",
            f"-DROUNDS={size}", "kernels.c", "-o", "kernels")
        units = simulated_instructions(folder, "kernels", host_output(folder, size))
        return Job(["simrun", "kernels"], units=units)


for abi, order in VARIANTS:
    kernels_row(abi, order)


# The loop of the peer rows, linked by the compiler's script for the simulator, which starts .data
# in the page where .text ends, and again with its data pages away; run by the simulator's own
# runner and by the debugger on its simulator, beside qemu.  A store into the page of the code,
# where it overwrites no instruction, costs what any other store does.

CODE_PAGE_ROUNDS = 400_000


def loop_runner(runner):
    if runner == "zox":
        return lambda program: ["zox", "-nx", "-batch", "-ex", "target sim", "-ex", "load",
                                "-ex", "run", program]
    return lambda program: [runner, program]


def loop_beside_code(runner, placement):
    def link_options():
        if placement == "in its code's page":
            return ["-T", harness.BUILD / "lib/yrc/mips64-kaldrunex/1.0.0/sim.lds", "-e", "__start"]
        return ["-Ttext-segment=0x80020000"]

    def prepare(folder):
        command = loop_runner(runner)

        def ours(stem, rounds):
            return peer_rows.loop_program(folder, f"ours_{stem}", rounds,
                                          peer_rows.ON_THE_SIMULATOR, "-EB", *link_options())

        def peer(stem, rounds):
            return peer_rows.loop_program(folder, f"peer_{stem}", rounds, peer_rows.ON_LINUX, "-EB")

        expected = peer_rows.loop_checksum(CODE_PAGE_ROUNDS)

        def check(folder):
            # The debugger's simulator writes the program's output to the debugger's error stream.
            for label in "ours", "peer":
                printed = "".join((folder / f"{label}.{stream}").read_text()
                                  for stream in ("out", "err"))
                if expected not in printed.splitlines(keepends=True):
                    return f"{label} printed {printed!r}, not {expected!r}"
            return None

        big, tenth, once = (ours(stem, rounds) for stem, rounds in
                            (("loop", CODE_PAGE_ROUNDS), ("tenth", CODE_PAGE_ROUNDS // 10),
                             ("once", 1)))
        peer_big, peer_once = peer("loop", CODE_PAGE_ROUNDS), peer("once", 1)
        return Comparison(Side("ours", command(big), command(once)),
                          Side("peer", ["qemu-mips", peer_big], ["qemu-mips", peer_once]), check,
                          units=(CODE_PAGE_ROUNDS - 1) * peer_rows.LOOP_INSTRUCTIONS,
                          tenth=Side("tenth", command(tenth), command(once)))

    return prepare


for runner in "simrun", "zox":
    for placement in "in its code's page", "a page apart":
        peer_row(f"{runner} / qemu-mips: the loop with its data {placement}", ["qemu-mips"],
                 goal=11)(loop_beside_code(runner, placement))
