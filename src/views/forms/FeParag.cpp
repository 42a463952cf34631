#include "FeParag.h"

#include <core/Json.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

FeParag::FeParag(QWidget *parent)
    : FormElementView(200, parent)
{
    m_txtText = new QPlainTextEdit(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setTabChangesFocus(true);
    m_txtText->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { border: 1px solid #CCCCCC; border-radius: 4px; background: white; }"));
    // Right to left as the rest of the form: every paragraph starts at the right edge (an empty
    // one too, with the caret there), and Latin words within Persian keep the Persian order.
    QTextOption option = m_txtText->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    m_txtText->document()->setDefaultTextOption(option);
    m_txtText->installEventFilter(this);
    m_column->addWidget(m_txtText, 1);
}

FeParag::~FeParag()
{
    // The text view outlives this part of the view while the widget goes.
    m_txtText->removeEventFilter(this);
}

void FeParag::setup(const QJsonObject &element)
{
    FormElementView::setup(element);
    m_txtText->setPlainText(json::text(element, QStringLiteral("default")));
    m_txtText->setReadOnly(!flag(QStringLiteral("active")));
}

QString FeParag::getValue() const
{
    return m_txtText->toPlainText();
}

bool FeParag::isReqValid() const
{
    if (!isRequired() || !getValue().isEmpty())
        return true;
    return refuseEmpty();
}

bool FeParag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txtText && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_txtText->clearFocus();
        return true;
    }
    return FormElementView::eventFilter(watched, event);
}

void FeParag::focusInput()
{
    m_txtText->setFocus(Qt::OtherFocusReason);
}
