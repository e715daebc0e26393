#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace folkroll {

// A line "<field>: <n> kB" of /proc/self/status, in kB; 0 where the system does not tell it.
inline long ProcessStatusKb(std::string_view field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.size() > field.size() && line.compare(0, field.size(), field) == 0 &&
        line[field.size()] == ':')
      return std::stol(line.substr(field.size() + 1));
  }
  return 0;
}

// The process's peak resident size in kB.
inline long PeakResidentKb() {
  return ProcessStatusKb("VmHWM");
}

}  // namespace folkroll
