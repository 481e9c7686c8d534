#include "files/WalkProgress.h"

#include <algorithm>

void WalkProgress::report()
{
    m_sink.setPosition(m_items);
    m_sink.setStatusText(PercentText(m_items, m_total));
}

QString WalkProgress::PercentText(int items, int total)
{
    // A tree that changed after it was counted can leave nothing to divide by, or far more
    // entries than counted; neither may overflow the conversion.
    if (total <= 0)
        return QStringLiteral("進捗： 100%");
    const double share = static_cast<double>(items) / static_cast<double>(total) * 100.0;
    return QStringLiteral("進捗： %1%").arg(static_cast<int>(std::min(share, 2147483647.0)));
}
