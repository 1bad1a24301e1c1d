#pragma once
#include <cstdio>
#include <string>

namespace dc {

// The files the user asks the program to write (screenshots, --stats) are
// regular files: a pipe would hold the run up and a device is no place for
// them. Each failure comes with `error`: the path and the reason.

// True when something other than a regular file is at `path` already.
bool isOtherThanRegularFile(const std::string& path);
// A new or emptied regular file for writing, or nullptr; one made or
// emptied and then not opened is removed.
std::FILE* openOutputFile(const std::string& path, std::string& error);
// A regular file made now at `path`, or nullptr; `taken` when the name was
// taken already, by a file, a link or anything else.
std::FILE* createOutputFile(const std::string& path, std::string& error, bool& taken);
// Removes the file at `path`, if there is one.
void removeOutputFile(const std::string& path);
// Closes a file that holds nothing of use, and removes it.
void discardOutputFile(std::FILE* file, const std::string& path);
// Writes out and closes the file (always); false when anything written to
// it since it was opened did not reach it. Such a file, cut short by a full
// disk say, is removed, so that it is never taken for the whole output.
bool closeOutputFile(std::FILE* file, const std::string& path, std::string& error);

}  // namespace dc
