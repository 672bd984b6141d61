#include "ide/shell/CStandardIconCache.h"

namespace zelt {

QIcon CStandardIconCache::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                       const QWidget* widget) const {
    const auto found = icons_.constFind(standardIcon);
    if (found != icons_.constEnd())
        return *found;
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    icons_.insert(standardIcon, icon);
    return icon;
}

// Called when the style is set up for the application again (a new palette
// or theme): the pictures are made anew from then on.
void CStandardIconCache::polish(QApplication* application) {
    icons_.clear();
    QProxyStyle::polish(application);
}

} // namespace zelt
