#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace dc {

// Why a file operation failed, told apart as far as the file channels give
// different errors for it.
enum class FileError {
  None,
  NotFound,       // nothing by that name, or a directory on its way missing
  NotADirectory,  // a part of the way to it is a file
  AccessDenied,   // the permissions refuse it
  Busy,           // in use by the system, as a mount point is
  ProgramBusy,    // a program running from it
  ReadOnly,       // on a file system mounted read-only
  IsDirectory,    // a directory where a file was expected
  NotAFile,       // opened, but no ordinary file (a directory, a pipe, a device)
  Exists,         // the name is taken
  NoSpace,        // the disk or the user's quota is full
  TooLarge,       // beyond the largest file the system allows
  Interrupted,    // a signal came first; the same call may be tried again
  Unsupported,    // not possible for this kind of file
  Other,          // anything else: a failing disk, a lost network drive
};

// An open file; what the number means is the file system's own business.
struct FileHandle {
  int id = -1;  // -1 for none
  explicit operator bool() const { return id >= 0; }
};

enum class PathKind { File, Directory, Other };

// What is at a path, links followed.
struct PathStatus {
  FileError error = FileError::None;  // NotFound when nothing is there
  PathKind kind = PathKind::Other;
  unsigned permissions = 0;  // as createTemporary() takes them, to keep them
};

// The files the file channels read and save, as a host's system keeps them.
// A save writes a temporary file beside the file it replaces and renames it
// over that file only once the whole record is on the disk. The machine
// calls these from its one thread only.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What is at `path` now. Asked of a save's target before anything is
  // created.
  virtual PathStatus status(const std::string& path) = 0;

  // The file a save to `path` replaces, in `target`: `path` itself, or when
  // it is a symbolic link the file the link leads to, so that the save goes
  // through the link as writing in place would (`path` again when the link
  // leads nowhere). AccessDenied, whatever the system's own setting, for a
  // link in a sticky directory that everyone may write (a shared temporary
  // folder) when neither this process's user nor the directory's owner made
  // it: it leads wherever another user chose. Asked once when a channel
  // opens for a save.
  virtual FileError saveTarget(const std::string& path, std::string& target) = 0;

  // None when this process may write the existing file at `path`, with the
  // permissions the process has in effect; else why not. Asked before a save
  // of an existing file begins, so that a file we may not write stays.
  virtual FileError checkWritable(const std::string& path) = 0;

  // Opens an existing file from its start for reading, without waiting on
  // whatever may be in its place (a pipe). Called when a channel opens for
  // input. A save in place under way (openForOverwriting) is waited for a
  // moment, so that its record is read whole. NotAFile when what opened is no
  // ordinary file, or cannot be told to be one; NotFound only when the
  // directory is there and the file is not, NotADirectory when the way to it
  // is missing or runs through a file. `file` is set on None only.
  virtual FileError openForReading(const std::string& path, FileHandle& file) = 0;

  // Creates a new empty file for writing in the directory of `target`: one
  // without a name where the system allows (`name` is then ""), so that a
  // save killed midway leaves nothing, else one under a hidden name of its
  // own that no other file has. With `permissions` (from status()) it gets
  // those, else the usual ones for a new file. Sets `file` and `name` on None
  // only; Exists when no free name was found. A name left by an earlier run
  // that died mid-save is skipped.
  virtual FileError createTemporary(const std::string& target, std::optional<unsigned> permissions,
                                    FileHandle& file, std::string& name) = 0;

  // Gives a file that createTemporary made without a name a hidden name of
  // its own beside `target`, in `name`; the file stays open. Called once the
  // whole record is on the disk, just before it replaces the target.
  virtual FileError nameTemporary(FileHandle file, const std::string& target,
                                  std::string& name) = 0;

  // Opens the existing file at `path` for writing over it from its start,
  // without waiting on whatever may be in its place; NotAFile for no
  // ordinary file. For a save where no new file can be made beside it. The
  // file stays locked against other saves in place and readers until it is
  // closed, so that two saves at once each put down a whole record in turn;
  // Busy when another holds it longer than a save takes.
  virtual FileError openForOverwriting(const std::string& path, FileHandle& file) = 0;

  // Cuts the file to its first `length` bytes.
  virtual FileError cutToLength(FileHandle file, size_t length) = 0;

  // Removes the hidden files that saves to `target` left beside it when they
  // were killed before they were complete, those of processes no longer
  // running only; nothing is reported.
  virtual void removeLeftovers(const std::string& target) = 0;

  // Reads up to `size` bytes at the file's position into `buffer`; `count`
  // is how many, 0 at the end of the file. May fail with Interrupted, after
  // which the call may be made again. Called when an input channel's buffer
  // has been used up.
  virtual FileError read(FileHandle file, char* buffer, size_t size, size_t& count) = 0;

  // Writes up to `size` bytes from `buffer` at the file's position; `count`
  // is how many were written, which may be fewer. May fail with Interrupted,
  // after which the call may be made again. Called when a save's buffer is
  // full, and at its close.
  virtual FileError write(FileHandle file, const char* buffer, size_t size, size_t& count) = 0;

  // Returns once what was written to the file is on the disk. Unsupported
  // or ReadOnly when the file is of a kind that cannot be synced. Called at
  // a save's close, after its last write.
  virtual FileError sync(FileHandle file) = 0;

  // Closes the file; the handle is no longer valid, whatever the result.
  // Interrupted when a signal came, but the file is closed all the same.
  // Called when a channel closes, after the sync of a save.
  virtual FileError close(FileHandle file) = 0;

  // Puts the file `from` in place of `to` in one step, so that `to` is
  // either the old file or the whole new one, never part of either; then
  // makes the change lasting as far as the system can (a failure there is
  // not reported: the new file is in place). Called when a save completes.
  virtual FileError replace(const std::string& from, const std::string& to) = 0;

  // Removes the file; nothing is reported. Called for a save's temporary file
  // when the save is dropped.
  virtual void remove(const std::string& path) = 0;
};

}  // namespace dc
