// A private work folder for one engine run. The engine keeps at most 63
// characters of each source name in its debug file and prints the names as it
// opened them, so it is run inside this folder and reaches every search folder
// through a short link ("@0", "@1", ...): the names it records stay short and
// are mapped back to full paths afterwards. The engine's outputs land here
// too and are moved into place only when the whole run succeeded.
//
// Ownership: the folder and everything in it are removed by the destructor.
#pragma once

#include <string>
#include <vector>

namespace zelt::asmfe {

class CAsmWorkspace {
public:
    CAsmWorkspace() = default;
    CAsmWorkspace(const CAsmWorkspace&) = delete;
    CAsmWorkspace& operator=(const CAsmWorkspace&) = delete;
    ~CAsmWorkspace();

    // Creates the folder under the system's temporary folder.
    bool Create(std::string& error);

    // Adds a link to `folder` (an absolute path) and returns its short name,
    // the same one when the folder was added before.
    std::string AddSearchFolder(const std::string& folder);

    const std::string& Folder() const { return folder_; }

    // A name as the engine wrote it, with a leading link name replaced by the
    // folder it stands for. Other names are returned unchanged.
    std::string FullName(const std::string& engineName) const;

private:
    struct Link {
        std::string name;   // "@0"
        std::string target; // absolute folder, without a trailing "/"
    };
    std::string folder_;
    std::vector<Link> links_;
};

} // namespace zelt::asmfe
