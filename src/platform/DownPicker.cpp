#include "DownPicker.h"

#include "BackKeys.h"
#include "FloatingTextField.h"
#include "Fonts.h"
#include "IconFont.h"
#include "LinearLayout.h"
#include "Log.h"
#include "Window.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ToolbarHeight = 44;
constexpr int WheelHeight = 216;
constexpr int RowHeight = 36;

QFont rowFont()
{
    return platform::Fonts::font(QStringLiteral("web yekan"), 20);
}

QFont toolbarFont()
{
    return platform::Fonts::font(QStringLiteral("BYekan+"), 17);
}

// The arrow at the end of the field, drawn with the icon font (the app ships no arrow picture).
QIcon arrowIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setFont(platform::IconFont::font(12));
    painter.drawText(pixmap.rect(), Qt::AlignCenter,
                     platform::IconFont::glyph(QStringLiteral("fa-caret-down")));
    painter.end();
    return QIcon(pixmap);
}

// The field's mark of a bound picker with options.
const char *const kChoiceProperty = "downPickerChoice";

bool keepsEditing(Qt::FocusReason reason)
{
    // The window losing or regaining activation, or a popup, does not end or begin editing.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

DownPicker::DownPicker(QLineEdit *textField, const QStringList &data, QObject *parent)
    : QObject(parent ? parent : textField)
    , m_textField(textField)
    , m_childOfField(!parent)
    , m_data(data)
{
    if (!m_textField)
        return;
    m_textField->setReadOnly(true);
    m_textField->setPlaceholderText(m_placeholder);
    m_textField->installEventFilter(this);
    m_arrow = m_textField->addAction(arrowIcon(), QLineEdit::TrailingPosition);
    m_arrow->setObjectName(QStringLiteral("downArrow"));
    connect(m_arrow, &QAction::triggered, this, [this] {
        if (m_textField)
            m_textField->setFocus(Qt::MouseFocusReason);
    });
    showArrowImage(true);
    setAllFonts(m_textField);
    m_textField->setProperty(kChoiceProperty, !m_data.isEmpty());
}

DownPicker::~DownPicker()
{
    // The field forgets this filter by itself; the control is often destroyed as the field's
    // child, when the field is no longer a line edit to talk to.
    delete m_inputView;
    // Dropped with its wheel open (an owner that makes a new picker on new options): the form
    // gives back the room it made for the wheel.
    if (platform::LinearLayout *openForm = m_open ? form() : nullptr)
        openForm->setBottomInset(0);
    if (!m_childOfField && m_textField)
        m_textField->setProperty(kChoiceProperty, QVariant());
}

platform::LinearLayout *DownPicker::form() const
{
    return qobject_cast<platform::LinearLayout *>(m_form.data());
}

void DownPicker::setData(const QStringList &data)
{
    m_data = data;
    if (m_textField)
        m_textField->setProperty(kChoiceProperty, !m_data.isEmpty());
}

bool DownPicker::isChoiceField(const QLineEdit *field)
{
    return field && field->property(kChoiceProperty).toBool();
}

int DownPicker::selectedIndex() const
{
    const QString text = m_textField ? m_textField->text() : QString();
    if (text.isEmpty())
        return -1;
    return int(m_data.indexOf(text));
}

void DownPicker::setSelectedIndex(int index)
{
    if (!m_textField)
        return;
    if (index < 0) {
        m_textField->clear();
        return;
    }
    if (index >= m_data.size()) {
        platform::Log::write(
            QStringLiteral("DownPicker: no option %1 of %2").arg(index).arg(m_data.size()));
        return;
    }
    rowChosen(index);
}

void DownPicker::showArrowImage(bool show)
{
    if (m_arrow)
        m_arrow->setVisible(show);
}

bool DownPicker::isArrowShown() const
{
    return m_arrow && m_arrow->isVisible();
}

void DownPicker::setPlaceholder(const QString &text)
{
    m_placeholder = text;
    if (m_textField && !m_open)
        m_textField->setPlaceholderText(text);
}

void DownPicker::setPlaceholderWhileSelecting(const QString &text)
{
    m_placeholderWhileSelecting = text;
}

void DownPicker::setToolbarDoneButtonText(const QString &text)
{
    m_doneText = text;
}

void DownPicker::setToolbarCancelButtonText(const QString &text)
{
    m_cancelText = text;
}

void DownPicker::setToolbarStyle(int style)
{
    m_toolbarStyle = style;
}

void DownPicker::setShouldDisplayCancelButton(bool show)
{
    m_shouldDisplayCancelButton = show;
}

void DownPicker::setAllFonts(QWidget *view)
{
    platform::Fonts::applyToTree(view, platform::Fonts::font(QStringLiteral("web yekan"), 15));
}

// ---- Editing ----

void DownPicker::beginEditing()
{
    if (m_open || !m_textField)
        return;
    if (m_data.isEmpty()) {
        // Nothing to choose from: the field does not begin editing.
        m_ending = true;
        m_textField->clearFocus();
        m_ending = false;
        return;
    }
    m_previousSelectedString = m_textField->text();
    buildInputView();
    m_open = true;

    const int row = int(m_data.indexOf(m_textField->text()));
    if (row >= 0 && !m_textField->text().isEmpty()) {
        selectRowSilently(row);
    } else {
        // A floating caption names the field and stays (the province field keeps «استان»).
        if (!qobject_cast<platform::FloatingTextField *>(m_textField.data()))
            m_textField->setPlaceholderText(m_placeholderWhileSelecting);
        rowChosen(0);
    }
    if (!m_open)
        return; // an owner ended editing from its handler
    m_inputView->show();
    m_inputView->raise();
    keepFieldAboveWheel();
    // Escape and the other back keys close the wheel as Cancel does.
    platform::BackKeys::overlayOpened(m_inputView, [this] { cancelClicked(Focus::Keep); });
    emit editingDidBegin();
}

void DownPicker::keepFieldAboveWheel()
{
    // The wheel rises over the lower part of the window: the form the field is in moves it
    // above the wheel, as far as the form scrolls.
    for (QWidget *w = m_textField->parentWidget(); w; w = w->parentWidget()) {
        auto *form = qobject_cast<platform::LinearLayout *>(w);
        if (!form)
            continue;
        // Room below the form's last view while the wheel is open, so that any field can
        // scroll above it.
        m_form = form;
        form->setBottomInset(m_inputView->height());
        const int wheelTop = m_inputView->mapTo(m_host, QPoint(0, 0)).y();
        const int fieldBottom = m_textField->mapTo(m_host, QPoint(0, m_textField->height())).y();
        if (fieldBottom > wheelTop)
            form->setContentOffset(form->contentOffset() + QPoint(0, fieldBottom - wheelTop));
        return;
    }
}

void DownPicker::buildInputView()
{
    delete m_inputView;
    m_host = platform::Window::columnOf(m_textField);
    m_host->installEventFilter(this);

    auto *panel = new QWidget(m_host);
    panel->setObjectName(QStringLiteral("downPickerInputView"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setLayoutDirection(Qt::LeftToRight);
    panel->setFocusPolicy(Qt::NoFocus);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new QWidget(panel);
    toolbar->setObjectName(QStringLiteral("downPickerToolbar"));
    toolbar->setAttribute(Qt::WA_StyledBackground);
    toolbar->setFixedHeight(ToolbarHeight);
    toolbar->setStyleSheet(m_toolbarStyle == 0
                               ? QStringLiteral("#downPickerToolbar { background: #f7f7f7;"
                                                " border-top: 1px solid #c8c7cc; }")
                               : QStringLiteral("#downPickerToolbar { background: #3a3a3c; }"));
    auto *bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(8, 0, 8, 0);
    const QString buttonStyle = QStringLiteral(
        "QPushButton { color: black; background: transparent; border: none; padding: 0 10px; }");
    if (m_shouldDisplayCancelButton) {
        m_cancelButton = new QPushButton(m_cancelText, toolbar);
        m_cancelButton->setObjectName(QStringLiteral("downPickerCancel"));
        m_cancelButton->setFocusPolicy(Qt::NoFocus);
        m_cancelButton->setFont(toolbarFont());
        m_cancelButton->setStyleSheet(buttonStyle);
        bar->addWidget(m_cancelButton);
        connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelClicked(); });
    }
    bar->addStretch(1);
    m_doneButton = new QPushButton(m_doneText, toolbar);
    m_doneButton->setObjectName(QStringLiteral("downPickerDone"));
    m_doneButton->setFocusPolicy(Qt::NoFocus);
    QFont doneFont = toolbarFont();
    doneFont.setBold(true);
    m_doneButton->setFont(doneFont);
    m_doneButton->setStyleSheet(buttonStyle);
    bar->addWidget(m_doneButton);
    connect(m_doneButton, &QPushButton::clicked, this, [this] { doneClicked(); });
    column->addWidget(toolbar);

    // The wheel: one row per option, centred, the chosen row marked.
    m_wheel = new QListWidget(panel);
    m_wheel->setObjectName(QStringLiteral("downPickerWheel"));
    m_wheel->setFocusPolicy(Qt::NoFocus);
    m_wheel->setFixedHeight(WheelHeight);
    m_wheel->setLayoutDirection(Qt::RightToLeft);
    m_wheel->setFont(rowFont());
    m_wheel->setStyleSheet(
        QStringLiteral("QListWidget { background: #d1d5db; border: none; }"
                       "QListWidget::item { height: 36px; color: black; }"
                       "QListWidget::item:selected { background: white; color: black;"
                       " border-top: 1px solid #9ca3af; border-bottom: 1px solid #9ca3af; }"));
    for (const QString &option : std::as_const(m_data)) {
        auto *item = new QListWidgetItem(option, m_wheel);
        item->setTextAlignment(Qt::AlignCenter);
        item->setSizeHint(QSize(0, RowHeight));
    }
    connect(m_wheel, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_settingRow && row >= 0)
            rowChosen(row);
    });
    column->addWidget(m_wheel);

    m_inputView = panel;
    placeInputView();
}

