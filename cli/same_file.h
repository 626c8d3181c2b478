// Whether two paths given to tavrel-sim would write one and the same file.
#pragma once
#include <string>

// True when opening a and b for writing reaches the same file: for files that
// exist, the same device and inode (another spelling, a symbolic or a hard
// link); for files not yet made, the same folder and name once symbolic links
// (of the folders, and a dangling link at the end) are followed. Reads the
// file system, writes nothing.
bool Same_file(const std::string& a, const std::string& b);
