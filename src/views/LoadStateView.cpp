/*
 * Switches one widget among four states through show(), which sets the spinner, text and retry
 * button's visibility, whether taps pass through and whether the background is filled. When the
 * view was made over content, place() puts it on the content's geometry (or on a band at its
 * bottom edge), and arrange() picks a row or a column; the event filter repeats both whenever the
 * content moves, resizes or shows. Made for a layout, it has no content: sizeHint gives the layout
 * its height per state, and resizeEvent re-arranges. A retry closure stored by a failure runs when
 * the button is pressed.
 */
#include "LoadStateView.h"

#include "ViewStyle.h"

#include <core/AppSetting.h>
#include <core/ShopRequest.h>

#include <platform/Spinner.h>

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The band at the bottom edge while more of a list loads or failed to.
constexpr int BandHeight = 56;
// Below this height the reason and the button stand side by side.
constexpr int ColumnMinHeight = 120;

} // namespace

// Being a child of the content's parent puts the view in the same coordinates as
// content->geometry(), which place copies; content must not be null, since its parent is read
// here.
LoadStateView::LoadStateView(QWidget *content, const QString &emptyText)
    : LoadStateView(content->parentWidget(), content, emptyText)
{
}

LoadStateView *LoadStateView::inLayout(QWidget *parent, const QString &emptyText)
{
    // Without content no event filter is installed and place does nothing, so only the parent's
    // layout sizes and places this view.
    return new LoadStateView(parent, nullptr, emptyText);
}

LoadStateView *LoadStateView::forSection(QWidget *parent, const char *name,
                                         const QString &emptyText)
{
    constexpr int SectionStateHeight = 64;
    LoadStateView *state = inLayout(parent, emptyText);
    state->setObjectName(QString::fromLatin1(name));
    // 64 is below ColumnMinHeight (120), so arrange, reading the view's own height, always lays a
    // section's reason and button side by side.
    state->setFixedHeight(SectionStateHeight);
    return state;
}

