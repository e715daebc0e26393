#pragma once

#include <string>
#include <string_view>

namespace folkroll::detail {

// Receives bytes piece by piece: a file being written, or a string.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Appends everything to a string.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string& out) : out_(out) {}
  void Write(std::string_view bytes) override { out_.append(bytes); }

 private:
  std::string& out_;
};

}  // namespace folkroll::detail
