/*
 * Generates samples from a comma-separated list of name=value components: offset, sine as
 * amplitude@frequency, noise sigma, drift per second, and a file of samples. Each Next call adds
 * the components at the current sample time, which is the index divided by rate_. It then rounds
 * the result and clamps it to the code range.
 */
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
    // Text with trailing characters is refused, and so are infinite and NaN results.
    return end && *end == '\0' && std::isfinite(value);
}

} // namespace

bool CSignalSource::Parse(const std::string& description, std::string& error) {
    std::stringstream parts(description);
    std::string part;
    // A part without '=' fails; repeating a component overwrites its value, except file, which
    // appends its samples.
    while (std::getline(parts, part, ',')) {
        const size_t equals = part.find('=');
        const std::string name = part.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : part.substr(equals + 1);
        bool ok = equals != std::string::npos;
        if (ok && name == "offset") {
            ok = ParseDouble(value, offset_);
        } else if (ok && name == "sine") {
            const size_t at = value.find('@');
            // For example, "sine=100@50" gives amplitude 100 at frequency 50.
            ok = at != std::string::npos && ParseDouble(value.substr(0, at), sineAmplitude_) &&
                 ParseDouble(value.substr(at + 1), sineFrequency_);
        } else if (ok && name == "noise") {
            ok = ParseDouble(value, noiseSigma_) && noiseSigma_ >= 0;
        } else if (ok && name == "drift") {
            ok = ParseDouble(value, driftPerSecond_);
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
                fileSamples_.push_back(sample);
            }
            // A file with no numbers makes the component bad.
            ok = !fileSamples_.empty();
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
    // With rate_ 0 the time stays 0, so drift adds nothing and the sine keeps its phase-zero
    // value.
    const double seconds = rate_ > 0 ? static_cast<double>(index_) / rate_ : 0.0;
    // With offset 100, drift 2, rate_ 10 and index 5, seconds is 0.5 and the value is 101 before
    // the other components.
    double value = offset_ + driftPerSecond_ * seconds;
    if (sineAmplitude_ != 0)
        value += sineAmplitude_ * std::sin(2 * std::numbers::pi * sineFrequency_ * seconds);
    if (noiseSigma_ > 0)
        value += noiseSigma_ * normal_(random_);
    if (!fileSamples_.empty())
        value += fileSamples_[index_ % fileSamples_.size()];
    ++index_;
    value = std::round(value);
    // The value is rounded first, then clamped to kMinimumCode..kMaximumCode.
    if (value < kMinimumCode)
        return kMinimumCode;
    if (value > kMaximumCode)
        return kMaximumCode;
    return static_cast<int32_t>(value);
}
