#pragma once

#include "CategoryBrowser.h"

#include <QJsonObject>
#include <QString>

// The category browser over the shop's product categories. At the top level (parent 0) it
// fetches the whole list; below it, it shows the children of its parent followed by the
// all-items row of the parent, which opens the parent's own product list. Opened for a
// banner's sub-categories (open_sub_cat) it shows the children only, under the opener's title.
//
// With the custom categories module on, it gives its place in the navigation stack to the
// custom browser's top level at once; the screens below it stay, so the way back is kept.
class VCCats final : public CategoryBrowser
{
    Q_OBJECT
    Q_PROPERTY(int parent READ parent_id WRITE setParent_id)
    Q_PROPERTY(bool open_sub_cat READ open_sub_cat WRITE setOpen_sub_cat)
public:
    static inline const QString TopTitle = QStringLiteral("دسته‌بندی محصولات");

    explicit VCCats(QWidget *parent = nullptr);

    void setParent_id(int id) { setParentId(id); }
    [[nodiscard]] int parent_id() const { return int(parentId()); }
    void setOpen_sub_cat(bool open) { m_openSubCat = open; }
    [[nodiscard]] bool open_sub_cat() const { return m_openSubCat; }

    [[nodiscard]] const QJsonObject &selected_dic() const { return m_selectedDic; }
    [[nodiscard]] QString selected_slug() const { return m_selectedSlug; }
    [[nodiscard]] QString selected_title() const { return m_selectedTitle; }

protected:
    void viewDidLoad() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

    [[nodiscard]] QString categoriesAddress() const override;
    [[nodiscard]] bool showsAllItemsRow() const override;
    void prepareTitle() override;
    void openCategory(const QJsonObject &record, bool withChildren) override;
    void openAllItems() override;

private:
    void handOverToCustomCategories();

    bool m_openSubCat = false;
    QJsonObject m_selectedDic;
    QString m_selectedSlug;
    QString m_selectedTitle;
};
