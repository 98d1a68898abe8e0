// Death tests of the stops: calls that must end the program with exit status 1 and a given
// message on standard error.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// A call that must stop, named for the trace; the short form is named by its message.
struct StopCase {
  StopCase(std::string name, std::function<void()> call, std::string message)
      : name(std::move(name)), call(std::move(call)), message(std::move(message)) {}
  StopCase(std::function<void()> call, std::string message)
      : name(message), call(std::move(call)), message(std::move(message)) {}
  std::string name;
  std::function<void()> call;
  std::string message;
};

// s as a literal in a death-test regex.
std::string escaped(const std::string& s);

// The regex for standard error that is the message alone, or that ends with it as its last line.
std::string whole_stderr(const std::string& message);
std::string last_line(const std::string& message);

// The call, with the flags cleared first, stops with exit status 1 and standard error that is the
// message alone.
void expect_stop(const std::function<void()>& call, const std::string& message);
// The same where warning lines of floating-point flags the call raises may come before the message.
void expect_stop_last_line(const std::function<void()>& call, const std::string& message);

// Each case stops so, under a trace of its name.
void expect_stops(const std::vector<StopCase>& cases);
void expect_stops_last_line(const std::vector<StopCase>& cases);

}  // namespace test_support
