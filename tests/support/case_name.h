#pragma once

#include <gtest/gtest.h>

#include <string>

namespace folkroll::test {

// Names each case of a parameterized table by its name member:
// INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ValuesIn(kCases), CaseName()).
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace folkroll::test
