/*
 * Computes medians of timed runs. MedianMs calls a command's optional prepare, its timed body and
 * its optional after once per run, and times only the body with steady_clock. Median sorts its own
 * copy of the values and can print them first.
 */
#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace folkroll::bench {

double Median(std::vector<double> values, const std::string& label) {
  // The values are printed in the order they were recorded, before sorting.
  if (std::getenv("FOLKROLL_BENCH_VERBOSE") != nullptr) {
    std::fprintf(stderr, "%s:", label.c_str());
    for (double value : values) std::fprintf(stderr, " %.1f", value);
    std::fprintf(stderr, "\n");
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  // Needs at least one value. For example, {3,1,2} gives 2, and {4,1,3,2} gives (2+3)/2 = 2.5.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MedianMs(int runs, const Runs& command, const std::string& label) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int run = 0; run < runs; ++run) {
    // An empty prepare or after is skipped, but body must be set.
    if (command.prepare) command.prepare(run);
    const auto start = std::chrono::steady_clock::now();
    command.body(run);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (command.after) command.after(run);
  }
  return Median(std::move(times), label);
}

}  // namespace folkroll::bench
