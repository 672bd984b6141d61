// How the debugging panes' models reach the target: through the session,
// which owns the driver and the target lock. GUI thread only.
#pragma once

#include <QString>

#include <cstdint>

class CDebugInterface;

namespace zelt {

class ITargetAccess {
public:
    virtual ~ITargetAccess() = default;
    // The driver object; null outside a session.
    virtual CDebugInterface* Driver() const = 0;
    // A session exists and the driver says the target is open.
    virtual bool SessionOpen() const = 0;
    // The target runs, or the session's worker is busy with it (starting,
    // stepping, downloading, stopping): the panes neither read nor write it.
    virtual bool TargetBusy() const = 0;
    // Takes the target lock, waiting up to `timeoutMs`; a failed wait is
    // written to the Debug output and gives false.
    virtual bool LockTarget(int timeoutMs) = 0;
    virtual void UnlockTarget() = 0;
    // One message to the Debug output (COLORREF colour).
    virtual void WriteMessage(uint32_t colour, const QString& text) = 0;
};

// Holds the target lock for one scope.
class TargetLockScope {
public:
    TargetLockScope(ITargetAccess& access, int timeoutMs)
        : access_(access), locked_(access.LockTarget(timeoutMs)) {}
    ~TargetLockScope() {
        if (locked_)
            access_.UnlockTarget();
    }
    TargetLockScope(const TargetLockScope&) = delete;
    TargetLockScope& operator=(const TargetLockScope&) = delete;
    bool Locked() const { return locked_; }

private:
    ITargetAccess& access_;
    bool locked_;
};

inline constexpr int kLockTimeoutMs = 10000;
inline constexpr int kContinuousStepLockTimeoutMs = 14000;

} // namespace zelt
