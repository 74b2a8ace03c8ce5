# Fretboard benchmarks.
