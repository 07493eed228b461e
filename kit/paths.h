// Paths: the game folder, the case-blind resolver for names from code and data, the name check.
#pragma once

#include <string>
#include <string_view>

// The folder of the running program (no trailing slash).
std::string ExecutableFolder();
// Makes the program's folder the working directory, where every data path is relative to.
bool ChangeToExecutableFolder();

// Turns a path as the code or the data names it ("data\Music\x.wav") into a path of this file system:
// backslashes become slashes, and each component that does not exist with that case is looked up
// case-blind in its folder. Components that exist in no case are kept as given. UTF-8 result.
std::string ResolvePath(std::wstring_view path);
std::string ResolvePath(std::string_view path);

// While one lives on the thread, a name directly in the folder is taken as named, without a look at the disk or
// the case-blind search: the folder is one the caller has just made and fills itself (a save's new folder), so no
// other case of the name can be there. The folder as the file system names it.
class cFreshFolderScope {
public:
    explicit cFreshFolderScope(const std::string& folder);
    ~cFreshFolderScope();
    cFreshFolderScope(const cFreshFolderScope&) = delete;
    cFreshFolderScope& operator=(const cFreshFolderScope&) = delete;

private:
    std::string previous_;
};

// A name from a player or a data file that becomes one path component (a save, a scenario, a skin,
// a picture): not empty, no separator, no "..", no drive, no leading dot, no control character and no
// invisible one (IsControlOrInvisible: a name that shows as another).
bool IsSafeComponent(std::wstring_view name);
