// The fast-return shadows of W and BSR (STATUS keeps its own in CStatus).
// Saved by CALL with s = 1 and by the interrupt entry, restored by RETURN and
// RETFIE with s = 1; both directions use raw access.
//
// Owned by CCore.
#pragma once

#include "simulator/CRAM.h"

#include <cstdint>

namespace pemsim {

class CMiscShadow {
public:
    CMiscShadow();
    virtual ~CMiscShadow();

    void Bind(CRAM* ram) { ram_ = ram; }
    void Save() {
        w_ = ram_->ReadRaw(sfr::kWREG);
        bsr_ = ram_->ReadRaw(sfr::kBSR);
    }
    // Writes BSR, then WREG.
    void Restore() {
        ram_->WriteRaw(sfr::kBSR, bsr_);
        ram_->WriteRaw(sfr::kWREG, w_);
    }
    void Reset();

private:
    CRAM* ram_ = nullptr;
    uint8_t w_ = 0;
    uint8_t bsr_ = 0;
};

} // namespace pemsim
