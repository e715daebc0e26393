#pragma once

#include <functional>
#include <string>
#include <vector>

namespace folkroll::bench {

// One measured command: prepare runs untimed before each run, body is timed, after runs untimed
// after it. Each gets the run's number, from 0.
struct Runs {
  std::function<void(int)> prepare;
  std::function<void(int)> body;
  std::function<void(int)> after;
};

// The median of values. With the environment variable FOLKROLL_BENCH_VERBOSE set, every value
// is printed on standard error under label.
double Median(std::vector<double> values, const std::string& label = {});

// The median time of runs runs of the body, in milliseconds. With the environment variable
// FOLKROLL_BENCH_VERBOSE set, every run's time is printed on standard error under label.
double MedianMs(int runs, const Runs& command, const std::string& label = {});

}  // namespace folkroll::bench
