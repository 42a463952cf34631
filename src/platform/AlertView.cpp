#include "AlertView.h"

#include "BackKeys.h"
#include "FlatLook.h"
#include "Snackbar.h"
#include "Window.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

QPointer<AlertView> g_current;

// Alerts shown while another was up, in the order they were shown.
QList<QPointer<AlertView>> &waiting()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

// Shows the first waiting alert that still exists.
void showNextWaiting()
{
    while (!g_current && !waiting().isEmpty()) {
        const QPointer<AlertView> next = waiting().takeFirst();
        if (next)
            next->show();
    }
}

constexpr int CardMargin = 24;
constexpr int CardMaxWidth = 300;

} // namespace

AlertView::AlertView(QWidget *host)
    : QWidget(nullptr)
    , m_host(host)
    , m_card(new QWidget(this))
    , m_cardLayout(new QVBoxLayout(m_card))
    , m_titleLabel(new QLabel(m_card))
    , m_messageLabel(new QLabel(m_card))
    , m_buttonLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("alertView"));
    // Taps on the dimmed window behind the card go nowhere.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    QWidget::hide();
    // The focus stays inside the alert while it is up.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (g_current != this || m_closing || !m_host || !now || now == this || isAncestorOf(now))
            return;
        if (now == m_host || m_host->isAncestorOf(now))
            focusTarget()->setFocus(Qt::OtherFocusReason);
    });

    m_card->setObjectName(QStringLiteral("alertCard"));
    FlatLook card;
    card.background = Qt::white;
    card.radius = 10;
    card.applyTo(m_card);
    m_cardLayout->setContentsMargins(16, 16, 16, 16);
    m_cardLayout->setSpacing(10);
    for (QLabel *label : {m_titleLabel, m_messageLabel}) {
        // Titles and messages may come from the shop: shown as they stand, never as HTML.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->hide();
        m_cardLayout->addWidget(label);
    }
    QFont titleFont = m_titleLabel->font();
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_buttonLayout->setSpacing(6);
    m_cardLayout->addLayout(m_buttonLayout);
}

AlertView::~AlertView()
{
    if (m_host)
        m_host->removeEventFilter(this);
    waiting().removeAll(this);
    if (g_current == this) {
        // Gone with its window: the next alert comes once this one is wholly gone.
        g_current = nullptr;
        QMetaObject::invokeMethod(
            qApp, [] { showNextWaiting(); }, Qt::QueuedConnection);
    }
}

void AlertView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
    m_titleLabel->setVisible(!title.isEmpty());
}

void AlertView::setMessage(const QString &message)
{
    m_message = message;
    m_messageLabel->setText(message);
    m_messageLabel->setVisible(!message.isEmpty());
}

void AlertView::addButton(const QString &title, std::function<void()> action, ButtonStyle style)
{
    auto *button = new QPushButton(title, m_card);
    const int index = int(m_buttons.size());
    m_buttons.append({title, std::move(action), button, style});
    m_buttonLayout->addWidget(button);
    styleButton(button);
    connect(button, &QPushButton::clicked, this, [this, index] { tapButton(index); });
}

void AlertView::setPreferredButton(int index)
{
    m_preferred = index;
}

int AlertView::preferredButton() const
{
    if (m_preferred >= 0 && m_preferred < m_buttons.size())
        return m_preferred;
    int found = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).style == ButtonStyle::Cancel)
            continue;
        if (found >= 0)
            return -1; // more than one: none is preferred unless named
        found = i;
    }
    return found;
}

int AlertView::cancelButton() const
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons.at(i).style == ButtonStyle::Cancel)
            return i;
    }
    return m_buttons.size() == 1 ? 0 : -1;
}

void AlertView::setButtonStyle(const QColor &titleColor, const QColor &backgroundColor,
                               const QFont &font)
{
    m_buttonTitleColor = titleColor;
    m_buttonBackground = backgroundColor;
    m_buttonFont = font;
    for (const Button &button : std::as_const(m_buttons))
        styleButton(button.widget);
}

void AlertView::setTextFont(const QFont &font)
{
    m_textFont = font;
    QFont title = font;
    title.setBold(true);
    m_titleLabel->setFont(title);
    m_messageLabel->setFont(font);
    if (m_textField)
        m_textField->setFont(font);
    for (const Button &button : std::as_const(m_buttons))
        styleButton(button.widget);
}

void AlertView::styleButton(QPushButton *button) const
{
    if (m_textFont && !m_buttonFont)
        button->setFont(*m_textFont);
    if (m_buttonFont) {
        button->setFont(*m_buttonFont);
        buttonLook(m_buttonTitleColor, m_buttonBackground).applyTo(button);
    }
    // Room for 40 points of title, within whatever frame the button's style draws around it.
    QStyleOptionButton option;
    option.initFrom(button);
    button->setMinimumHeight(
        button->style()
            ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 40), button)
            .height());
}

FlatLook AlertView::buttonLook(const QColor &titleColor, const QColor &backgroundColor)
{
    FlatLook look;
    look.background = backgroundColor;
    look.title = titleColor;
    look.radius = 6;
    look.padding = QMargins(12, 0, 12, 0);
    return look;
}

void AlertView::setTextField(const QString &placeholder)
{
    if (!m_textField) {
        m_textField = new QLineEdit(m_card);
        if (m_textFont)
            m_textField->setFont(*m_textFont);
        // Above the buttons, under the texts.
        m_cardLayout->insertWidget(m_cardLayout->indexOf(m_messageLabel) + 1, m_textField);
    }
    m_textField->setPlaceholderText(placeholder);
}

QString AlertView::textFieldText() const
{
    return m_textField ? m_textField->text() : QString();
}

