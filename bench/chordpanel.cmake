# Chord panel benchmarks.
