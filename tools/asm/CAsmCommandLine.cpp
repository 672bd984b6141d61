/*
 * Turns the assembler's argument list into AsmOptions and derives the output file names from those
 * options. Parse resets all state and walks the arguments once. It hands each argument that starts
 * with '-' and has at least two characters to TakeOption, which may consume the following argument
 * through TakeValue; the remaining arguments are collected as positionals and become the main
 * file. Every failure goes through Fail, which stores the message in error_ and returns false, so
 * each caller can return that result directly. The name getters only read the parsed options and
 * are meaningful after a successful Parse.
 */
#include "tools/asm/CAsmCommandLine.h"

#include "common/Paths.h"
#include "common/TextUtil.h"
#include "tools/asm/AsmTexts.h"

#include <cstdlib>

namespace zelt::asmfe {
namespace {

// Strips one pair of surrounding double quotes: "\"a b\"" gives "a b" and "\"\"" gives an empty
// string. A lone quote at only one end stays.
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Options that take a value: written attached ("-w1") or as the next argument.
bool IsValueOption(char letter) {
    return letter == 'a' || letter == 'w' || letter == 'I' || letter == 'D' || letter == 'o' ||
           letter == 'p';
}

} // namespace

std::string UsablePath(const std::string& path) {
    // A path without backslashes, or one that exists as written, is kept. Only otherwise is the
    // converted form used, without checking that it exists. For example, if the conversion gives
    // "./src/a.asm", the result is "src/a.asm".
    if (path.find('\\') == std::string::npos || FileExists(path)) {
        return path;
    }
    std::string native = ToNativeSeparators(path);
    if (native.rfind("./", 0) == 0) {
        native.erase(0, 2);
    }
    return native;
}

bool CAsmCommandLine::Parse(const std::vector<std::string>& arguments) {
    // The reset lets the same object parse again without earlier options, positionals or errors
    // leaking in.
    options_ = AsmOptions();
    positionals_.clear();
    error_.clear();
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // A lone "-" is too short to be an option and counts as a positional. Empty arguments are
        // dropped.
        if (argument.size() >= 2 && argument[0] == '-') {
            if (!TakeOption(arguments, index)) {
                return false;
            }
        } else if (!argument.empty()) {
            positionals_.push_back(Unquoted(argument));
        }
    }
    // Help and version need no main file, so they succeed even when none is given.
    if (options_.showHelp || options_.showVersion) {
        return true;
    }
    if (positionals_.empty()) {
        return Fail(Text(TextId::NoMainFile));
    }
    // A main file with blanks that reached us unquoted arrives in pieces.
    std::string joined = positionals_[0];
    for (size_t i = 1; i < positionals_.size(); ++i) {
        joined += " " + positionals_[i];
    }
    // For the pieces "my" and "file.asm", the joined name "my file.asm" is tried first. Only if
    // that file does not exist are the pieces reported as two main files.
    if (positionals_.size() > 1 && !FileExists(UsablePath(joined))) {
        return Fail(
            Format(Text(TextId::SecondMainFile), positionals_[0].c_str(), positionals_[1].c_str()));
    }
    options_.mainFile = UsablePath(positionals_.size() > 1 ? joined : positionals_[0]);
    return true;
}

bool CAsmCommandLine::TakeOption(const std::vector<std::string>& arguments, size_t& index) {
    const std::string& argument = arguments[index];
    if (argument == "-h" || argument == "--help") {
        options_.showHelp = true;
        return true;
    }
    if (argument == "-v" || argument == "--version") {
        options_.showVersion = true;
        return true;
    }
    // Every other option is sorted by its second character. "-ix" is unknown because it is not
    // exactly "-i", and "--foo" falls through as unknown.
    const char letter = argument[1];
    if (!IsValueOption(letter)) {
        if (argument == "-i") {
            options_.ignoreCase = true;
        } else if (argument == "-m") {
            options_.memoryDump = true;
        } else {
            return Fail(Format(Text(TextId::UnknownOption), argument.c_str()));
        }
        return true;
    }
    std::string value;
    if (!TakeValue(arguments, index, 2, value)) {
        return false;
    }
    switch (letter) {
    case 'a':
        // The format is only checked and never stored, since only one format is ever written.
        if (!EqualsIgnoreCase(value, "inhx32")) {
            return Fail(Format(Text(TextId::BadHexFormat), value.c_str()));
        }
        break;
    case 'w':
        if (value != "0" && value != "1" && value != "2") {
            return Fail(Format(Text(TextId::BadMessageLevel), value.c_str()));
        }
        options_.messageLevel = value[0] - '0';
        break;
    case 'I':
        options_.includeFolders.push_back(UsablePath(value));
        break;
    case 'D':
        options_.defines.push_back(value);
        break;
    case 'o':
        options_.outputName = value;
        break;
    case 'p':
        options_.family = value;
        break;
    }
    return true;
}

bool CAsmCommandLine::TakeValue(const std::vector<std::string>& arguments, size_t& index,
                                size_t prefixLength, std::string& value) {
    const std::string& argument = arguments[index];
    // "-w1" takes "1" from the same argument. "-w 1" takes the next argument and advances index,
    // so that Parse skips it. A value that unwraps to nothing, such as -I"", counts as missing.
    if (argument.size() > prefixLength) {
        value = Unquoted(argument.substr(prefixLength));
    } else if (index + 1 < arguments.size()) {
        value = Unquoted(arguments[++index]);
    } else {
        value.clear();
    }
    if (value.empty()) {
        return Fail(Format(Text(TextId::MissingValue), argument.c_str()));
    }
    return true;
}

bool CAsmCommandLine::Fail(std::string reason) {
    error_ = std::move(reason);
    return false;
}

std::string CAsmCommandLine::OutputBaseName() const {
    if (!options_.outputName.empty()) {
        return options_.outputName;
    }
    std::string name = FileNamePart(options_.mainFile);
    const size_t dot = name.rfind('.');
    // A dot at position 0 marks no extension, so ".asm" stays whole, while "prog.v2.asm" gives
    // "prog.v2".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string CAsmCommandLine::HexFileName() const {
    const std::string base = OutputBaseName();
    return EndsWithIgnoreCase(base, ".hex") ? base : base + ".hex";
}

std::string CAsmCommandLine::CodFileName() const {
    const std::string base = OutputBaseName();
    return EndsWithIgnoreCase(base, ".cod") ? base : base + ".cod";
}

std::string CAsmCommandLine::ListFileName() const {
    std::string base = OutputBaseName();
    // This makes "out.hex" give "out.lst" rather than "out.hex.lst".
    if (EndsWithIgnoreCase(base, ".hex") || EndsWithIgnoreCase(base, ".cod")) {
        base.resize(base.size() - 4);
    }
    return base + ".lst";
}

} // namespace zelt::asmfe