void AlertView::setTextFieldText(const QString &text)
{
    if (!m_textField)
        setTextField({});
    m_textField->setText(text);
}

void AlertView::setTextFieldReadOnly(bool readOnly)
{
    if (!m_textField)
        setTextField({});
    m_textField->setReadOnly(readOnly);
}

QStringList AlertView::buttonTitles() const
{
    QStringList titles;
    for (const Button &button : m_buttons)
        titles.append(button.title);
    return titles;
}

void AlertView::showCustom(const QPixmap &picture, const QColor &color, const QString &title,
                           const QString &subtitle, const QString &closeTitle)
{
    // A coloured band with the picture in a circle heads the card.
    auto *band = new QWidget(m_card);
    band->setObjectName(QStringLiteral("alertBand"));
    FlatLook bandLook;
    bandLook.background = color;
    bandLook.radius = 10;
    bandLook.applyTo(band);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(8, 12, 8, 12);
    auto *pictureLabel = new QLabel(band);
    pictureLabel->setObjectName(QStringLiteral("alertPicture"));
    pictureLabel->setAlignment(Qt::AlignCenter);
    if (!picture.isNull()) {
        constexpr int side = 72;
        QPixmap round(side, side);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addEllipse(0, 0, side, side);
        painter.setClipPath(clip);
        painter.drawPixmap(
            0, 0,
            picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        painter.end();
        pictureLabel->setPixmap(round);
    }
    bandLayout->addWidget(pictureLabel);
    m_cardLayout->insertWidget(0, band);

    setTitle(title);
    setMessage(subtitle);
    if (!closeTitle.isEmpty())
        addButton(closeTitle, {});
    show();
}

void AlertView::show()
{
    if (m_shown || g_current == this || waiting().contains(this))
        return;
    if (g_current) {
        waiting().append(this);
        return;
    }
    display();
}

bool AlertView::isWaiting() const
{
    return waiting().contains(this);
}

void AlertView::display()
{
    m_shown = true;
    AlertRecorder::record({m_title, m_message, buttonTitles()});
    // Over the app's column when the host is a Window.
    m_host = Window::columnOf(m_host ? m_host.data() : Snackbar::hostWindow());
    g_current = this;
    if (!m_host)
        return; // nowhere to draw: the alert still answers tapButton
    setParent(m_host);
    m_host->installEventFilter(this);
    // The button Enter taps stands out.
    if (const int preferred = preferredButton(); preferred >= 0) {
        QPushButton *button = m_buttons.at(preferred).widget;
        QFont font = button->font();
        font.setBold(true);
        button->setFont(font);
    }
    fitToHost();
    QWidget::show();
    raise();
    takeFocus();
    // Escape and the other back keys tap the cancel button.
    BackKeys::overlayOpened(this, [this] { tapButton(cancelButton()); });
}

QWidget *AlertView::focusTarget() const
{
    if (m_textField)
        return m_textField;
    // Without a preferred button the alert itself holds the focus, so that Enter taps nothing
    // until the customer moves to a button.
    const int preferred = preferredButton();
    if (preferred >= 0)
        return m_buttons.at(preferred).widget;
    return const_cast<AlertView *>(this);
}

void AlertView::takeFocus()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused))
        m_previousFocus = focused;
    QWidget *target = focusTarget();
    target->setFocus(Qt::OtherFocusReason);
    if (target == m_textField && m_textField->isReadOnly())
        m_textField->selectAll();
}

void AlertView::keyPressEvent(QKeyEvent *event)
{
    int index = -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        index = preferredButton();
        if (index < 0) {
            for (int i = 0; i < m_buttons.size(); ++i) {
                if (m_buttons.at(i).widget->hasFocus())
                    index = i;
            }
        }
        break;
    case Qt::Key_Escape:
        index = cancelButton();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Enter and Escape never reach the screen behind, even when they tap nothing.
    event->accept();
    if (index >= 0)
        tapButton(index);
}

void AlertView::tapButton(int index)
{
    if (m_closing || index < 0 || index >= m_buttons.size())
        return;
    // The action runs while the alert is still current (it may add to it or read its text
    // field); then the alert goes, unless the action took it away already.
    const std::function<void()> action = m_buttons.at(index).action;
    QPointer<AlertView> self(this);
    m_closing = true;
    if (action)
        action();
    if (!self)
        return;
    m_closing = false;
    close();
}

AlertView *AlertView::current()
{
    return g_current;
}

void AlertView::close()
{
    if (m_closing)
        return;
    m_closing = true;
    waiting().removeAll(this);
    const bool wasCurrent = g_current == this;
    if (wasCurrent)
        g_current = nullptr;
    BackKeys::overlayClosed(this);
    QWidget::hide();
    if (wasCurrent && m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    deleteLater();
    if (wasCurrent)
        showNextWaiting();
}

void AlertView::fitToHost()
{
    if (!m_host)
        return;
    setGeometry(m_host->rect());
    const int cardWidth = std::min(CardMaxWidth, std::max(0, width() - 2 * CardMargin));
    m_card->setFixedWidth(cardWidth);
    // Wrapped texts grow downwards: the height follows from the width.
    const int wanted = m_card->hasHeightForWidth() ? m_card->heightForWidth(cardWidth)
                                                   : m_card->sizeHint().height();
    const int cardHeight = std::max(0, std::min(wanted, height() - 2 * CardMargin));
    m_card->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth,
                        cardHeight);
}

bool AlertView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        fitToHost();
    return QWidget::eventFilter(watched, event);
}

void AlertView::paintEvent(QPaintEvent * /*event*/)
{
    // The window behind is dimmed; taps there do nothing.
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, 110));
}

} // namespace platform
