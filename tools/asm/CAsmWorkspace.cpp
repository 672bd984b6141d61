/*
 * Sets up and tears down the engine's work folder and maps the names the engine reports back to
 * real paths. Create makes a unique folder with mkdtemp. Each new search folder gets a numbered
 * symlink inside it, recorded in links_. FullName uses links_ to turn link-prefixed names back
 * into normalized full paths. The destructor deletes the whole tree.
 */
#include "tools/asm/CAsmWorkspace.h"

#include "common/TextUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace zelt::asmfe {

CAsmWorkspace::~CAsmWorkspace() {
    // An empty folder_ means Create never succeeded, so there is nothing to delete; errors are
    // ignored because a destructor cannot report them.
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool CAsmWorkspace::Create(std::string& error) {
    std::error_code failure;
    const std::filesystem::path temporary =
        std::filesystem::temp_directory_path(failure); // honours TMPDIR
    if (failure) {
        error = failure.message();
        return false;
    }
    // mkdtemp replaces the six X's in place, so pattern then holds the name of the created folder.
    std::string pattern = (temporary / "zeltm16asm-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        error = Format("%s: %s", pattern.c_str(), std::strerror(errno));
        return false;
    }
    folder_ = pattern;
    return true;
}

std::string CAsmWorkspace::AddSearchFolder(const std::string& folder) {
    std::string target = folder;
    // Trailing slashes are stripped, keeping a lone "/", so "/a/b/" and "/a/b" share one link.
    while (target.size() > 1 && target.back() == '/') {
        target.pop_back();
    }
    for (const Link& link : links_) {
        if (link.target == target) {
            return link.name;
        }
    }
    // The name comes from the number of links made so far: the third distinct folder becomes "@2".
    Link link{Format("@%zu", links_.size()), target};
    // A folder that does not exist gets a dangling link: the engine simply
    // finds nothing there, as it would with the folder itself.
    if (symlink(target.c_str(), (folder_ + "/" + link.name).c_str()) != 0) {
        // If the link cannot be made, the caller gets the full path and nothing is recorded, so
        // the next folder reuses this number.
        return target;
    }
    links_.push_back(link);
    return link.name;
}

std::string CAsmWorkspace::FullName(const std::string& engineName) const {
    for (const Link& link : links_) {
        // Requiring '/' right after the prefix keeps "@1" from matching "@10/x". For example,
        // "@1/inc/../a.inc" with target "/p" gives "/p/a.inc".
        if (engineName.size() > link.name.size() &&
            engineName.compare(0, link.name.size(), link.name) == 0 &&
            engineName[link.name.size()] == '/') {
            const std::filesystem::path full(link.target + engineName.substr(link.name.size()));
            return full.lexically_normal().string();
        }
    }
    return engineName;
}

} // namespace zelt::asmfe
