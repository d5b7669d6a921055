/*
 * Calls f0 to f6 with fixed arguments of mixed types and sizes and reports arguments and results,
 * so that the output shows what arrived. main hands over the a_ globals; f0 to f4 report what they
 * received, while for f5 and f6 main reports the values before the call. The functions also fold
 * their arguments into an integer sum and a floating total, from which the result is made. Off
 * MIPS a report is a printed line, on MIPS a store to a volatile global.
 */
#ifndef __mips__
int printf(const char *, ...);
#endif
struct s0 { float m0; short m1; };
/* The members share storage, and a plain initializer sets the first one, so a_f0_p1 holds the
   double 44.5 and f0 reads just m0. */
union u1 { double m0; long long m1; short m2; double m3; };
struct s2 { int m0; unsigned char m1; signed char m2; };
struct s3 { unsigned long m0; };
struct s4 { float m0; short m1; double m2; };
union u5 { unsigned short m0; signed char m1; };
struct s0 a_f0_p0 = {-359.75, ((short)8665LL)};
union u1 a_f0_p1 = {44.5};
int a_f0_p2 = ((int)-1706104199LL);
unsigned long a_f0_p3 = ((unsigned long)4161014177ULL);
unsigned long long a_f0_p4 = ((unsigned long long)7321184203229501840ULL);
unsigned short a_f1_p0 = ((unsigned short)47786ULL);
struct s2 a_f1_p1 = {((int)-1726570761LL), ((unsigned char)20ULL), ((signed char)51LL)};
unsigned short a_f1_p2 = ((unsigned short)23640ULL);
/* f1 reports the value behind the pointer, which is the same from run to run where an address may
   not be. */
int t_f1_p3 = ((int)1741399002LL);
int *a_f1_p3 = &t_f1_p3;
int t_f1_p4 = ((int)-391467575LL);
int *a_f1_p4 = &t_f1_p4;
long a_f1_p5 = ((long)1941370865LL);
unsigned short a_f2_p0 = ((unsigned short)57546ULL);
signed char a_f2_p1 = ((signed char)-31LL);
float a_f2_p2 = -662.5;
int t_f2_p3 = ((int)-976072543LL);
int *a_f2_p3 = &t_f2_p3;
unsigned short a_f3_p0 = ((unsigned short)61535ULL);
long double a_f3_p1 = -372.5;
double a_f3_p2 = -658.125;
float a_f3_p3 = 413.25;
long a_f3_p4 = ((long)-1560111707LL);
struct s3 a_f3_p5 = {((unsigned long)2305693798ULL)};
struct s4 a_f4_p0 = {55.5, ((short)-604LL), -297.875};
union u5 a_f4_p1 = {((unsigned short)63422ULL)};
int t_f5_p0 = ((int)1112962108LL);
int *a_f5_p0 = &t_f5_p0;
char a_f5_p1 = ((char)55LL);
double a_f5_p2 = -599.75;
unsigned long long a_f5_p3 = ((unsigned long long)9078198573989115166ULL);
long a_f5_p4 = ((long)-1208618024LL);
double a_f5_p5 = 174.25;
int a_f6_p0 = ((int)1031701971LL);
unsigned long long a_f6_p1 = ((unsigned long long)7941589311418611478ULL);
long long a_f6_p2 = ((long long)1625281574885306568LL);
unsigned long long a_f6_p3 = ((unsigned long long)12684533948707383016ULL);
float a_f6_p4 = -102.375;
/* Volatile, so the loops in f5 and f6 read it at each test and the compiler can't assume two
   rounds. */
volatile int rounds = 2;
volatile unsigned long long kept;
/* A real call with a side effect: f5 and f6 make it while their parameters and joined are still
   needed, so those values must survive a call. */
__attribute__((noinline)) void nudge(void) { kept = kept + 1; }
#ifdef __mips__
volatile unsigned long long sink; volatile double real_sink;
volatile unsigned shown;
static void show(const char *key, unsigned long long value) { sink = value; shown = shown + 1; }
static void show_float(const char *key, double value) { real_sink = value; shown = shown + 1; }
#else
/* Callers cast to 64 bits first, which sign-extends signed types: the signed char -31 passed to f2
   is printed as 0xffffffffffffffe1. */
static void show(const char *key, unsigned long long value) { printf("value %s 0x%llx\n", key, value); }
static void show_float(const char *key, double value) { printf("value %s %.17g\n", key, value); }
#endif
/* Integers are weighted by 2n+3 and floating values by n+1, where n is the parameter's position,
   so the result depends on which argument arrived where. The same weights serve f1 to f4. */
