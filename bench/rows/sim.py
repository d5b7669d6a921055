"""The simulator, with tracing and profiling off."""
import pathlib
import sys

from harness import Job, row, run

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
