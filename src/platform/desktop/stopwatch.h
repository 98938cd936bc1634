#pragma once

#include <chrono>

namespace platform::desktop {

/// Adds the time between construction and destruction to a running total in milliseconds.
class Stopwatch {
 public:
  explicit Stopwatch(double& totalMs) : total_(totalMs), start_(std::chrono::steady_clock::now()) {}
  ~Stopwatch() {
    total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  Stopwatch(const Stopwatch&) = delete;
  Stopwatch& operator=(const Stopwatch&) = delete;

 private:
  double& total_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace platform::desktop
