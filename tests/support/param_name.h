// A name generator for INSTANTIATE_TEST_SUITE_P that names each case by what PrintTo (or
// GoogleTest's own printer) shows of it: "0.05 s at 0 fps" becomes 0_05_s_at_0_fps. Letters
// and digits stay; every other run of characters becomes one '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace test_support {

struct PrintedName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    const std::string printed = ::testing::PrintToString(info.param);
    std::string name;
    for (const char c : printed) {
      if (std::isalnum(static_cast<unsigned char>(c)))
        name += c;
      else if (!name.empty() && name.back() != '_')
        name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? std::to_string(info.index) : name;
  }
};

}  // namespace test_support
