// Checks a value that frames move (a tween's property) at given frames counted from now.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "runtime/harness.h"

struct FrameSample {
  int frame;     // frames from now, in increasing order
  double value;  // the value after that frame
};

// Runs `h` to each sample's frame and checks `value()` there.
template <class Value>
void expect_samples(rt::Harness& h, std::initializer_list<FrameSample> samples, Value value, const std::string& what) {
  int done = 0;
  for (const FrameSample& s : samples) {
    h.run(s.frame - done);
    done = s.frame;
    EXPECT_NEAR(value(), s.value, 1e-6) << what << ", frame " << s.frame;
  }
}
