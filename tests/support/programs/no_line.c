volatile int sink;

static inline __attribute__((always_inline)) int ratio(int p0, int p1)
{
    int w0 = p0 / p0;
    int w1 = w0 / p1;
    return w0 ^ w1;
}

__attribute__((noinline)) int chain(int a, int b)
{
    int v0 = a + b;
    int v1 = ratio(v0, a);
    sink = v1;
    return v0 * 3 + v1;
}

int main(void)
{
    return chain(3, 4) == 21 ? 0 : 1;
}
