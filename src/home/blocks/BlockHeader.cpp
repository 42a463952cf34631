#include "BlockHeader.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <QLabel>
#include <QPalette>
#include <QPushButton>

void BlockHeader::style(QLabel *title, QPushButton *more, QWidget *panel)
{
    const AppSetting apps;
    apps.setAllFonts(title, 15);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::WindowText,
                          apps.getColor(QStringLiteral("COLOR_GENERAL_ACTIONBAR_BG")));
    title->setPalette(titlePalette);
    apps.setAllFonts(more, 12);
    more->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                       " border-radius: 5px; padding: 0 10px; }")
            .arg(Helper::cssColor(apps.getColor(QStringLiteral("COLOR_MOREBUTTON_BG"))),
                 Helper::cssColor(apps.getColor(QStringLiteral("COLOR_MOREBUTTON_TEXT")))));
    QPalette panelPalette = panel->palette();
    panelPalette.setColor(QPalette::Window, apps.getColor(QStringLiteral("COLOR_PRODUCTCELL_BG")));
    panel->setPalette(panelPalette);
    panel->setAutoFillBackground(true);
}
