#pragma once

#include "CategoryBrowser.h"

#include <QString>

// The browser over the custom categories module's own category tree: the top level fetches
// the tree and is titled TopTitle, each level below is titled with its parent's name. A
// category with children opens the next level, any other its product list; a category with
// children has no list of its own here.
class VCCustomeCat final : public CategoryBrowser
{
    Q_OBJECT
    Q_PROPERTY(qint64 parent READ parent_id WRITE setParent_id)
public:
    static inline const QString TopTitle = QStringLiteral("دسته بندیها");
    static inline const QString BackTitle = QStringLiteral("بازگشت");

    explicit VCCustomeCat(QWidget *parent = nullptr);

    void setParent_id(qint64 id) { setParentId(id); }
    [[nodiscard]] qint64 parent_id() const { return parentId(); }

protected:
    void viewDidLoad() override;

    [[nodiscard]] QString categoriesAddress() const override;
    [[nodiscard]] bool showsAllItemsRow() const override { return false; }
    void prepareTitle() override;
    void openCategory(const QJsonObject &record, bool withChildren) override;
};
