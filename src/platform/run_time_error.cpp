#include "platform/run_time_error.h"

namespace dc {

namespace {
struct MessageEntry {
  int number;
  std::string_view text;
};
constexpr MessageEntry messages[] = {
    {5, "Illegal function call"},    {6, "Overflow"},
    {11, "Division by zero"},        {13, "Type mismatch"},
    {52, "Bad file name or number"}, {53, "File not found"},
    {54, "Bad file mode"},           {55, "File already open"},
    {57, "Device I/O error"},        {61, "Disk full"},
    {62, "Input past end of file"},  {67, "Too many files"},
    {70, "Permission denied"},       {71, "Disk not ready"},
    {72, "Disk-media error"},        {75, "Path/File access error"},
    {76, "Path not found"},
};
}  // namespace

std::string_view errorMessage(int number) {
  for (const auto& m : messages)
    if (m.number == number) return m.text;
  return "Unprintable error";
}

}  // namespace dc
