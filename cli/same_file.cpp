#include "same_file.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder part of a path and its last part: "a/b" gives "a" and "b", "b" gives "." and "b".
void Split(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Where creating path would put the file: a dangling symbolic link is
// followed to its target (fopen creates that), then the folder is made
// absolute with its own links resolved. Empty when the folder does not exist
// (nothing can be created there) or the links go round.
std::string Creation_place(std::string path)
{
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            std::string folder, name;
            Split(path, folder, name);
            char resolved[PATH_MAX];
            if (!realpath(folder.c_str(), resolved)) return {};
            return std::string(resolved) + "/" + name;
        }
        char target[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return {};
        const std::string link(target, static_cast<size_t>(length));
        if (!link.empty() && link[0] == '/') {
            path = link;
        } else {
            std::string folder, name;
            Split(path, folder, name);
            path = folder + "/" + link;
        }
    }
    return {};
}

}  // namespace

bool Same_file(const std::string& a, const std::string& b)
{
    struct stat file_a {}, file_b {};
    const bool a_exists = stat(a.c_str(), &file_a) == 0;
    const bool b_exists = stat(b.c_str(), &file_b) == 0;
    if (a_exists && b_exists) return file_a.st_dev == file_b.st_dev && file_a.st_ino == file_b.st_ino;
    // A file that exists is not the one the other path would create.
    if (a_exists != b_exists) return false;
    const std::string place_a = Creation_place(a);
    const std::string place_b = Creation_place(b);
    // Neither can be created: opening both fails, but the same text is still the same file.
    if (place_a.empty() || place_b.empty()) return a == b;
    return place_a == place_b;
}
