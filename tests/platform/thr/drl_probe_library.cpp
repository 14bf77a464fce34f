// A library for the run-time loader's tests to load.
extern "C" __attribute__((visibility("default"))) int drl_probe_answer() { return 42; }
