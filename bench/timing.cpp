#include "bench/timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace folkroll::bench {

double MedianMs(int runs, const Runs& command, const std::string& label) {
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(runs));
  for (int run = 0; run < runs; ++run) {
    if (command.prepare) command.prepare(run);
    const auto start = std::chrono::steady_clock::now();
    command.body(run);
    const auto end = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (command.after) command.after(run);
  }
  if (std::getenv("FOLKROLL_BENCH_VERBOSE") != nullptr) {
    std::fprintf(stderr, "%s:", label.c_str());
    for (double ms : times) std::fprintf(stderr, " %.1f", ms);
    std::fprintf(stderr, " ms\n");
  }
  std::sort(times.begin(), times.end());
  const std::size_t middle = times.size() / 2;
  return times.size() % 2 == 1 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

}  // namespace folkroll::bench
