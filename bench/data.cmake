# (sources listed here)