__attribute__((noinline)) unsigned short f0(struct s0 p0, union u1 p1, int p2, unsigned long p3, unsigned long long p4) {
  unsigned long long sum = 0; double real = 0;
  real += p0.m0 * 1;
  sum += (unsigned long long)p0.m1 * 3u;
  show_float("f0.p0.m0", (double)(p0.m0));
  show("f0.p0.m1", (unsigned long long)(p0.m1));
  real += p1.m0 * 2;
  show_float("f0.p1.m0", (double)(p1.m0));
  sum += (unsigned long long)p2 * 7u;
  show("f0.p2", (unsigned long long)(p2));
  sum += (unsigned long long)p3 * 9u;
  show("f0.p3", (unsigned long long)(p3));
  sum += (unsigned long long)p4 * 11u;
  show("f0.p4", (unsigned long long)(p4));
  /* With the given arguments real is -359.75 + 44.5 * 2 = -270.75. The cast to long long cuts it
     to -270 before it wraps to unsigned, because converting a negative floating value straight to
     an unsigned type is undefined. The return keeps the low 16 bits. */
  return (unsigned short)(sum + (unsigned long long)(long long)real);
}
__attribute__((noinline)) unsigned long long f1(unsigned short p0, struct s2 p1, unsigned short p2, int * p3, int * p4, long p5) {
  unsigned long long sum = 0; double real = 0;
  sum += (unsigned long long)p0 * 3u;
  show("f1.p0", (unsigned long long)(p0));
  sum += (unsigned long long)p1.m0 * 5u;
  sum += (unsigned long long)p1.m1 * 5u;
  sum += (unsigned long long)p1.m2 * 5u;
  show("f1.p1.m0", (unsigned long long)(p1.m0));
  show("f1.p1.m1", (unsigned long long)(p1.m1));
  show("f1.p1.m2", (unsigned long long)(p1.m2));
  sum += (unsigned long long)p2 * 7u;
  show("f1.p2", (unsigned long long)(p2));
  sum += (unsigned long long)*p3 * 9u;
  show("f1.p3", (unsigned long long)(*p3));
  sum += (unsigned long long)*p4 * 11u;
  show("f1.p4", (unsigned long long)(*p4));
  sum += (unsigned long long)p5 * 13u;
  show("f1.p5", (unsigned long long)(p5));
  return (unsigned long long)(sum + (unsigned long long)(long long)real);
}
__attribute__((noinline)) char f2(unsigned short p0, signed char p1, float p2, int * p3) {
  unsigned long long sum = 0; double real = 0;
  sum += (unsigned long long)p0 * 3u;
  show("f2.p0", (unsigned long long)(p0));
  sum += (unsigned long long)p1 * 5u;
  show("f2.p1", (unsigned long long)(p1));
  real += p2 * 3;
  show_float("f2.p2", (double)(p2));
  sum += (unsigned long long)*p3 * 9u;
  show("f2.p3", (unsigned long long)(*p3));
  return (char)(sum + (unsigned long long)(long long)real);
}
__attribute__((noinline)) long long f3(unsigned short p0, long double p1, double p2, float p3, long p4, struct s3 p5) {
  unsigned long long sum = 0; double real = 0;
  sum += (unsigned long long)p0 * 3u;
  show("f3.p0", (unsigned long long)(p0));
  real += p1 * 2;
  show_float("f3.p1", (double)(p1));
  real += p2 * 3;
  show_float("f3.p2", (double)(p2));
  real += p3 * 4;
  show_float("f3.p3", (double)(p3));
  sum += (unsigned long long)p4 * 11u;
  show("f3.p4", (unsigned long long)(p4));
  sum += (unsigned long long)p5.m0 * 13u;
  show("f3.p5.m0", (unsigned long long)(p5.m0));
  /* With the given arguments the total is 12812974136, too large for 32 bits, so both halves of
     the returned long long matter. */
  return (long long)(sum + (unsigned long long)(long long)real);
}
__attribute__((noinline)) float f4(struct s4 p0, union u5 p1) {
  unsigned long long sum = 0; double real = 0;
  real += p0.m0 * 1;
  sum += (unsigned long long)p0.m1 * 3u;
  real += p0.m2 * 1;
  show_float("f4.p0.m0", (double)(p0.m0));
  show("f4.p0.m1", (unsigned long long)(p0.m1));
  show_float("f4.p0.m2", (double)(p0.m2));
  sum += (unsigned long long)p1.m0 * 5u;
  show("f4.p1.m0", (unsigned long long)(p1.m0));
  /* The remainder keeps the integer part small enough for a float to hold it exactly, eighths
     included. Here sum is -604 * 3 + 63422 * 5 = 315298, the remainder 15289, an eighth of it
     1911.125, and with real at -242.375 the result is 1668.75. */
  return (float)((double)(long long)(sum % 100003) / 8 + real);
}
__attribute__((noinline)) int f5(int * p0, char p1, double p2, unsigned long long p3, long p4, double p5) {
  unsigned long long sum = 0; double real = 0;
  /* Swaps the two 32-bit halves: 0x1111111122222222 becomes 0x2222222211111111. main reports the
     same expression as f5.joined. */
  unsigned long long joined = (((unsigned long long)(p3) << 32) | ((unsigned long long)(p3) >> 32));
  nudge(); { double t = p2; p2 = p5; p5 = t; }
  for (int i = 0; i < rounds; i++) {
    /* Multiplying the running sum between additions makes the result depend on their order. After
       the exchange p2 is 174.25 and p5 is -599.75, so real ends the first round at 522.75 / 2 -
       3598.5 = -3337.125 and the second at -4171.40625, and -4171 goes into the result. */
    sum += (unsigned long long)(*p0 + i) * 3u; sum = sum * 5u + (unsigned long long)p1; real = real * 0.5 + p2 * 3; sum = sum * 9u + (unsigned long long)p3; sum = sum * 11u + (unsigned long long)p4; real = real * 0.5 + p5 * 6; sum = sum * 7u + joined;
  }
  kept = sum;
  return (int)(sum + (unsigned long long)(long long)real);
}
__attribute__((noinline)) int f6(int p0, unsigned long long p1, long long p2, unsigned long long p3, float p4) {
  unsigned long long sum = 0; double real = 0;
  unsigned long long joined = (((unsigned long long)(p3) << 32) | ((unsigned long long)(p3) >> 32));
  /* joined was taken before this exchange, so it still comes from the p3 that was passed, while
     the loop uses p1 and p3 with their values exchanged. */
  nudge(); { unsigned long long t = p1; p1 = p3; p3 = t; }
  for (int i = 0; i < rounds; i++) {
    sum = sum * 3u + (unsigned long long)p0; sum = sum * 5u + (unsigned long long)p1; sum = sum * 7u + (unsigned long long)p2; sum = sum * 9u + (unsigned long long)p3; real = real * 0.5 + p4 * 5; sum = sum * 7u + joined;
  }
  kept = 0;
  /* Narrowing to short keeps 16 bits, and the return widens them with their sign: low bits of
     0x8001 come back as -32767. */
  return (int)((short)(sum + (unsigned long long)(long long)real));
}
int main(void) {
  unsigned short r_f0 = f0(a_f0_p0, a_f0_p1, a_f0_p2, a_f0_p3, a_f0_p4);
  show("f0.result", (unsigned long long)(r_f0));
  unsigned long long r_f1 = f1(a_f1_p0, a_f1_p1, a_f1_p2, a_f1_p3, a_f1_p4, a_f1_p5);
  show("f1.result", (unsigned long long)(r_f1));
  char r_f2 = f2(a_f2_p0, a_f2_p1, a_f2_p2, a_f2_p3);
  show("f2.result", (unsigned long long)(r_f2));
  long long r_f3 = f3(a_f3_p0, a_f3_p1, a_f3_p2, a_f3_p3, a_f3_p4, a_f3_p5);
  show("f3.result", (unsigned long long)(r_f3));
  float r_f4 = f4(a_f4_p0, a_f4_p1);
  show_float("f4.result", (double)(r_f4));
  show("f5.p0", (unsigned long long)(*a_f5_p0));
  show("f5.p1", (unsigned long long)(a_f5_p1));
  show_float("f5.p2", (double)(a_f5_p2));
  show("f5.p3", (unsigned long long)(a_f5_p3));
  show("f5.p4", (unsigned long long)(a_f5_p4));
  show_float("f5.p5", (double)(a_f5_p5));
  show("f5.joined", (unsigned long long)((((unsigned long long)(a_f5_p3) << 32) | ((unsigned long long)(a_f5_p3) >> 32))));
  show_float("f5.p2.traded", (double)(a_f5_p5));
  show_float("f5.p5.traded", (double)(a_f5_p2));
  int r_f5 = f5(a_f5_p0, a_f5_p1, a_f5_p2, a_f5_p3, a_f5_p4, a_f5_p5);
  show("f5.result", (unsigned long long)(r_f5));
  show("f6.p0", (unsigned long long)(a_f6_p0));
  show("f6.p1", (unsigned long long)(a_f6_p1));
  show("f6.p2", (unsigned long long)(a_f6_p2));
  show("f6.p3", (unsigned long long)(a_f6_p3));
  show_float("f6.p4", (double)(a_f6_p4));
  show("f6.joined", (unsigned long long)((((unsigned long long)(a_f6_p3) << 32) | ((unsigned long long)(a_f6_p3) >> 32))));
  show("f6.p1.traded", (unsigned long long)(a_f6_p3));
  show("f6.p3.traded", (unsigned long long)(a_f6_p1));
  int r_f6 = f6(a_f6_p0, a_f6_p1, a_f6_p2, a_f6_p3, a_f6_p4);
  show("f6.result", (unsigned long long)(r_f6));
  return 0;
}
