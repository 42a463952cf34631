#include "VCMainPage.h"

#include <core/AppSetting.h>
#include <core/BuildInfo.h>

#include <QLabel>
#include <QVBoxLayout>

VCMainPage::VCMainPage(QWidget *parent)
    : platform::ViewController(parent)
{}

void VCMainPage::viewDidLoad()
{
    const AppSetting apps;
    setTitle(buildinfo::appName());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, apps.getColor(QStringLiteral("COLOR_GENERAL_MAIN_BG")));
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(buildinfo::appName(), this);
    label->setObjectName(QStringLiteral("shopName"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}
