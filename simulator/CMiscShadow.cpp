#include "simulator/CMiscShadow.h"

namespace pemsim {

CMiscShadow::CMiscShadow() = default;
CMiscShadow::~CMiscShadow() = default;

// Clears both shadow bytes; Save and Restore stay inline in the header.
void CMiscShadow::Reset() {
    w_ = 0;
    bsr_ = 0;
}

} // namespace pemsim
