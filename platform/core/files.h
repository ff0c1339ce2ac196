// Files and folders: the program folder, direct file operations and private
// temporary files.
#ifndef KADON_PLATFORM_FILES_H
#define KADON_PLATFORM_FILES_H

#include <string>
#include <string_view>

namespace kadon {

// The folder of the running executable as it was started, or KADON_HOME
// when set (a relative one from the folder the program was started in,
// whatever folder it has moved to since); no trailing "/". A program
// started through a symbolic link (by its path, or found on PATH) is in the
// link's folder; a program whose argv[0] leads to no path of it is in the
// folder of the executable file.
std::string ProgramFolder();
// A relative path made absolute from the folder the program was started in
// (taken once, before any change of folder), its dots taken out where that
// names the same file; an absolute path as it is.
std::string FromStartFolder(const std::string& path);
// A folder named by a relative or absolute path, as FromStartFolder makes
// it, without a trailing "/" (except for "/" itself).
std::string FolderFromStartFolder(const std::string& path);
// The value of one of the suite's path variables (KADON_HOME,
// KADON_MSGLOG, KADON_PRINT_TO_FILE, KADON_SNAPSHOT_DIR), a relative one
// made absolute from the folder the program was started in
// (FromStartFolder), whatever folder it has moved to since; empty when the
// variable is unset or empty.
std::string PathVariable(std::string_view name);
// Whether `name` is one of the suite's path variables: a program it starts
// runs in another folder, so it is given their values whole.
bool IsPathVariable(std::string_view name);
// ProgramFolder() + "/" + name.
std::string InProgramFolder(const std::string& name);
// The process's current folder, no trailing "/" (except for "/").
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);

// Opens a file for reading: only a regular file is read (EISDIR for a
// folder, EINVAL for a device or a pipe, which could block the program or
// be read without end). The open itself never blocks, whatever the name
// leads to. The descriptor (close-on-exec) or -1 with errno set.
int OpenForReading(const std::string& path);
// One read of up to `size` bytes from a descriptor OpenForReading gave:
// the bytes read, 0 at the end of the file, -1 with errno set on a read
// error (an interrupted read is repeated).
long ReadSome(int fd, char* buffer, unsigned long size);
// Reads a whole regular file as it is on disk; false with errno set when it
// cannot be opened or a read fails (a read error is never the file's end).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Test hook: every read of the file `path` names now (its identity, not its
// name) fails with EIO once `afterBytes` of it have been read, until the
// hook is cleared (an empty path).
void FailReadsForTesting(const std::string& path, long afterBytes);

// The file a rewrite of `path` replaces: a symbolic link is followed (even
// one whose file does not exist yet), so that the link stays a link and the
// file it names gets the new text.
std::string RewriteTargetOf(const std::string& path);
// Whether a rewrite may replace the existing file `path` (after following
// its links): false with errno set (EACCES, EROFS) when the user may not
// write it, for a rename would otherwise replace a file its owner protected.
// A file that does not exist yet may be made.
bool MayRewrite(const std::string& path);

// Direct file operations (no shell). Each returns false with errno set.
// CopyFile copies a regular file only (EISDIR for a folder, EINVAL for a
// device or a pipe, which could be read without end).
bool CopyFile(const std::string& from, const std::string& to);
// Copies a regular file whole or not at all: the copy is written to a
// temporary file beside `to` and renamed over it, so that a failed copy (a
// full disk, `to` a folder) keeps the old `to` as it was.
bool CopyFileWhole(const std::string& from, const std::string& to);
// Test hook: makes the next CopyFileWhole fail at its end as a full disk
// would (ENOSPC), after its copy is written.
void FailNextWholeCopyForTesting();
// Gives the regular file `from` the second name `to`, replacing a file of
// that name: a hard link, which needs no room on the disk and leaves `from`
// in place as it is, or a whole copy where the file system has no links.
bool KeepAlsoAs(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
// RenameFile: `from` is gone afterwards, also where both name one file.
bool RenameFile(const std::string& from, const std::string& to);
bool MakeFolder(const std::string& path);  // true when it already exists
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);

// Makes a new empty file with a unique name in `folder` (the system's
// temporary folder when empty) and returns its path, or "" on failure.
std::string MakeTempFile(const std::string& folder = "", const std::string& prefix = "kadon");

}  // namespace kadon

#endif  // KADON_PLATFORM_FILES_H
