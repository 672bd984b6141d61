#include "tools/vboard/CSignalSource.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

namespace {

bool ParseDouble(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

} // namespace

bool CSignalSource::Parse(const std::string& description, std::string& error) {
    std::stringstream parts(description);
    std::string part;
    while (std::getline(parts, part, ',')) {
        const size_t equals = part.find('=');
        const std::string name = part.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
        bool ok = equals != std::string::npos;
        if (ok && name == "offset") {
            ok = ParseDouble(value, m_offset);
        } else if (ok && name == "sine") {
            const size_t at = value.find('@');
            ok = at != std::string::npos && ParseDouble(value.substr(0, at), m_sineAmplitude) &&
                 ParseDouble(value.substr(at + 1), m_sineFrequency);
        } else if (ok && name == "noise") {
            ok = ParseDouble(value, m_noiseSigma) && m_noiseSigma >= 0;
        } else if (ok && name == "drift") {
            ok = ParseDouble(value, m_driftPerSecond);
        } else if (ok && name == "file") {
            std::ifstream file(value);
            if (!file) {
                error = "cannot read the sample file " + value;
                return false;
            }
            std::string token;
            while (file >> token) {
                double sample = 0;
                if (!ParseDouble(token, sample)) {
                    error = "not a number in " + value + ": " + token;
                    return false;
                }
                m_fileSamples.push_back(sample);
            }
            ok = !m_fileSamples.empty();
        } else {
            ok = false;
        }
        if (!ok) {
            error = "bad signal component: " + part;
            return false;
        }
    }
    return true;
}

int32_t CSignalSource::Next() {
    const double seconds = m_rate > 0 ? static_cast<double>(m_index) / m_rate : 0.0;
    double value = m_offset + m_driftPerSecond * seconds;
    if (m_sineAmplitude != 0)
        value += m_sineAmplitude * std::sin(2 * std::numbers::pi * m_sineFrequency * seconds);
    if (m_noiseSigma > 0)
        value += m_noiseSigma * m_normal(m_random);
    if (!m_fileSamples.empty())
        value += m_fileSamples[m_index % m_fileSamples.size()];
    ++m_index;
    value = std::round(value);
    if (value < kMinimumCode)
        return kMinimumCode;
    if (value > kMaximumCode)
        return kMaximumCode;
    return static_cast<int32_t>(value);
}
