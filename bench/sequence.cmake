# Sequence benchmarks.
