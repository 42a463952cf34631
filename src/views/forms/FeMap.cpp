#include "FeMap.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/Navigator.h>

#include <platform/FlatLook.h>
#include <platform/NavigationController.h>
#include <platform/ViewController.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FeMap::FeMap(QWidget *parent)
    : FormElementView(0, parent)
{
    // The point on a line of its own under the caption, and the button under it: the two never
    // share a line, so neither runs under the other at any width or font.
    m_lblValue = new QLabel(this);
    m_lblValue->setObjectName(QStringLiteral("lblValue"));
    m_lblValue->setTextFormat(Qt::PlainText);
    // Digits, a dot and a comma read from the left; the line keeps to the form's right edge.
    m_lblValue->setLayoutDirection(Qt::LeftToRight);
    m_lblValue->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_button = new QPushButton(QStringLiteral("انتخاب روی نقشه"), this);
    m_button->setObjectName(QStringLiteral("btnMap"));
    const QColor tint = AppSetting().getColor(ColorKey::GeneralActionBarBg);
    platform::FlatLook outlined;
    outlined.background = Qt::white;
    outlined.title = tint;
    outlined.disabledTitle = QColor(0x99, 0x99, 0x99);
    outlined.border = tint;
    outlined.disabledBorder = QColor(0xBB, 0xBB, 0xBB);
    outlined.borderWidth = 1;
    outlined.radius = 4;
    outlined.padding = QMargins(10, 4, 10, 4);
    outlined.applyTo(m_button);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_column->addWidget(m_lblValue);
    auto *row = new QHBoxLayout;
    row->addWidget(m_button);
    row->addStretch(1);
    m_column->addLayout(row);
    connect(m_button, &QPushButton::clicked, this, [this] { click(); });
}

QString FeMap::pointText(double lat, double lang)
{
    // QString::number writes the C locale's digits and dot.
    return QString::number(lat, 'f', 6) + QLatin1Char(',') + QString::number(lang, 'f', 6);
}

void FeMap::setup(const QJsonObject &element)
{
    FormElementView::setup(element);
    const QStringList parts =
        json::text(element, QStringLiteral("default")).split(QLatin1Char(','));
    m_lat = 0;
    m_lang = 0;
    if (parts.size() == 2) {
        m_lat = json::textToDouble(parts.at(0).trimmed());
        m_lang = json::textToDouble(parts.at(1).trimmed());
    }
    m_button->setEnabled(flag(QStringLiteral("active")));
    showValue();
}

void FeMap::showValue()
{
    m_value = pointText(m_lat, m_lang);
    m_lblValue->setText(m_value);
}

QString FeMap::getValue() const
{
    return m_value;
}

bool FeMap::isReqValid() const
{
    if (!isRequired() || !m_value.isEmpty())
        return true;
    return refuseEmpty();
}

void FeMap::setNavigationController(platform::NavigationController *navigation)
{
    m_navigation = navigation;
}

void FeMap::click()
{
    if (!flag(QStringLiteral("active")))
        return;
    // Without a navigation given, that of the screen that shows the form.
    QWidget *from = m_navigation ? static_cast<QWidget *>(m_navigation) : this;
    if (Navigator *navigator = Navigator::current())
        navigator->openMapPicker(from, this, m_lat, m_lang);
}

void FeMap::setLocation(const QString &tag, double lat, double lang)
{
    Q_UNUSED(tag)
    m_lat = lat;
    m_lang = lang;
    showValue();
}
