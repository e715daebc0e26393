#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace folkroll {

// How many slices InSlices cuts count items into: one for a small task, else one per core (at
// most four).
inline std::size_t SliceCount(std::size_t count) {
  constexpr std::size_t kParallelFrom = 4096;
  if (count < kParallelFrom) return 1;
  // Asked once: the system reads a file to answer.
  static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<std::size_t>(cores, 4);
}

// The start of slice number slice of count items; slice SliceCount(count) is the end.
inline std::size_t SliceStart(std::size_t count, std::size_t slice) {
  return count * slice / SliceCount(count);
}

// Runs work(task) for task 0 to tasks - 1, each on a thread of its own; the calling thread takes
// the last. The first exception, in the order of the tasks, is passed on.
template <class Work>
void InThreads(std::size_t tasks, const Work& work) {
  std::vector<std::exception_ptr> failures(tasks);
  auto run = [&](std::size_t task) {
    try {
      work(task);
    } catch (...) {
      failures[task] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t task = 0; task + 1 < tasks; ++task) helpers.emplace_back(run, task);
  if (tasks > 0) run(tasks - 1);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// Runs work(slice, begin, end) over [0, count) in SliceCount slices, one per thread; the calling
// thread takes the last slice. The first exception of any slice is passed on.
template <class Work>
void InNumberedSlices(std::size_t count, const Work& work) {
  InThreads(SliceCount(count), [&](std::size_t slice) {
    work(slice, SliceStart(count, slice), SliceStart(count, slice + 1));
  });
}

// Runs work(begin, end) over [0, count) in the same slices.
template <class Work>
void InSlices(std::size_t count, const Work& work) {
  InNumberedSlices(count,
                   [&work](std::size_t, std::size_t begin, std::size_t end) { work(begin, end); });
}

// Sorts items on all cores: each slice apart, then the slices merged.
template <class Item, class Less>
void SortInSlices(std::vector<Item>& items, const Less& less) {
  const std::size_t count = items.size();
  auto at = [&items, count](std::size_t slice) {
    return items.begin() + static_cast<std::ptrdiff_t>(SliceStart(count, slice));
  };
  InSlices(count, [&](std::size_t begin, std::size_t end) {
    std::sort(items.begin() + static_cast<std::ptrdiff_t>(begin),
              items.begin() + static_cast<std::ptrdiff_t>(end), less);
  });
  for (std::size_t slice = 1; slice < SliceCount(count); ++slice)
    std::inplace_merge(items.begin(), at(slice), at(slice + 1), less);
}

// Runs make(part) for parts 0 to parts - 1 on workers threads of its own, which take the parts in
// order, and take(part) on the calling thread for each part in order as soon as it is made: the
// calling thread works on the first parts while the later ones are made. The first failure, in
// the order of the parts (take's of a part before make's of the next), stops the work and is passed
// on once every thread is done.
template <class Make, class Take>
void InOrderOnWorkers(std::size_t parts, std::size_t workers, const Make& make, const Take& take) {
  // A single part has nothing to overlap with: it is done on the calling thread.
  if (parts == 1) {
    make(0);
    take(0);
    return;
  }
  std::mutex mutex;
  std::condition_variable madeOne;
  std::size_t nextPart = 0;
  bool stop = false;
  std::vector<char> made(parts, 0);
  std::vector<std::exception_ptr> failures(parts);
  auto work = [&] {
    for (;;) {
      std::size_t part;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (stop || nextPart == parts) return;
        part = nextPart++;
      }
      std::exception_ptr failure;
      try {
        make(part);
      } catch (...) {
        failure = std::current_exception();
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        failures[part] = failure;
        made[part] = 1;
      }
      madeOne.notify_one();
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t worker = 0; worker < std::max<std::size_t>(workers, 1); ++worker)
    helpers.emplace_back(work);
  std::exception_ptr failure;
  for (std::size_t part = 0; part < parts && !failure; ++part) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      madeOne.wait(lock, [&] { return made[part] != 0; });
      failure = failures[part];
    }
    if (failure) break;
    try {
      take(part);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    const std::lock_guard<std::mutex> lock(mutex);
    stop = true;
  }
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace folkroll
