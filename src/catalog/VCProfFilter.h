#pragma once

#include <platform/ViewController.h>

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class DSFilterItems;
class DSFilterProperty;
class LoadStateView;
class QCheckBox;
class QPushButton;
namespace platform {
class TableView;
} // namespace platform

// The product filter: the features the shop offers for the list's category, each with its
// options, any number of which the customer chooses, and the "in stock only" switch. Applying
// hands the product list its filter text and goes back; the list starts over with it.
//
// The filter text is "in=" and the JSON {"filter": [...], "exist": "true" | "false"}, escaped
// as a form value: "filter" holds, in the shop's order, a copy of each feature with at least
// one chosen option, its "options" replaced by the chosen ones in the order chosen. Every other
// key of a feature or an option goes back as the shop sent it.
//
// A category without features says NoFeaturesText; a failed fetch says why and offers to ask
// again. The switch and applying work either way.
class VCProfFilter final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QString strSlug READ strSlug WRITE setStrSlug)
public:
    static inline const QString FilterTitle = QStringLiteral("فیلتر کردن");
    static inline const QString ExistText = QStringLiteral("فقط کالاهای موجود");
    static inline const QString ApplyText = QStringLiteral("اعمال فیلتر");
    static inline const QString ResetText = QStringLiteral("حذف انتخاب‌ها");
    static inline const QString NoFeaturesText =
        QStringLiteral("برای این دسته ویژگی‌ای برای "
                       "فیلتر تعریف نشده است");

    explicit VCProfFilter(QWidget *parent = nullptr);
    ~VCProfFilter() override;

    void setStrSlug(const QString &slug) { m_strSlug = slug; }
    [[nodiscard]] QString strSlug() const { return m_strSlug; }

    // The filter text of the current choices.
    [[nodiscard]] QString BuildFilter() const;

    // ---- Actions ----
    // Applies the filter: goes back and hands the text on (filterApplied).
    void clickFilter();
    // Clears every choice and the switch.
    void clickReset();
    // Shows the options of the feature in that row.
    void selectFeature(int row);

    // ---- What the screen shows and keeps ----
    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    // The chosen options of each feature, in the order chosen.
    [[nodiscard]] QList<QJsonArray> arrSelected() const;
    [[nodiscard]] int currentFeature() const;
    [[nodiscard]] platform::TableView *tblProperty() const { return m_tblProperty; }
    [[nodiscard]] platform::TableView *tblItems() const { return m_tblItems; }
    [[nodiscard]] QCheckBox *swExist() const { return m_swExist; }
    [[nodiscard]] QPushButton *btnFilter() const { return m_btnFilter; }

signals:
    // The filter text the list that opened the screen shows its products by.
    void filterApplied(const QString &filter);

protected:
    void viewDidLoad() override;

private:
    void buildViews();
    void setAppreance();
    void fetch();
    void showFeatures(const QJsonArray &features);

    QString m_strSlug;
    QJsonArray m_arr;
    QList<std::shared_ptr<QJsonArray>> m_arrSelected;
    std::unique_ptr<DSFilterProperty> m_dsp;
    std::unique_ptr<DSFilterItems> m_dsi;

    platform::TableView *m_tblProperty = nullptr;
    platform::TableView *m_tblItems = nullptr;
    QCheckBox *m_swExist = nullptr;
    QPushButton *m_btnFilter = nullptr;
    QPushButton *m_btnReset = nullptr;
    LoadStateView *m_state = nullptr;
};