LoadStateView::LoadStateView(QWidget *parent, QWidget *content, const QString &emptyText)
    : QWidget(parent)
    , m_content(content)
    , m_emptyText(emptyText)
    , m_spinner(new platform::Spinner(this))
    , m_text(new QLabel(this))
    , m_retryButton(new QPushButton(RetryTitle, this))
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("loadState"));
    setLayoutDirection(Qt::RightToLeft);
    // Opaque in the parent's background colour: it stands in place of what did not arrive.
    setAutoFillBackground(true);
    m_spinner->setObjectName(QStringLiteral("loading"));
    m_text->setObjectName(QStringLiteral("loadStateText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    m_retryButton->setObjectName(QStringLiteral("btnRetry"));
    m_retryButton->setCursor(Qt::PointingHandCursor);
    m_retryButton->setFocusPolicy(Qt::TabFocus);
    m_retryButton->setMinimumHeight(36);

    const AppSetting apps;
    m_spinner->setCircleSize(platform::Spinner::DefaultCircleSize);
    apps.setAllFonts(m_text, 14);
    apps.setAllFonts(m_retryButton, 13);
    setColors(apps.getColor(ColorKey::GeneralActionBarBg),
              apps.getColor(ColorKey::GeneralActionBarText));

    m_layout->setContentsMargins(16, 8, 16, 8);
    m_layout->setSpacing(12);
    m_layout->addStretch(1);
    m_layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_layout->addWidget(m_text, 0);
    m_layout->addWidget(m_retryButton, 0, Qt::AlignCenter);
    m_layout->addStretch(1);

    connect(m_retryButton, &QPushButton::clicked, this, [this] {
        // The retry asks again, which shows the loading state; a retry that is gone leaves
        // the view hidden.
        std::function<void()> retry = m_retry;
        show(State::Content, false);
        if (retry)
            retry();
    });

    if (m_content)
        m_content->installEventFilter(this);
    // Starts hidden in the Content state; nothing shows until a load call.
    QWidget::hide();
}

void LoadStateView::setEmptyText(const QString &text)
{
    m_emptyText = text;
    // Outside the Empty state only the stored text changes; show() puts it in the label when the
    // empty state comes.
    if (m_state == State::Empty)
        m_text->setText(text);
}

void LoadStateView::setColors(const QColor &accent, const QColor &accentText)
{
    m_spinner->setColor(accent);
    ViewStyle::setFlatButton(m_retryButton, accent, accentText, 6, 18);
}

void LoadStateView::loading()
{
    show(State::Loading, false);
}

void LoadStateView::loadingMore()
{
    show(State::Loading, true);
}

void LoadStateView::loaded(bool empty)
{
    show(empty ? State::Empty : State::Content, false);
}

void LoadStateView::failed(const ShopFailure &failure, std::function<void()> retry)
{
    failed(failure.message(), std::move(retry));
}

void LoadStateView::failed(const QString &reason, std::function<void()> retry)
{
    // Kept until the next failure; an empty function hides the retry button, since show() checks
    // it.
    m_retry = std::move(retry);
    m_text->setText(reason);
    show(State::Failed, false);
}

void LoadStateView::failedMore(const ShopFailure &failure, std::function<void()> retry)
{
    m_retry = std::move(retry);
    m_text->setText(failure.message());
    show(State::Failed, true);
}

void LoadStateView::show(State state, bool band)
{
    m_state = state;
    m_band = band;
    if (state == State::Empty)
        m_text->setText(m_emptyText);
    if (state == State::Loading)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    m_spinner->setVisible(state == State::Loading);
    m_text->setVisible(state == State::Empty || state == State::Failed);
    m_retryButton->setVisible(state == State::Failed && bool(m_retry));
    // While loading, taps reach the content (a list can still be scrolled); a spinner over
    // nothing needs no background of its own.
    setAttribute(Qt::WA_TransparentForMouseEvents, state == State::Loading);
    // Only the full-screen spinner is see-through; the loading band stays opaque so list rows do
    // not show under it.
    setAutoFillBackground(state != State::Loading || band);
    // Empty with no empty text shows nothing, just like Content.
    const bool visible =
        state != State::Content && !(state == State::Empty && m_emptyText.isEmpty());
    setVisible(visible);
    // setVisible comes first because place() does nothing while the view is hidden; raise keeps it
    // above the content, its sibling.
    if (visible) {
        arrange();
        place();
        raise();
    }
    // Tells a parent layout that sizeHint changed with the state.
    updateGeometry();
}

void LoadStateView::place()
{
    if (!m_content || isHidden())
        return;
    QRect area = m_content->geometry();
    if (m_band)
        area.setTop(std::max(area.top(), area.bottom() + 1 - BandHeight));
    setGeometry(area);
}

void LoadStateView::arrange()
{
    // For example, a band, or content 100 high (below 120), lays the reason and the button out as
    // a row; content 400 high gets a column.
    const bool row = m_band || (m_content ? m_content->height() : height()) < ColumnMinHeight;
    // Left to right mirrors in a right-to-left view: the reason first, at the right.
    m_layout->setDirection(row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_text->setAlignment(row ? Qt::AlignVCenter | Qt::AlignLeading : Qt::AlignCenter);
    m_layout->setContentsMargins(16, row ? 4 : 8, 16, row ? 4 : 8);
}

QSize LoadStateView::sizeHint() const
{
    // Zero while the content shows, so a layout gives the view no room; a loading view asks for
    // 56, an empty or failed one 120.
    if (m_state == State::Content)
        return {0, 0};
    return {QWidget::sizeHint().width(), m_state == State::Loading ? BandHeight : ColumnMinHeight};
}

bool LoadStateView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show)) {
        arrange();
        place();
        // Raised only when shown, so a hidden view never moves above its siblings; the event is
        // always passed on, never swallowed.
        if (!isHidden())
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void LoadStateView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // With content, the content's height decides the layout in the event filter; without it, the
    // view's own new height does.
    if (!m_content)
        arrange();
}
