// Inode flags (immutable, append-only) for the tests of what a save does where the disk refuses it: root too.
#pragma once

#include <string>

// Sets or clears an inode flag such as FS_IMMUTABLE_FL; false where the file system or the process cannot.
bool SetInodeFlag(const std::string& path, int flag, bool on);
