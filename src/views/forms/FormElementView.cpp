/*
 * The base widget of every form element: a right-to-left column that holds a caption row (the
 * title label plus a hidden required mark) above the input the subclass adds. Its width follows
 * the screen through whenSized. Its height is either the fixed value given to the constructor or
 * the column's size hint, refreshed on layout requests. setup stores the element, which flag,
 * title and isRequired then read. collectAnswers walks the views in order and stops at the first
 * shown view that refuses its value.
 */
#include "FormElementView.h"

#include <views/ViewStyle.h>

#include <core/Json.h>
#include <core/Toasts.h>

#include <platform/Window.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FormElementView::FormElementView(int height, QWidget *parent)
    : QWidget(parent)
    , m_height(height)
{
    // In a right-to-left layout the stretch added last pushes the title and mark against the right
    // edge.
    setLayoutDirection(Qt::RightToLeft);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 6, 16, 4);
    m_column->setSpacing(2);
    m_captionRow = new QWidget(this);
    auto *captionLayout = new QHBoxLayout(m_captionRow);
    captionLayout->setContentsMargins(0, 0, 0, 0);
    captionLayout->setSpacing(4);
    m_lblTitle = new QLabel(m_captionRow);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setTextFormat(Qt::PlainText); // the shop's caption
    ViewStyle::setTextColor(m_lblTitle, QColor(0x55, 0x55, 0x55));
    m_lblReq = new QLabel(QStringLiteral("*"), m_captionRow);
    m_lblReq->setObjectName(QStringLiteral("lblReq"));
    ViewStyle::setTextColor(m_lblReq, QColor(0xD3, 0x2F, 0x2F));
    // setup shows the mark only when the element is required.
    m_lblReq->hide();
    captionLayout->addWidget(m_lblTitle);
    captionLayout->addWidget(m_lblReq);
    captionLayout->addStretch(1);
    m_column->addWidget(m_captionRow);
    platform::Screen::whenSized(this, [this] {
        setFixedWidth(platform::Screen::width());
        fitHeight();
    });
}

void FormElementView::fitHeight()
{
    // m_height 0 means the column's size hint: caption row plus input plus margins; FeParag
    // instead passes a fixed 200.
    setFixedHeight(m_height > 0 ? m_height : m_column->sizeHint().height());
}

// Only content-sized views react to layout requests; fixed-height views keep their height.
bool FormElementView::event(QEvent *event)
{
    // A font set on the form changes what the caption and the input need.
    if (event->type() == QEvent::LayoutRequest && m_height == 0)
        fitHeight();
    return QWidget::event(event);
}

void FormElementView::setup(const QJsonObject &element)
{
    m_element = element;
    m_lblTitle->setText(title());
    m_lblReq->setVisible(isRequired());
    // m_fieldCaption is set only through captionInField, which subclasses call in their
    // constructors before setup runs. Example: title "Email", required, gives the placeholder
    // "Email *".
    if (m_fieldCaption)
        m_fieldCaption->setPlaceholderText(isRequired() ? title() + QStringLiteral(" *")
                                                        : title());
}

void FormElementView::captionInField(QLineEdit *field)
{
    m_fieldCaption = field;
    // The caption row is hidden because the field's placeholder now carries the caption.
    m_captionRow->hide();
}

bool FormElementView::flag(const QString &key) const
{
    // Only the exact text "1" counts as set; any other text counts as false.
    return json::text(m_element, key) == QLatin1String("1");
}

QString FormElementView::title() const
{
    return json::text(m_element, QStringLiteral("title"));
}

bool FormElementView::refuse(const QString &message)
{
    Toasts::show(message);
    return false;
}

bool FormElementView::refuseEmpty() const
{
    return refuse(QStringLiteral("%1 را وارد کنید").arg(title()));
}

std::optional<QJsonArray> FormElementView::collectAnswers(const QList<FormElementView *> &views,
                                                          const QList<bool> &shown)
{
    QJsonArray answers;
    for (qsizetype i = 0; i < views.size(); ++i) {
        FormElementView *view = views.at(i);
        // shown.value(i, true) treats a missing entry as shown, so a shorter shown list still
        // checks the remaining views. Views marked hidden skip the check but are still answered.
        if (shown.value(i, true) && !view->isReqValid()) {
            // The refused view gets focus, and the answers gathered so far are dropped.
            view->focusInput();
            return std::nullopt;
        }
        answers.append(
            QJsonObject{{QStringLiteral("key"), json::text(view->getFE(), QStringLiteral("name"))},
                        {QStringLiteral("val"), view->getValue()}});
    }
    return answers;
}

QWidget *FormElementView::separator(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("formSeparator"));
    ViewStyle::setBackground(line, QColor(179, 179, 179));
    // The line is kept one point high and as wide as the screen each time the callback runs.
    platform::Screen::whenSized(line,
                                [line] { line->setFixedSize(platform::Screen::width(), 1); });
    return line;
}
