#pragma once

#include <map>
#include <string>
#include <vector>

namespace folkroll::bench {

// What a command's figure is compared with, measured in the same run on the same file.
enum class Floor {
  kNone,
  kParse,  // bare pugixml parse of the book file
  kSave,   // bare pugixml save of the same tree, flushed to disk
  kTree,   // peak memory of the bare pugixml parse
  kOpen,   // opening the book in the window, in the same run
  kBookMemory,  // peak memory of opening the book in the window
  kParseProcess,        // a fresh process that parses the book file with pugixml, until parsed
  kParseProcessMemory,  // the peak resident size of that process
};

// The goal at the goal size: a ratio to the floor, or a time in milliseconds when there is no
// floor; no goal when limit is 0.
struct Goal {
  double limit = 0;
  // A note on how the figure is taken, shown beside the goal.
  std::string note;
};

inline constexpr int kGoalPersons = 100000;

// The benchmark's results: one row per command, one column per book size.
class ResultTable {
 public:
  // Rows appear in the order of their first figure.
  void Add(const std::string& command, int persons, double value, Floor floor = Floor::kNone,
           Goal goal = {}, const std::string& unit = "ms");
  void SetFloor(Floor floor, int persons, double value);
  void SetFileSize(int persons, double megabytes);

  // A markdown table: command, the figure for each size (with its ratio to the floor), the goal
  // and whether the figure at the goal size meets it.
  std::string Markdown() const;
  // The commands that miss their goal at the goal size, one line each.
  std::vector<std::string> Missed() const;

 private:
  struct Row {
    std::string command;
    Floor floor = Floor::kNone;
    Goal goal;
    std::string unit;
    std::map<int, double> values;
  };

  std::vector<int> Sizes() const;
  double Ratio(const Row& row, int persons) const;
  std::string Cell(const Row& row, int persons) const;
  std::string GoalText(const Row& row) const;
  // Empty when there is no goal or no figure at the goal size, else "yes" or "**no**".
  std::string Verdict(const Row& row) const;

  std::vector<Row> rows_;
  std::map<Floor, std::map<int, double>> floors_;
  std::map<int, double> fileSizes_;
};

}  // namespace folkroll::bench
