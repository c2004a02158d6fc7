// Checking the error that a piece of code throws. The helpers return an
// AssertionResult, to be wrapped in EXPECT_TRUE, so that a failure names the
// test's own line and says what happened instead:
//
//   EXPECT_TRUE(ThrowsPayrollError(err::kBadInput, "Z2", [&] { table.Add("Z2", pay); }));
//   EXPECT_TRUE(ThrowsPayrollError<HandOverError>(
//       err::kBadFileData, {"run.blk", "SuiRate"}, [&] { ParseHandOver(text, "run.blk"); },
//       [](const HandOverError& e) { EXPECT_EQ(e.line(), 8); }));
//   EXPECT_TRUE(ThrowsFatalStop(62, [&] { trap.Report(62); }));
//   EXPECT_TRUE(Throws<EndOfInput>([&] { keys.ReadKey(); }));
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "frame/errors.h"

namespace payroll::testing {

// Whether op throws an Error; check (when given) looks at it with
// expectations of its own.
template <class Error, class Op, class Check>
::testing::AssertionResult Throws(Op&& op, Check&& check) {
  try {
    op();
  } catch (const Error& e) {
    check(e);
    return ::testing::AssertionSuccess();
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure() << "threw another error: " << e.what();
  } catch (...) {
    return ::testing::AssertionFailure() << "threw something other than the error expected";
  }
  return ::testing::AssertionFailure() << "threw no error";
}

template <class Error, class Op>
::testing::AssertionResult Throws(Op&& op) {
  return Throws<Error>(op, [](const Error&) {});
}

// Whether what holds every one of the parts.
inline ::testing::AssertionResult MessageHolds(const std::string& what,
                                               std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) {
    if (what.find(part) == std::string::npos) {
      return ::testing::AssertionFailure()
             << "the message \"" << what << "\" does not hold \"" << part << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether op throws an Error (a std::exception) whose message holds every
// one of the parts.
template <class Error, class Op>
::testing::AssertionResult ThrowsWithMessage(std::initializer_list<std::string_view> parts,
                                             Op&& op) {
  ::testing::AssertionResult holds = ::testing::AssertionSuccess();
  const auto thrown =
      Throws<Error>(op, [&](const Error& e) { holds = MessageHolds(e.what(), parts); });
  return thrown ? holds : thrown;
}

template <class Error = PayrollError>
using ErrorCheck = std::type_identity_t<std::function<void(const Error&)>>;

// Whether op throws a PayrollError (or the Error derived from it) with this
// code whose message holds every one of the parts; check (when given) looks
// at the error further.
template <class Error = PayrollError, class Op>
::testing::AssertionResult ThrowsPayrollError(int code,
                                              std::initializer_list<std::string_view> parts,
                                              Op&& op, const ErrorCheck<Error>& check = {}) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  const auto thrown = Throws<Error>(op, [&](const Error& e) {
    if (e.code() != code) {
      result = ::testing::AssertionFailure()
               << "error " << e.code() << " instead of " << code << ": " << e.what();
    } else {
      result = MessageHolds(e.what(), parts);
    }
    if (check) check(e);
  });
  return thrown ? result : thrown;
}

template <class Error = PayrollError, class Op>
::testing::AssertionResult ThrowsPayrollError(int code, std::string_view part, Op&& op,
                                              const ErrorCheck<Error>& check = {}) {
  return ThrowsPayrollError<Error>(code, {part}, op, check);
}

template <class Error = PayrollError, class Op>
::testing::AssertionResult ThrowsPayrollError(int code, Op&& op) {
  return ThrowsPayrollError<Error>(code, std::initializer_list<std::string_view>{}, op);
}

// Whether op throws a PayrollError with this code and exactly this message.
template <class Op>
::testing::AssertionResult ThrowsPayrollErrorSaying(int code, std::string_view message, Op&& op) {
  std::string what;
  const auto thrown =
      ThrowsPayrollError(code, {}, op, [&](const PayrollError& e) { what = e.what(); });
  if (thrown && what != message) {
    return ::testing::AssertionFailure()
           << "the message \"" << what << "\" instead of \"" << message << "\"";
  }
  return thrown;
}

// Whether op ends the program with the fatal stop of this error number.
template <class Op>
::testing::AssertionResult ThrowsFatalStop(int number, Op&& op) {
  int stopped = 0;
  const auto thrown =
      Throws<FatalStop>(op, [&](const FatalStop& stop) { stopped = stop.number(); });
  if (!thrown) return thrown;
  if (stopped != number) {
    return ::testing::AssertionFailure()
           << "the fatal stop of error " << stopped << " instead of " << number;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace payroll::testing
