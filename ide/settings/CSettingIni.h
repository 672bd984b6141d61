// "Setting.ini" of the debugging panes: one file in the program folder whose
// sections belong to different panes ("AdcSetting", "LcdSetting"). Each pane
// reads its section when it is created and, when it is destroyed, reads the
// file again, replaces only its own section and writes the file back, so the
// other panes' sections survive. Values are decimal integers written "%d".
// Plain data, no Qt; any thread, one object per caller.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelt {

class CSettingIni {
public:
    using KeyValues = std::vector<std::pair<std::string, int>>;

    // The program folder's "Setting.ini".
    static std::string DefaultPath();

    explicit CSettingIni(std::string path);

    // Reads the file; a missing or unreadable file leaves no sections and
    // returns false with the reason in `error`. A file that is there but
    // cannot be read (too large, not a plain file) is moved to "<name>.bak"
    // so that no save replaces it, and LoadProblem says so to the user.
    bool Load(std::string* error = nullptr);
    const std::string& LoadProblem() const { return loadProblem_; }
    void LoadFromText(std::string_view text);

    // The decimal value of `key` in `section` (both without regard to case),
    // or `fallback` when the key is missing or its value is not a number.
    int ReadInt(std::string_view section, std::string_view key, int fallback) const;

    // Replaces the section's keys by `values` in their order; adds the
    // section at the end when it is new.
    void WriteSection(std::string_view section, const KeyValues& values);

    std::string ToText() const; // CR LF line ends
    bool Save(std::string* error = nullptr) const;

    const std::string& Path() const { return path_; }

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;

    void KeepUnreadableFile(const std::string& reason);

    std::string path_;
    std::vector<Section> sections_;
    std::string loadProblem_;
};

// Reads the file at `path`, replaces `section` by `values` and writes the file
// back. Used by the panes when they are destroyed.
bool UpdateSettingSection(const std::string& path, std::string_view section,
                          const CSettingIni::KeyValues& values, std::string* error = nullptr);

} // namespace zelt
