"""Parts of the benchmark scripts (scripts/bench, scripts/bench-program)."""
