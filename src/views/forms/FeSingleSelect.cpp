#include "FeSingleSelect.h"

#include <platform/DownPicker.h>
#include <core/Json.h>

#include <platform/FloatingTextField.h>

#include <QVBoxLayout>

FeSingleSelect::FeSingleSelect(QWidget *parent)
    : FormElementView(0, parent)
{
    m_txtText = new platform::FloatingTextField(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setAnimated(false);
    m_column->addWidget(m_txtText);
    captionInField(m_txtText);
}

FeSingleSelect::~FeSingleSelect()
{
    // The picker goes with the field, after this part of the view: it must not report to it.
    if (m_sPicker)
        m_sPicker->disconnect(this);
}

void FeSingleSelect::setup(const QJsonObject &element)
{
    FormElementView::setup(element);
    m_value = json::text(element, QStringLiteral("default"));
    m_txtText->setText(m_value);
    m_values.clear();
    for (const QJsonValue &choice : json::array(element.value(QStringLiteral("values"))))
        m_values.append(json::toText(choice));
    preparePicker();
}

void FeSingleSelect::preparePicker()
{
    const QString caption = m_txtText->placeholderText();
    // The picker is the field's child: it goes with the field.
    m_sPicker = new DownPicker(m_txtText, m_values);
    m_sPicker->showArrowImage(false);
    // The field's placeholder is the element's caption, also while the wheel is open.
    m_sPicker->setPlaceholder(caption);
    m_sPicker->setPlaceholderWhileSelecting(caption);
    connect(m_sPicker, &DownPicker::valueChanged, this, [this] { s_Selected(); });
}

void FeSingleSelect::s_Selected()
{
    const int index = m_sPicker ? m_sPicker->selectedIndex() : -1;
    if (index >= 0 && index < m_values.size())
        m_value = m_values.at(index);
}

QString FeSingleSelect::getValue() const
{
    const QString text = m_txtText->text();
    if (text.isEmpty())
        return m_value;
    m_value = text;
    return text;
}

QLineEdit *FeSingleSelect::returnKeyLine() const
{
    return m_txtText;
}

bool FeSingleSelect::isReqValid() const
{
    if (!isRequired() || !m_value.isEmpty())
        return true;
    return refuseEmpty();
}
