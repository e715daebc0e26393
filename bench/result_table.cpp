/*
 * Collects benchmark figures by command and book size, together with the floor figures and file
 * sizes for each size, and renders them as a markdown table. Add creates a row on a command's
 * first figure, and later calls only store further values. The columns are the union of sizes
 * across the rows, in ascending order. Ratio divides a row's figure by its floor's figure at the
 * same size. Verdict checks either the raw figure or that ratio at kGoalPersons against the goal,
 * and Missed reuses Verdict.
 */
#include "bench/result_table.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace folkroll::bench {

namespace {

// snprintf cuts the text at 63 characters, which is ample for these formats.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Three significant digits or so, without noise after the point.
std::string Figure(double value) {
  // For example, 3.14159 becomes "3.14", 42.37 becomes "42.4" and 1234.6 becomes "1235".
  if (value < 10) return Format("%.2f", value);
  if (value < 100) return Format("%.1f", value);
  return Format("%.0f", value);
}

// 100000 as "100,000".
std::string Persons(int persons) {
  const std::string digits = std::to_string(persons);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits left, counting itself: in
    // "100000", i=3 has 3 left, which gives "100,000".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

const char* FloorName(Floor floor) {
  switch (floor) {
    case Floor::kParse:
      return "bare parse";
    case Floor::kSave:
      return "bare save";
    case Floor::kTree:
      return "bare tree";
    case Floor::kOpen:
      return "opening";
    case Floor::kBookMemory:
      return "opening's memory";
    case Floor::kParseProcess:
      return "bare parse process";
    case Floor::kParseProcessMemory:
      return "bare parse process's peak";
    // kNone has no floor to name. GoalText calls this only for other floors.
    case Floor::kNone:
      break;
  }
  return "";
}

}  // namespace

void ResultTable::Add(const std::string& command, int persons, double value, Floor floor, Goal goal,
                      const std::string& unit) {
  // The row is found by a linear search on the command name.
  auto row = std::find_if(rows_.begin(), rows_.end(),
                          [&command](const Row& r) { return r.command == command; });
  if (row == rows_.end()) {
    // The floor, goal and unit come from the first Add for a command; later calls do not change
    // them.
    rows_.push_back({command, floor, std::move(goal), unit, {}});
    row = rows_.end() - 1;
  }
  // A second figure for the same command and size replaces the first.
  row->values[persons] = value;
}

void ResultTable::SetFloor(Floor floor, int persons, double value) {
  floors_[floor][persons] = value;
}

void ResultTable::SetFileSize(int persons, double megabytes) {
  fileSizes_[persons] = megabytes;
}

std::vector<int> ResultTable::Sizes() const {
  std::set<int> sizes;
  for (const Row& row : rows_)
    for (const auto& [persons, value] : row.values) sizes.insert(persons);
  // The std::set makes the sizes sorted and distinct. Sizes that appear only in floors_ or
  // fileSizes_ get no column.
  return {sizes.begin(), sizes.end()};
}

double ResultTable::Ratio(const Row& row, int persons) const {
  const auto floor = floors_.find(row.floor);
  // A missing floor, a missing figure, or a floor figure that is not positive yields 0 instead of
  // a division.
  if (floor == floors_.end()) return 0;
  const auto base = floor->second.find(persons);
  const auto value = row.values.find(persons);
  if (base == floor->second.end() || value == row.values.end() || base->second <= 0) return 0;
  // For example, 250 ms over a floor of 100 ms gives 2.5.
  return value->second / base->second;
}

std::string ResultTable::Cell(const Row& row, int persons) const {
  const auto value = row.values.find(persons);
  if (value == row.values.end()) return "";
  std::string cell = Figure(value->second) + " " + row.unit;
  // A cell then reads, for example, "250 ms (2.50×)".
  if (row.floor != Floor::kNone) cell += " (" + Format("%.2f", Ratio(row, persons)) + "×)";
  return cell;
}

std::string ResultTable::GoalText(const Row& row) const {
  // A limit of 0 or less means there is no goal, and only the note is shown.
  if (row.goal.limit <= 0) return row.goal.note;
  std::string text = "≤ ";
  if (row.floor == Floor::kNone) {
    // %g drops trailing zeros, so a limit of 500 shows as "500".
    text += Format("%g", row.goal.limit) + " " + row.unit;
  } else {
    text += Format("%.1f", row.goal.limit) + " × " + FloorName(row.floor);
  }
  if (!row.goal.note.empty()) text += ", " + row.goal.note;
  return text;
}

std::string ResultTable::Verdict(const Row& row) const {
  if (row.goal.limit <= 0) return "";
  const auto value = row.values.find(kGoalPersons);
  if (value == row.values.end()) return "";
  // Without a floor, the raw figure is compared; with one, the ratio is. For example, a ratio of
  // 2.5 against a limit of 3.0 gives "yes", and a figure equal to the limit also meets it.
  const double figure = row.floor == Floor::kNone ? value->second : Ratio(row, kGoalPersons);
  return figure <= row.goal.limit ? "yes" : "**no**";
}

std::string ResultTable::Markdown() const {
  const std::vector<int> sizes = Sizes();
  std::string table;
  // One table row from its cells.
  auto addRow = [&table](const std::vector<std::string>& cells) {
    table += "|";
    for (const std::string& cell : cells) table.append(" ").append(cell).append(" |");
    table += "\n";
  };
  std::vector<std::string> header{"Command"};
  std::vector<std::string> rule{"---"};
  std::vector<std::string> fileSize{"Book file size"};
  for (int persons : sizes) {
    header.push_back(Persons(persons).append(" persons"));
    rule.emplace_back("---:");
    const auto size = fileSizes_.find(persons);
    fileSize.push_back(size == fileSizes_.end() ? std::string()
                                                : Figure(size->second).append(" MB"));
  }
  // Two extra columns, goal and verdict, are added, and the rule and file-size rows are padded by
  // two cells so that every row has the same number of cells.
  header.push_back(std::string("Goal at ").append(Persons(kGoalPersons)).append(" persons"));
  header.emplace_back("Met");
  // "---:" right-aligns the size columns in markdown.
  rule.insert(rule.end(), {"---", "---"});
  fileSize.insert(fileSize.end(), {"", ""});
  addRow(header);
  addRow(rule);
  addRow(fileSize);
  for (const Row& row : rows_) {
    std::vector<std::string> cells{row.command};
    for (int persons : sizes) cells.push_back(Cell(row, persons));
    cells.push_back(GoalText(row));
    cells.push_back(Verdict(row));
    addRow(cells);
  }
  return table;
}

std::vector<std::string> ResultTable::Missed() const {
  std::vector<std::string> missed;
  for (const Row& row : rows_)
    if (Verdict(row) == "**no**") missed.push_back(row.command + ": " + GoalText(row));
  return missed;
}

}  // namespace folkroll::bench
