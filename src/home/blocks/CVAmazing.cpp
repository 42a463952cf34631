/*
 * A special-offer block: it extends CVOtherProduct with an hours, minutes and seconds clock added
 * to the base's header layout. setupList lets the base build the title and products, stops any
 * running countdown, and works out the seconds left from "pic" minus "action". calcTime runs once
 * at once and then on each timer tick. The timer is a child of the block and goes with it.
 */
#include "CVAmazing.h"

#include <core/Amounts.h>
#include <core/AppSetting.h>
#include <core/Json.h>

#include <platform/Log.h>
#include <platform/Timer.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>

namespace {

// Milliseconds per tick, matching the one second that calcTime takes off.
constexpr int kTickMs = 1000;

bool isWholeNumberValue(const QJsonValue &v)
{
    // Numbers and strings are both accepted; json::toInt64 converts them.
    return v.isDouble() || v.isString();
}

} // namespace

CVAmazing::CVAmazing(int poffset, QWidget *parent)
    : CVOtherProduct(poffset, parent)
    , m_timer(new platform::Timer(this))
{
    setObjectName(QStringLiteral("CVAmazing"));
    const AppSetting apps;
    apps.setAllFonts(lbl_title(), 15);
    QPalette titlePalette = lbl_title()->palette();
    titlePalette.setColor(QPalette::WindowText, apps.getColor(ColorKey::VizheText));
    lbl_title()->setPalette(titlePalette);

    // Hours, minutes and seconds read left to right, as clocks do.
    auto *clock = new QWidget(this);
    // Set so that a right-to-left page does not reverse the clock.
    clock->setLayoutDirection(Qt::LeftToRight);
    auto *clockLayout = new QHBoxLayout(clock);
    clockLayout->setContentsMargins(0, 0, 0, 0);
    clockLayout->setSpacing(4);
    const QColor text = apps.getColor(ColorKey::VizheZamanText);
    const QColor cell = apps.getColor(ColorKey::VizheSellolZaman);
    for (auto [label, name] :
         {std::pair{&m_lblH, "lbl_h"}, std::pair{&m_lblM, "lbl_m"}, std::pair{&m_lblS, "lbl_s"}}) {
        *label = new QLabel(clock);
        (*label)->setObjectName(QString::fromLatin1(name));
        (*label)->setAlignment(Qt::AlignCenter);
        (*label)->setMinimumWidth(26);
        QPalette palette = (*label)->palette();
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Window, cell);
        (*label)->setPalette(palette);
        (*label)->setAutoFillBackground(true);
        clockLayout->addWidget(*label);
    }
    // The clock goes after the title in the header row.
    headerLayout()->addWidget(clock);

    m_timer->onTimeout = [this] { calcTime(); };
}

QString CVAmazing::blockName() const
{
    return QStringLiteral("CVAmazing");
}

void CVAmazing::setupList(const QJsonObject &block)
{
    CVOtherProduct::setupList(block);

    // Stopped first, so a block that is built again does not keep ticking from its earlier
    // countdown.
    m_timer->stop();
    const QJsonValue action = block.value(QStringLiteral("action"));
    const QJsonValue pic = block.value(QStringLiteral("pic"));
    if (!isWholeNumberValue(action) || !isWholeNumberValue(pic)) {
        platform::Log::write(QStringLiteral(
            "CVAmazing: \"action\" and \"pic\" are not whole numbers, no countdown"));
        m_remainTime = 0;
        for (QLabel *label : {m_lblH, m_lblM, m_lblS})
            label->clear();
        return;
    }
    // The device clock is not consulted: the countdown starts from the difference each time
    // the block is built.
    m_remainTime =
        std::max<qint64>(0, amounts::subtract(json::toInt64(pic), json::toInt64(action)));
    // The first call already takes a second off. Example: pic 7300 and action 100 give 7200, shown
    // as 1, 59, 59.
    calcTime();
    if (m_remainTime > 0)
        m_timer->start(kTickMs, true);
}

void CVAmazing::calcTime()
{
    // Decremented first, then split. Example: 3661 becomes 3660, shown as 1, 1, 0. Hours are not
    // capped at 24.
    m_remainTime = std::max<qint64>(0, m_remainTime - 1);
    const qint64 hours = m_remainTime / 3600;
    const qint64 minutes = (m_remainTime % 3600) / 60;
    const qint64 seconds = m_remainTime % 60;
    m_lblH->setText(QString::number(hours));
    m_lblM->setText(QString::number(minutes));
    m_lblS->setText(QString::number(seconds));
    // At zero the timer stops, so isCountingDown turns false.
    if (m_remainTime == 0)
        m_timer->stop();
}

bool CVAmazing::isCountingDown() const
{
    return m_timer->isActive();
}
