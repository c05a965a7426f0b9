// The instance a test relies on: where there is none, the test fails at the look-up, naming the
// kind, instead of crashing on a null pointer.
#pragma once

#include <stdexcept>
#include <string>

#include "runtime/game.h"

// The first instance of T, as rt::first<T>() finds it. Where there is none it throws, and
// GoogleTest reports the running test as failed with the kind's name and goes on with the next.
template <class T>
T& existing() {
  T* inst = rt::first<T>();
  if (!inst) throw std::runtime_error(std::string("no instance of ") + T::NAME);
  return *inst;
}

// The n-th instance of T (from 0), as rt::nth<T>(n) finds it; likewise.
template <class T>
T& existing(int n) {
  T* inst = rt::nth<T>(n);
  if (!inst) throw std::runtime_error("no instance " + std::to_string(n) + " of " + T::NAME);
  return *inst;
}
