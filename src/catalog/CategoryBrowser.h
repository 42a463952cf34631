#pragma once

#include <platform/CollectionView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>

class LoadStateView;

// What the two category browsers (VCCats over the shop's categories, VCCustomeCat over the
// custom category tree) share: a grid of the children of one category of a flat category list,
// drawn with CellCat1 (rows) or CellCat2 (two columns) as setting "category_them" says.
//
// The first screen of a walk fetches the whole flat list once; deeper screens are handed that
// list and only pick the records whose "parent" is theirs. Ids and parents are read from
// numbers and from texts alike; a record without an id above 0 is never shown. A tap on a
// category that has children goes one level down, any other opens its product list.
// A level without categories says EmptyText; a failed fetch says why and offers to ask again.
class CategoryBrowser : public platform::ViewController, public platform::CollectionViewDataSource
{
    Q_OBJECT
    Q_PROPERTY(QVariant arr READ arrValue WRITE setArrValue)
    Q_PROPERTY(QString parent_name READ parent_name WRITE setParent_name)
    Q_PROPERTY(QString parent_slug READ parent_slug WRITE setParent_slug)
public:
    static inline const QString EmptyText =
        QStringLiteral("دسته‌ای برای نمایش نیست");

    explicit CategoryBrowser(QWidget *parent = nullptr);
    ~CategoryBrowser() override;

    // ---- Set by the openers ----
    // The whole flat list, as a QJsonArray; an empty value: none, the screen fetches it.
    void setArrValue(const QVariant &arr);
    [[nodiscard]] QVariant arrValue() const;
    void setParent_name(const QString &name) { m_parentName = name; }
    [[nodiscard]] QString parent_name() const { return m_parentName; }
    void setParent_slug(const QString &slug) { m_parentSlug = slug; }
    [[nodiscard]] QString parent_slug() const { return m_parentSlug; }

    // A record's "id" and "parent", from a number or a text (0 when missing or unreadable).
    [[nodiscard]] static qint64 idOf(const QJsonValue &record);
    [[nodiscard]] static qint64 parentOf(const QJsonValue &record);
    // Whether any record of the list has this parent.
    [[nodiscard]] bool hasChildren(qint64 id) const;

    // platform::CollectionViewDataSource
    int numberOfItems(platform::CollectionView *view) override;
    platform::CollectionViewCell *cellForItem(platform::CollectionView *view, int index) override;
    void didSelectItem(platform::CollectionView *view, int index) override;

    // ---- What the screen shows ----
    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    // The categories shown, in list order (the all-items row not included).
    [[nodiscard]] const QList<QJsonObject> &arr_show() const { return m_arrShow; }
    [[nodiscard]] bool hasAllItemsRow() const { return m_allItemsRow; }
    [[nodiscard]] int cellType() const { return m_cellType; }
    [[nodiscard]] platform::CollectionView *colV() const { return m_colV; }

protected:
    // The id of the category whose children are shown (0: the top level).
    [[nodiscard]] qint64 parentId() const { return m_parent; }
    void setParentId(qint64 id) { m_parent = id; }

    // The grid and its load state; the theme, its cell and its layout.
    void setUpViews();
    // Shows the list handed in, or fetches it.
    void loadCategories();
    // The rows of the list for the parent, then the screen's title; the grid is redrawn.
    void prepare();

    void viewWillAppear() override;

    // ---- What each browser does its own way ----
    [[nodiscard]] virtual QString categoriesAddress() const = 0;
    // Whether the rows end with the all-items row of the parent.
    [[nodiscard]] virtual bool showsAllItemsRow() const = 0;
    // Called by prepare() once the rows are known.
    virtual void prepareTitle() = 0;
    virtual void openCategory(const QJsonObject &record, bool withChildren) = 0;
    virtual void openAllItems() {}

    // The all-items row's caption for the parent.
    [[nodiscard]] QString allItemsTitle() const;

private:
    void initCollectionView();
    void fetch();

    QJsonArray m_arr;
    bool m_hasArr = false;
    qint64 m_parent = 0;
    QString m_parentName;
    QString m_parentSlug;
    QList<QJsonObject> m_arrShow;
    bool m_allItemsRow = false;
    int m_cellType = 1;

    platform::CollectionView *m_colV = nullptr;
    LoadStateView *m_state = nullptr;
};