void DownPicker::placeInputView()
{
    if (!m_inputView || !m_host)
        return;
    const int height = ToolbarHeight + WheelHeight;
    m_inputView->setGeometry(0, m_host->height() - height, m_host->width(), height);
}

void DownPicker::rowChosen(int row)
{
    if (!m_textField || row < 0 || row >= m_data.size())
        return;
    m_textField->setText(m_data.at(row));
    selectRowSilently(row);
    emit valueChanged();
}

void DownPicker::selectRowSilently(int row)
{
    if (!m_wheel)
        return;
    m_settingRow = true;
    m_wheel->setCurrentRow(row);
    if (QListWidgetItem *item = m_wheel->item(row))
        m_wheel->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    m_settingRow = false;
}

void DownPicker::doneClicked()
{
    if (!m_open || !m_textField)
        return;
    finishEditing();
    if (!m_textField)
        return;
    if (!m_data.contains(m_textField->text()) || m_textField->text().isEmpty()) {
        m_textField->clear();
        m_textField->setPlaceholderText(m_placeholder);
    }
    emit valueChanged();
}

void DownPicker::cancelClicked(Focus focus)
{
    if (!m_open || !m_textField)
        return;
    finishEditing(focus);
    if (!m_textField)
        return;
    if (!m_previousSelectedString.isEmpty() && m_data.contains(m_previousSelectedString)) {
        m_textField->setText(m_previousSelectedString);
    } else {
        m_textField->setPlaceholderText(m_placeholder);
        m_textField->setText(m_previousSelectedString);
    }
}

