#pragma once

#include "FormElementView.h"

class QPlainTextEdit;

// A multi-line text element ("paragraph"), editable only when "active" is "1". Escape ends
// the editing, as the Done bar above a phone keyboard does.
class FeParag final : public FormElementView
{
    Q_OBJECT
public:
    explicit FeParag(QWidget *parent = nullptr);
    ~FeParag() override;

    void setup(const QJsonObject &element) override;
    [[nodiscard]] QString getValue() const override;
    [[nodiscard]] bool isReqValid() const override;
    void focusInput() override;

    [[nodiscard]] QPlainTextEdit *txtText() const { return m_txtText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_txtText = nullptr;
};
