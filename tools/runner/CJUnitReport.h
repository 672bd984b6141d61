// A JUnit XML report of one pemsim-run: a test suite named after the program
// with the run's figures as properties, a test case "run" for the run itself
// and one test case per expectation, failed ones with their message. CI
// services read this layout.
//
// Plain data until Write; one thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pemsim_run {

class CJUnitReport {
public:
    explicit CJUnitReport(std::string suite) : suite_(std::move(suite)) {}

    void AddProperty(const std::string& name, const std::string& value);
    // An empty `failure` is a passed test case.
    void AddCase(const std::string& name, const std::string& failure);
    void SetSeconds(double seconds) { seconds_ = seconds; }

    std::string Text() const;
    // False with `error` set when the file cannot be written.
    bool Write(const std::string& path, std::string* error) const;

    static std::string Escape(const std::string& text);

private:
    struct Case {
        std::string name;
        std::string failure;
    };

    std::string suite_;
    std::vector<std::pair<std::string, std::string>> properties_;
    std::vector<Case> cases_;
    double seconds_ = 0;
};

} // namespace pemsim_run
