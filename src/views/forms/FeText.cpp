/*
 * A single-line form element over a FloatingTextField whose floating placeholder carries the
 * caption. setup fills it from "default", enables it from "active" and maps "validate" to the
 * field's input kind. isReqValid uses the same "validate" to check a filled value, while an empty
 * value is judged by "required" and the two display flags. Refusals go through refuse or
 * refuseEmpty, which show a toast and answer false.
 */
#include "FeText.h"

#include <core/AppSetting.h>
#include <core/Json.h>

#include <platform/FloatingTextField.h>

#include <QVBoxLayout>

using platform::FloatingTextField;

namespace {

// Holds for the empty string too, since all_of over an empty range is true; only '0' to '9' pass,
// so digits of other scripts fail.
bool asciiDigitsOnly(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

} // namespace

FeText::FeText(QWidget *parent)
    : FormElementView(0, parent)
{
    m_txtText = new FloatingTextField(this);
    m_txtText->setObjectName(QStringLiteral("txtText"));
    m_txtText->setHasDoneBar(true);
    m_txtText->setAnimated(false);
    m_column->addWidget(m_txtText);
    // Must run before setup: setup only writes the caption into the placeholder once the field has
    // been registered here.
    captionInField(m_txtText);
}

void FeText::setup(const QJsonObject &element)
{
    FormElementView::setup(element);
    // A null default is the empty text.
    m_txtText->setText(json::text(element, QStringLiteral("default")));
    // The field is disabled unless "active" is exactly "1".
    m_txtText->setEnabled(flag(QStringLiteral("active")));
    setValidateType();
}

void FeText::setValidateType()
{
    const QString validate = json::text(getFE(), QStringLiteral("validate"));
    // An unknown or absent "validate" leaves the field's input kind as it was.
    if (validate == QLatin1String("email"))
        m_txtText->setInputKind(FloatingTextField::InputKind::Email);
    else if (validate == QLatin1String("phone"))
        m_txtText->setInputKind(FloatingTextField::InputKind::Phone);
    else if (validate == QLatin1String("number"))
        m_txtText->setInputKind(FloatingTextField::InputKind::Number);
    else if (validate == QLatin1String("password"))
        m_txtText->setInputKind(FloatingTextField::InputKind::Secure);
    else if (validate == QLatin1String("general"))
        m_txtText->setInputKind(FloatingTextField::InputKind::Text);
}

QString FeText::getValue() const
{
    return m_txtText->text();
}

bool FeText::isReqValid() const
{
    const QString text = m_txtText->text();
    const QString name = title();
    // Emptiness is checked first, so the format checks below only ever see filled text.
    if (text.isEmpty()) {
        if (!isRequired())
            return true;
        // Shown in neither form: the customer could not have filled it.
        if (json::text(getFE(), QStringLiteral("display_register")) == QLatin1String("0") &&
            json::text(getFE(), QStringLiteral("display_edit")) == QLatin1String("0"))
            return true;
        return refuseEmpty();
    }
    const QString validate = json::text(getFE(), QStringLiteral("validate"));
    if (validate == QLatin1String("email")) {
        return AppSetting::IsValidEmail(text) ||
               refuse(QStringLiteral("فرمت ایمیل برای %1 صحیح نیست").arg(name));
    }
    if (validate == QLatin1String("phone")) {
        // The length is counted in UTF-16 units. A 10-character number is refused here before its
        // digits are looked at, while 11 characters that include a non-ASCII digit pass this check
        // and fail the next one.
        if (text.size() != 11)
            return refuse(QStringLiteral("فرمت تلفن برای %1 باید ۱۱ رقم باشد").arg(name));
        return asciiDigitsOnly(text) ||
               refuse(QStringLiteral("فرمت تلفن برای %1 صحیح نیست ٬ اعداد را انگلیسی وارد کنید")
                          .arg(name));
    }
    if (validate == QLatin1String("number")) {
        return asciiDigitsOnly(text) ||
               refuse(QStringLiteral("فرمت عددی برای %1 صحیح نیست اعداد را انگلیسی وارد کنید")
                          .arg(name));
    }
    // Any other "validate" value, "password" and "general" included, accepts any filled text.
    return true;
}

void FeText::focusInput()
{
    m_txtText->setFocus(Qt::OtherFocusReason);
}

QLineEdit *FeText::returnKeyLine() const
{
    return m_txtText;
}
