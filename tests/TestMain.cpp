// The main of every test program. A test must not depend on the shell it is
// started from, so the program fixes what the caller's environment would
// otherwise decide: the offscreen platform for widgets, and English as the
// interface language (a test that checks Chinese sets it itself). It also
// restores the working folder after each test: a test that leaves it changed
// is reported and fails the program, instead of moving every later test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

void FixTheEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LANG", "C.UTF-8", 1);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
        unsetenv(variable);
    }
}

class WorkingFolderGuard : public ::testing::EmptyTestEventListener {
public:
    explicit WorkingFolderGuard(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool SawALeak() const { return sawALeak_; }

private:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        std::error_code error;
        const std::filesystem::path now = std::filesystem::current_path(error);
        if (!error && now == folder_) {
            return;
        }
        sawALeak_ = true;
        std::fprintf(stderr, "%s.%s left the working folder at %s; restored to %s\n",
                     test.test_suite_name(), test.name(), now.c_str(), folder_.c_str());
        std::filesystem::current_path(folder_, error);
    }

    std::filesystem::path folder_;
    bool sawALeak_ = false;
};

} // namespace

int main(int argc, char** argv) {
    FixTheEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    auto* guard = new WorkingFolderGuard(std::filesystem::current_path());
    ::testing::UnitTest::GetInstance()->listeners().Append(guard); // owned by gtest
    const int result = RUN_ALL_TESTS();
    return guard->SawALeak() ? 1 : result;
}
