#pragma once
#include <cstdint>
#include <string_view>

namespace dc {

// A numbered run-time error raised by a failing machine operation. It unwinds
// to the step that was running (see error_trap.h) or, untrapped, to start-up.
struct RunTimeError {
  int number;
};

[[noreturn]] inline void raiseError(int number) { throw RunTimeError{number}; }

// The machine's message for an error number; "Unprintable error" for any
// number without a message of its own.
std::string_view errorMessage(int number);

namespace err {
inline constexpr int IllegalFunctionCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DeviceIoError = 57;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int TooManyFiles = 67;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
}  // namespace err

}  // namespace dc
