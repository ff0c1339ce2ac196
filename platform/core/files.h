// Files and folders: the program folder, direct file operations, private
// temporary files, the open-file registry and ending the program at once.
#ifndef KADON_PLATFORM_FILES_H
#define KADON_PLATFORM_FILES_H

#include <functional>
#include <string>

namespace kadon {

class TextWriter;

// The folder of the running executable, or KADON_HOME when set; no
// trailing "/".
std::string ProgramFolder();
// ProgramFolder() + "/" + name.
std::string InProgramFolder(const std::string& name);
// The process's current folder, no trailing "/" (except for "/").
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);

// Direct file operations (no shell). Each returns false with errno set.
// CopyFile copies a regular file only (EISDIR for a folder, EINVAL for a
// device or a pipe, which could be read without end).
bool CopyFile(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool MakeFolder(const std::string& path);  // true when it already exists
bool FileExists(const std::string& path);
bool IsFolder(const std::string& path);

// Makes a new empty file with a unique name in `folder` (the system's
// temporary folder when empty) and returns its path, or "" on failure.
std::string MakeTempFile(const std::string& folder = "", const std::string& prefix = "kadon");

// Hands a text file unchanged to the system print command, as an argument
// vector: "lp -o raw FILE" unless KADON_RAW_PRINT names another command
// (its words split at blanks, FILE appended). Returns false when the
// command cannot be started or fails.
bool PrintRaw(const std::string& path);

// The registry of files this program holds open for writing, keyed by file
// identity so that two spellings of one path match.
namespace openfiles {
void Register(TextWriter* writer);
void Unregister(TextWriter* writer);
bool IsOpenForWriting(const std::string& path);
}  // namespace openfiles

class AtomicTextFile;
namespace openfiles {
void RegisterRewrite(AtomicTextFile* rewrite);
void UnregisterRewrite(AtomicTextFile* rewrite);
}  // namespace openfiles

// "End the program at once": flushes and closes every registered writer,
// abandons unfinished atomic rewrites (their targets stay intact), then
// exits with `status`. Written output is never lost.
[[noreturn]] void EndProgramAtOnce(int status = 0);

// Tests replace the exit: the hook runs after the files are closed and
// should throw (to unwind back into the test); if it returns, the process
// still exits. An empty function removes the hook.
void SetEndProgramHookForTesting(std::function<void(int status)> hook);

}  // namespace kadon

#endif  // KADON_PLATFORM_FILES_H
