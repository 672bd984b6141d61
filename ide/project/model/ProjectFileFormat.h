// ProjectFileFormat: the text of a project file (".zpj") read into a
// CProjectMan and written from it.
//
// The keys of the [Settings] section and of a file's section are each
// described once, in a table (ProjectFileFormat.cpp) that reading and writing
// derive from. The form of the file is described in CProjectMan.h.
//
// Stateless; it works on the project it is given, on that project's thread
// (the GUI thread).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelt {

class CProjectMan;

class ProjectFileFormat {
public:
    // Adds what `text` describes to `project`: the [Settings] values, and a
    // file entry for each section naming a file that exists (made absolute
    // against the project folder) and is not listed yet. Everything a save
    // would drop is counted into the project's unread lines: comments other
    // than the header line, lines without "=", keys outside a section or not
    // known, sections that name no usable file (other than a missing one) or
    // name one a second time.
    static void Read(std::string_view text, CProjectMan& project);

    // The exact bytes of the project file for `project`.
    static std::string Write(const CProjectMan& project);

private:
    static void ReadLines(std::string_view text, CProjectMan& project);
    static size_t CountDroppedComments(std::string_view text);
};

} // namespace zelt
