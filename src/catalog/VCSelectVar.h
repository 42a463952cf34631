#pragma once

#include <core/ObjProduct.h>

#include <platform/ViewController.h>

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <optional>

class CVVarPrd;
class QPushButton;
namespace platform {
class LinearLayout;
} // namespace platform

// The variation chooser of a variable product: one option picker per attribute that tells the
// variations apart. Once every attribute has an option, the first variation that matches all
// of them is looked up and its price shown on the add button, which puts that variation into
// the basket and opens the basket.
class VCSelectVar final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QVariant prd READ prdValue WRITE setPrdValue)
public:
    static inline const QString FirstTitle = QStringLiteral("انتخاب گزینه ها");
    static inline const QString ChooseAllText =
        QStringLiteral("لطفا تمام گزینه ها را انتخاب کنید");
    static inline const QString AddWithPriceText = QStringLiteral("%1  افزودن به سبد خرید");
    static inline const QString NoSuchProductText = QStringLiteral("محصول وجود ندارد");

    explicit VCSelectVar(QWidget *parent = nullptr);

    void setPrd(const ObjProduct &product) { m_prd = product; }
    [[nodiscard]] const std::optional<ObjProduct> &prd() const { return m_prd; }
    void setPrdValue(const QVariant &product);
    [[nodiscard]] QVariant prdValue() const;

    // The option slug chosen for the attribute at that position (empty: none).
    void selectProperty(int index, const QString &selectedSlug);
    void findProduct();
    void clickNext();

    // The selection the variations are matched against: {"slug", "selected"} per attribute,
    // the attribute's slug with blanks as "-", escaped once (escapes it holds are kept).
    [[nodiscard]] QJsonArray selection() const;

    [[nodiscard]] QJsonArray arr_var() const { return m_arrVar; }
    [[nodiscard]] QStringList arr_selected() const { return m_arrSelected; }
    [[nodiscard]] const std::optional<ObjProduct> &selectedPRD() const { return m_selectedPRD; }
    [[nodiscard]] QList<CVVarPrd *> rows() const;
    [[nodiscard]] QPushButton *btnNext() const { return m_btnNext; }
    [[nodiscard]] QWidget *vContainer() const { return m_vContainer; }

protected:
    void viewDidLoad() override;

private:
    std::optional<ObjProduct> m_prd;
    QJsonArray m_arrVar;
    QStringList m_arrSelected;
    std::optional<ObjProduct> m_selectedPRD;
    QWidget *m_vContainer = nullptr;
    platform::LinearLayout *m_layout = nullptr;
    QList<QPointer<CVVarPrd>> m_rows;
    QPushButton *m_btnNext = nullptr;
};
