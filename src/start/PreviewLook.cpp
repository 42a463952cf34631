#include "PreviewLook.h"

#include <QPushButton>

namespace previewlook {

QPushButton *button(const QString &name, const QString &title, bool primary)
{
    auto *b = new QPushButton(title);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    b->setStyleSheet(primary
                         ? QStringLiteral("QPushButton { background-color: #2e7d32;"
                                          " color: white; border: none;"
                                          " border-radius: 8px; padding: 8px 16px; }"
                                          "QPushButton:pressed { background-color: #1b5e20; }")
                         : QStringLiteral("QPushButton { background-color: transparent;"
                                          " color: #2e7d32; border: 1px solid #a5d6a7;"
                                          " border-radius: 8px; padding: 8px 16px; }"
                                          "QPushButton:pressed { background-color: #e8f5e9; }"));
    return b;
}

} // namespace previewlook
