#pragma once

#include "FormElementView.h"

namespace platform {
class FloatingTextField;
}

// A single-line text element ("text"). Its "validate" picks the keyboard and the format check
// of a filled value: "email", "phone" (11 ASCII digits), "number" (ASCII digits), "password"
// (hidden text), "general". A required element left empty is refused, unless the registration
// form shows it neither in registration nor in profile edit (both display flags "0").
class FeText final : public FormElementView
{
    Q_OBJECT
public:
    explicit FeText(QWidget *parent = nullptr);

    void setup(const QJsonObject &element) override;
    [[nodiscard]] QString getValue() const override;
    [[nodiscard]] bool isReqValid() const override;
    void focusInput() override;
    [[nodiscard]] QLineEdit *returnKeyLine() const override;

    [[nodiscard]] platform::FloatingTextField *txtText() const { return m_txtText; }

private:
    void setValidateType();

    platform::FloatingTextField *m_txtText = nullptr;
};
