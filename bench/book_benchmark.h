#pragma once

#include "bench/result_table.h"

namespace folkroll::bench {

// Generates a book of persons (and a second one for Load Book) in a temporary folder, measures the
// floor and every user command on it with the median of runs runs, and adds the figures to table.
void BenchmarkBook(int persons, int runs, ResultTable& table);

}  // namespace folkroll::bench
