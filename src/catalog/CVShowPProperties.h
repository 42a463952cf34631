#pragma once

#include <platform/TableView.h>

#include <QJsonArray>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// The attributes panel of the product page: one row per attribute (its name, then its options
// joined by " - "), or a notice when there are none. Any tap on the list, the close button or
// Escape hides the panel.
class CVShowPProperties final : public QWidget, public platform::TableViewDataSource
{
    Q_OBJECT
public:
    static inline const QString NoPropertiesText = QStringLiteral("مشخصاتی وجود ندارد");

    explicit CVShowPProperties(QWidget *parent = nullptr);
    ~CVShowPProperties() override;

    void setup(const QJsonArray &properties);
    // The two texts of an attribute's row.
    [[nodiscard]] static QString nameText(const QJsonValue &attribute);
    [[nodiscard]] static QString optionsText(const QJsonValue &attribute);

    void didTapOnTableView();
    void click_hide();

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;

    [[nodiscard]] QJsonArray arr_properties() const { return m_arrProperties; }
    [[nodiscard]] platform::TableView *tableV() const { return m_tableV; }
    [[nodiscard]] QLabel *lbl_null() const { return m_lblNull; }
    [[nodiscard]] QPushButton *btnHide() const { return m_btnHide; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A tap on the list or on the close button: the holder hides the panel.
    void closeRequested();

private:
    QJsonArray m_arrProperties;
    platform::TableView *m_tableV;
    QLabel *m_lblNull;
    QPushButton *m_btnHide;
    QPoint m_pressAt;
    bool m_pressed = false;
};
