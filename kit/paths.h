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

// A name from a player or a data file that becomes one path component (a save, a scenario, a skin,
// a picture): not empty, no separator, no "..", no drive, no leading dot, no control character and no
// invisible one (IsControlOrInvisible: a name that shows as another).
bool IsSafeComponent(std::wstring_view name);
