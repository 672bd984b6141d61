/*
 * Gathers properties and test cases, then renders them as JUnit XML. Text builds the whole
 * document in one string and escapes every name and message with Escape. Write hands that string
 * to the shared file writer. Properties and cases come out in the order they were added.
 */
#include "tools/runner/CJUnitReport.h"

#include "common/settings/SettingsText.h"

#include <cstdio>

namespace pemsim_run {

void CJUnitReport::AddProperty(const std::string& name, const std::string& value) {
    properties_.emplace_back(name, value);
}

void CJUnitReport::AddCase(const std::string& name, const std::string& failure) {
    cases_.push_back(Case{name, failure});
}

// Markup characters become references; control characters other than tab
// and line ends are not allowed in XML 1.0 at all and become "?".
std::string CJUnitReport::Escape(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&apos;";
            break;
        default:
            const auto byte = static_cast<unsigned char>(c);
            // Bytes from 0x80 up pass unchanged, so UTF-8 text survives; for example, "a<b"
            // becomes "a&lt;b".
            escaped += byte < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : c;
        }
    }
    return escaped;
}

std::string CJUnitReport::Text() const {
    // A case counts as failed when its failure message is not empty.
    size_t failures = 0;
    for (const Case& testCase : cases_) {
        failures += testCase.failure.empty() ? 0 : 1;
    }
    char seconds[32];
    // Six fraction digits, as in 1.250000.
    std::snprintf(seconds, sizeof seconds, "%.6f", seconds_);
    // Escaped once here and reused as each case's classname.
    const std::string suite = Escape(suite_);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n";
    text += "  <testsuite name=\"" + suite + "\" tests=\"" + std::to_string(cases_.size()) +
            "\" failures=\"" + std::to_string(failures) + "\" errors=\"0\" time=\"" + seconds +
            "\">\n    <properties>\n";
    for (const auto& [name, value] : properties_) {
        text += "      <property name=\"" + Escape(name) + "\" value=\"" + Escape(value) + "\"/>\n";
    }
    text += "    </properties>\n";
    for (const Case& testCase : cases_) {
        text += "    <testcase classname=\"" + suite + "\" name=\"" + Escape(testCase.name) + "\"";
        if (testCase.failure.empty()) {
            text += "/>\n";
            continue;
        }
        // The failure text goes into both the message attribute and the element's content.
        text += ">\n      <failure message=\"" + Escape(testCase.failure) + "\">" +
                Escape(testCase.failure) + "</failure>\n    </testcase>\n";
    }
    text += "  </testsuite>\n</testsuites>\n";
    return text;
}

bool CJUnitReport::Write(const std::string& path, std::string* error) const {
    std::string reason;
    if (!zelt::WriteFileAtomically(path, Text(), &reason)) {
        *error = "cannot write " + path + (reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

} // namespace pemsim_run
