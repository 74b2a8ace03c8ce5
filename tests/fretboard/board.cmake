# Tests of the board model, display, scale manager and chord matches.
