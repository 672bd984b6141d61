// The fast-return shadows of W and BSR (STATUS keeps its own in CStatus).
// Saved by CALL with s = 1 and by the interrupt entry, restored by RETURN and
// RETFIE with s = 1; both directions use raw access.
//
// Owned by CCore.
#pragma once

#include <cstdint>

namespace pemsim {

class CRAM;

class CMiscShadow {
public:
    CMiscShadow();
    virtual ~CMiscShadow();

    void Bind(CRAM* ram) { ram_ = ram; }
    void Save();
    // Writes BSR, then WREG.
    void Restore();
    void Reset();

private:
    CRAM* ram_ = nullptr;
    uint8_t w_ = 0;
    uint8_t bsr_ = 0;
};

} // namespace pemsim
