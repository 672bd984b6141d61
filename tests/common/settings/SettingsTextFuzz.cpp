// The settings-file syntax every settings format shares, on any bytes. Beside
// never crashing: no field holds a line break or a comment or starts or ends
// with a blank, line numbers rise and stay within the text, each line carries
// the section last named, any line ending reads the same (the CR LF form of
// the text gives the same lines), and the lines written out again read back
// the same.
#include "common/settings/SettingsText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using zelt::SettingsLine;

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        __builtin_trap();
    }
}

// The blanks a line, a key and a value are trimmed of.
bool Trimmed(const std::string& field) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    return field.empty() || (kBlanks.find(field.front()) == std::string_view::npos &&
                             kBlanks.find(field.back()) == std::string_view::npos);
}

bool Same(const SettingsLine& a, const SettingsLine& b) {
    return a.kind == b.kind && a.section == b.section && a.key == b.key && a.value == b.value;
}

std::string Written(const std::vector<SettingsLine>& lines) {
    std::string text;
    for (const SettingsLine& line : lines) {
        if (line.kind == SettingsLine::Kind::Section)
            text += "[" + line.section + "]";
        else if (line.kind == SettingsLine::Kind::KeyValue)
            text += line.key + "=" + line.value;
        else
            text += line.value;
        text += "\r\n";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lines = zelt::ParseSettingsText(text);

    const auto lineEnds = static_cast<int>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }));
    int previous = 0;
    std::string section;
    for (const SettingsLine& line : lines) {
        Check(line.lineNumber > previous && line.lineNumber <= lineEnds + 1,
              "line numbers rise within the text");
        previous = line.lineNumber;
        for (const std::string* field : {&line.section, &line.key, &line.value}) {
            Check(field->find_first_of("\r\n;") == std::string::npos,
                  "no field holds a line break or a comment");
            Check(Trimmed(*field), "no field starts or ends with a blank");
        }
        if (line.kind == SettingsLine::Kind::Section)
            section = line.section;
        Check(line.section == section, "a line carries the section last named");
        Check(line.kind == SettingsLine::Kind::KeyValue || line.key.empty(),
              "only key lines have a key");
        Check(line.kind != SettingsLine::Kind::Plain || !line.value.empty(), "no empty plain line");
    }

    const auto crLf = zelt::ParseSettingsText(zelt::WithCrLf(text));
    Check(crLf.size() == lines.size(), "CR LF line ends give the same lines");
    for (size_t i = 0; i < lines.size(); ++i)
        Check(Same(crLf[i], lines[i]) && crLf[i].lineNumber == lines[i].lineNumber,
              "CR LF line ends give the same lines");

    const auto again = zelt::ParseSettingsText(Written(lines));
    Check(again.size() == lines.size(), "the lines written out read back");
    for (size_t i = 0; i < lines.size(); ++i)
        Check(Same(again[i], lines[i]), "the lines written out read back");
    return 0;
}
