#include "Window.h"

#include "Snackbar.h"
#include "ViewController.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace platform {

namespace {
int g_width = Screen::DefaultWidth;
int g_height = Screen::DefaultHeight;
} // namespace

int Screen::width()
{
    return g_width;
}

int Screen::height()
{
    return g_height;
}

void Screen::setSize(int width, int height)
{
    g_width = width > 0 ? width : Screen::DefaultWidth;
    g_height = height > 0 ? height : Screen::DefaultHeight;
}

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setLayoutDirection(Qt::RightToLeft);
    resize(Screen::DefaultWidth, Screen::DefaultHeight);
    Snackbar::setHostWindow(this);
}

Window::~Window()
{
    if (Snackbar::hostWindow() == this)
        Snackbar::setHostWindow(nullptr);
}

void Window::setRootViewController(ViewController *vc)
{
    if (vc == m_root)
        return;
    QPointer<ViewController> old = m_root;
    const QList<QPointer<ViewController>> oldLayers =
        old ? old->presentationChain() : QList<QPointer<ViewController>>();
    m_root = vc;
    if (vc) {
        vc->setParent(this);
        vc->setGeometry(rect());
    }
    const auto swap = [this, oldLayers] {
        for (const QPointer<ViewController> &layer : oldLayers) {
            if (layer)
                layer->hide();
        }
        if (m_root) {
            m_root->show();
            m_root->lower();
        }
    };
    if (isVisible())
        ViewController::transition(old ? old->topmostPresented() : nullptr,
                                   vc ? vc->topmostPresented() : nullptr, swap);
    else
        swap();
    for (const QPointer<ViewController> &layer : oldLayers) {
        if (layer)
            layer->deleteLater();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Screen::setSize(event->size().width(), event->size().height());
    if (m_root)
        m_root->setGeometry(rect());
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_root)
        ViewController::transition(nullptr, m_root->topmostPresented(), {});
}

} // namespace platform
