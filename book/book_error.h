#pragma once

#include <stdexcept>
#include <string>

namespace folkroll {

// A failure of the book layer. what() is the text the user is shown.
class BookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace folkroll