void DownPicker::finishEditing(Focus focus)
{
    if (!m_open)
        return;
    m_open = false;
    if (m_inputView) {
        platform::BackKeys::overlayClosed(m_inputView);
        m_inputView->hide();
        m_inputView->deleteLater();
    }
    if (m_host)
        m_host->removeEventFilter(this);
    if (platform::LinearLayout *openForm = form())
        openForm->setBottomInset(0);
    // The placeholder while selecting lasts while the wheel is open.
    if (m_textField)
        m_textField->setPlaceholderText(m_placeholder);
    if (m_textField && m_textField->hasFocus() && focus == Focus::Leave) {
        m_ending = true;
        m_textField->clearFocus();
        m_ending = false;
    }
    emit editingDidEnd();
}

bool DownPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        placeInputView();
        return false;
    }
    // A field on its way out (a field that had the focus is sent its focus-out while it is
    // destroyed) is no longer a line edit, and is left alone.
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || field != m_textField)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_ending && !keepsEditing(static_cast<QFocusEvent *>(event)->reason()))
            beginEditing();
        break;
    case QEvent::FocusOut:
        if (!m_ending && !keepsEditing(static_cast<QFocusEvent *>(event)->reason()))
            finishEditing();
        break;
    case QEvent::MouseButtonPress:
        // A tap on a focused field whose wheel is closed opens it again.
        if (m_textField->hasFocus())
            beginEditing();
        break;
    case QEvent::KeyPress: {
        if (!m_open)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Up: {
            // The wheel turns one row; at either end it stays where it is.
            const int current = m_wheel ? m_wheel->currentRow() : selectedIndex();
            const int next = current + (key->key() == Qt::Key_Down ? 1 : -1);
            if (next >= 0 && next < m_data.size())
                rowChosen(next);
            return true;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The key goes on from the field as from a typed one: to a form's next field. The
            // owner may drop this picker on its new value, the field stays.
            const QPointer<QLineEdit> typedInto = m_textField;
            doneClicked();
            if (typedInto)
                emit typedInto->returnPressed();
            return true;
        }
        case Qt::Key_Escape:
            cancelClicked(Focus::Keep);
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return false;
}
