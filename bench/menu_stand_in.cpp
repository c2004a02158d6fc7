// The menu program of the benchmarks: payrun and taxforms chain to it at
// their end, and it ends at once, so that the chain back costs nothing.
int main() { return 0; }
