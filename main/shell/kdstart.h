// The main program's start-up and recent-file list without the window: what
// kd reads from kadon.cfg at its start, and how a file becomes the current
// model file. The window (mdikadon.h) adds the File menu and the caption.
#ifndef KADON_MAIN_SHELL_KDSTART_H
#define KADON_MAIN_SHELL_KDSTART_H

#include <string>
#include <vector>

namespace kadon {

// Reads kadon.cfg of `programFolder` into ConfigRecord and RecentFiles, after
// the start values are set. A missing file, or one shorter than eight lines,
// is a first run: the default file is written (with the data folder) and
// read. The recent files kept are the existing files of lines 9 on, at most
// five, in slots 1.. without gaps; with none, slot 1 keeps the default
// model. Then slot 1 and slot k-1 are exchanged when more than two were
// kept, so that the calls of AddRecentFile on slots 1..k-1 leave the list in
// its order of use. Returns k: the number of files kept, at least 2.
int ReadConfigAtStart(const std::string& programFolder);

// Whether the recent-file line names a file that exists (a folder does not).
bool RecentFileExists(const std::string& path);

// The part of AddRecentFile that needs no window: creates a missing file
// empty, makes its folder the current folder, and puts the path on top of
// RecentFiles, dropping an equal entry (paths compare exactly) and the
// sixth. Every failure shows "Error " + Str(errno) + "  " + the system's
// text and the next step goes on. False, with nothing done, for an empty
// path.
bool PutOnTopOfRecentFiles(const std::string& path);

// The folder that becomes current for `path` ("" when it stays): up to its
// last "/" or "\" without that separator, a drive root "C:\" kept whole, and
// "/" for a path whose only separator is its first character.
std::string FolderToMakeCurrent(const std::string& path);

// The File-menu captions for the recent files: "&k path", with each "&" of
// the path doubled so that it shows.
std::string RecentFileCaption(int k, const std::string& path);

// The File menu of n recent files: indexes 0..7+n, "-" for separators.
std::vector<std::string> FileMenuCaptions();

}  // namespace kadon

#endif  // KADON_MAIN_SHELL_KDSTART_H
