#include "DropDownPanel.h"

#include "BackKeys.h"
#include "NavigationBar.h"
#include "NavigationController.h"

#include <QEvent>
#include <QVBoxLayout>

namespace platform {

DropDownPanel::DropDownPanel(QObject *parent)
    : QObject(parent)
{
}

DropDownPanel::~DropDownPanel()
{
    // No call on the navigation controller: it may be on its way out itself (its screens, and
    // the panel with them, go last). Qt forgets a filter that is destroyed.
    delete m_panel;
}

void DropDownPanel::showFrom(NavigationController *navc, QWidget *content)
{
    if (!navc) {
        delete content;
        return;
    }
    if (m_navc != navc) {
        if (m_navc)
            m_navc->removeEventFilter(this);
        delete m_panel;
        m_navc = navc;
        m_navc->installEventFilter(this);
    }
    if (!m_panel) {
        m_panel = new QWidget(navc);
        m_panel->setObjectName(QStringLiteral("dropDownPanel"));
        m_panel->setAttribute(Qt::WA_StyledBackground);
        m_panel->setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(m_panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (m_content && m_content != content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        m_panel->layout()->addWidget(content);
    fit();
    const bool wasShown = m_panel->isVisible();
    m_panel->show();
    m_panel->raise();
    BackKeys::overlayOpened(m_panel, [this] { hide(); });
    if (!wasShown)
        emit shownChanged(true);
}

void DropDownPanel::hide()
{
    if (!m_panel || m_panel->isHidden())
        return;
    m_panel->hide();
    BackKeys::overlayClosed(m_panel);
    if (m_content) {
        m_content->deleteLater();
        m_content = nullptr;
    }
    emit shownChanged(false);
}

bool DropDownPanel::isShown() const
{
    return m_panel && m_panel->isVisible();
}

QRect DropDownPanel::panelGeometry() const
{
    return m_panel ? m_panel->geometry() : QRect();
}

void DropDownPanel::fit()
{
    if (!m_panel || !m_navc)
        return;
    const QRect area = m_navc->rect();
    const int top = m_navc->isNavigationBarHidden() ? 0 : m_navc->navigationBar()->height();
    m_panel->setGeometry(area.adjusted(0, top, 0, 0));
}

bool DropDownPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: the controller hears other events while it is destroyed, when it must
    // not be looked at as a navigation controller any more.
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_navc)
        fit();
    return QObject::eventFilter(watched, event);
}

} // namespace platform
