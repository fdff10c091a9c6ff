#pragma once
// Names parameterised tests after their parameter as PrintTo (or operator<<) shows it, so that a test's name in
// the run says which case it is:
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::ValuesIn(kCases), paramnames::Printed());
// Letters and digits are kept and every other run of characters becomes one '_'; the case's index follows, so two
// cases that print alike still get names of their own.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace paramnames {

struct Printed {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string name;
        bool gap = false;
        for (char c : ::testing::PrintToString(info.param)) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                if (gap && !name.empty()) name += '_';
                name += c;
                gap = false;
            } else {
                gap = true;
            }
        }
        return name + (name.empty() ? "" : "_") + std::to_string(info.index);
    }
};

}  // namespace paramnames
