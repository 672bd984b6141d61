#include "simulator/CMiscShadow.h"

#include "simulator/CRAM.h"

namespace pemsim {

CMiscShadow::CMiscShadow() = default;
CMiscShadow::~CMiscShadow() = default;

void CMiscShadow::Save() {
    w_ = ram_->ReadRaw(sfr::kWREG);
    bsr_ = ram_->ReadRaw(sfr::kBSR);
}

void CMiscShadow::Restore() {
    ram_->WriteRaw(sfr::kBSR, bsr_);
    ram_->WriteRaw(sfr::kWREG, w_);
}

void CMiscShadow::Reset() {
    w_ = 0;
    bsr_ = 0;
}

} // namespace pemsim
