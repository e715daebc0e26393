// The benchmark of every user command on generated books: prints a markdown table of medians,
// side by side for each book size, with each figure's ratio to what the XML engine alone needs.
//
//   folkroll_bench [--sizes 1000,10000,100000] [--runs 5] [--output results.md]
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "bench/book_benchmark.h"
#include "bench/memory_probe.h"
#include "bench/result_table.h"

namespace {

struct Options {
  std::vector<int> sizes{1000, 10000, 100000};
  int runs = 5;
  std::string output;
};

// Sizes come as one comma-separated argument or as several arguments.
Options ParseOptions(const QStringList& arguments) {
  Options options;
  bool readingSizes = false;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--sizes")) {
      options.sizes.clear();
      readingSizes = true;
    } else if (argument == QLatin1String("--runs") && i + 1 < arguments.size()) {
      options.runs = arguments[++i].toInt();
      readingSizes = false;
    } else if (argument == QLatin1String("--output") && i + 1 < arguments.size()) {
      options.output = arguments[++i].toStdString();
      readingSizes = false;
    } else if (readingSizes) {
      for (const QString& size : argument.split(u',', Qt::SkipEmptyParts))
        options.sizes.push_back(size.toInt());
    } else {
      throw std::runtime_error("unknown argument " + argument.toStdString() +
                               "; use --sizes N[,N...] --runs N --output FILE");
    }
  }
  if (options.sizes.empty() || options.runs < 1)
    throw std::runtime_error("give at least one size and one run");
  // Every command needs a few persons to work on, Delete Record one in each run.
  for (int size : options.sizes)
    if (size < 10 + options.runs)
      throw std::runtime_error("a book size is a number of persons, at least 10 and the runs");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  try {
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--memory-probe"))
      return folkroll::bench::RunMemoryProbe(arguments[2], arguments[3]);
    // The list is sorted as the user's locale collates; a fixed one keeps the figures comparable.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Options options = ParseOptions(arguments);
    folkroll::bench::ResultTable table;
    for (int persons : options.sizes) {
      std::fprintf(stderr, "benchmarking %d persons, %d runs each...\n", persons, options.runs);
      folkroll::bench::BenchmarkBook(persons, options.runs, table);
    }
    const std::string markdown = table.Markdown();
    std::fputs(markdown.c_str(), stdout);
    for (const std::string& missed : table.Missed())
      std::fprintf(stderr, "goal missed: %s\n", missed.c_str());
    if (!options.output.empty()) {
      std::ofstream output(options.output, std::ios::trunc);
      output << markdown;
      if (!output) throw std::runtime_error("cannot write " + options.output);
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "folkroll_bench: %s\n", failure.what());
    return 1;
  }
  return 0;
}
