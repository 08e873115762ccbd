blockfall_add_bench(bench_game GameBench.cpp game_model)
