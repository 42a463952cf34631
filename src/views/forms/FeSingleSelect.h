#pragma once

#include "FormElementView.h"

#include <QPointer>
#include <QStringList>

#include <platform/DownPicker.h>
namespace platform {
class FloatingTextField;
}

// One choice from a list ("list", "radio_button"): a field bound to the option picker over the
// element's "values". Its value is the chosen text; until the customer picks, the element's
// "default".
class FeSingleSelect final : public FormElementView
{
    Q_OBJECT
public:
    explicit FeSingleSelect(QWidget *parent = nullptr);
    ~FeSingleSelect() override;

    void setup(const QJsonObject &element) override;
    [[nodiscard]] QString getValue() const override;
    [[nodiscard]] bool isReqValid() const override;
    [[nodiscard]] QLineEdit *returnKeyLine() const override;

    [[nodiscard]] platform::FloatingTextField *txtText() const { return m_txtText; }
    [[nodiscard]] DownPicker *sPicker() const { return m_sPicker; }
    [[nodiscard]] QStringList values() const { return m_values; }

private:
    void preparePicker();
    void s_Selected();

    platform::FloatingTextField *m_txtText = nullptr;
    QPointer<DownPicker> m_sPicker;
    QStringList m_values;
    mutable QString m_value; // the stored value
};
