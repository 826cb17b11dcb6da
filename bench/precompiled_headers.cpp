// Makes the benchmarks' precompiled headers, which every benchmark shares;
// the program itself times nothing.
