// The command line of ZELTM16Asm, as the IDE's build runner writes it:
//
//   ZELTM16Asm  <main file> -a inhx32 -i [-m ] -w<level> [-I"<dir>" ...]
//              [-D <symbol> ...] -o <name> [-p<family>]
//
// The runner splits that text into arguments the way a shell would (quotes
// removed, blanks inside quotes kept). Options also come in the separated
// forms ("-w 1", "-I dir", "-p ZELTMicro16"), a value still wrapped in double
// quotes is unwrapped, and stored-style paths with "\" are accepted when the
// path as written does not exist.
//
// Parsing has no side effects; the caller checks files afterwards.
#pragma once

#include <string>
#include <vector>

namespace zelt::asmfe {

struct AsmOptions {
    std::string mainFile;
    bool ignoreCase = false; // -i
    bool memoryDump = false; // -m: the listing gets a memory dump
    int messageLevel = 0;    // -w: 0 all, 1 warnings and errors, 2 errors
    std::vector<std::string> includeFolders;
    std::vector<std::string> defines; // SYM or SYM=VALUE
    std::string outputName;           // empty: the main file's name without extension
    std::string family;               // empty: the full instruction set
    bool showHelp = false;
    bool showVersion = false;
};

class CAsmCommandLine {
public:
    // False with a one-line reason in Error() when the arguments cannot be used.
    bool Parse(const std::vector<std::string>& arguments);

    const AsmOptions& Options() const { return options_; }
    const std::string& Error() const { return error_; }

    // Base names of the two outputs, following the IDE's rule: ".hex" and
    // ".cod" are appended unless the name already ends in them.
    std::string HexFileName() const;
    std::string CodFileName() const;
    // The listing, beside the other two.
    std::string ListFileName() const;

private:
    bool TakeOption(const std::vector<std::string>& arguments, size_t& index);
    bool TakeValue(const std::vector<std::string>& arguments, size_t& index, size_t prefixLength,
                   std::string& value);
    bool Fail(std::string reason);
    std::string OutputBaseName() const;

    AsmOptions options_;
    std::vector<std::string> positionals_;
    std::string error_;
};

// A path as written, or with "\" turned into "/" when only that form exists.
std::string UsablePath(const std::string& path);

} // namespace zelt::asmfe
