/*
 * Drives the category browser over the shop's categories. viewDidLoad either loads the list or,
 * when the custom category module is on, hands the screen over. Taps come back as openCategory or
 * openAllItems, which store the choice and perform a segue. prepareForSegue then passes that
 * choice on: the full array plus the parent's id, name and slug go to another VCCats for
 * "goMySelf", and a slug and title go to VCProductsByCat for "goByCat".
 */
#include "VCCats.h"

#include "VCProductsByCat.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/Navigator.h>

VCCats::VCCats(QWidget *parent)
    : CategoryBrowser(parent)
{
    setTitle(TopTitle);
}

void VCCats::viewDidLoad()
{
    setUpViews();
    if (ModulesManager::customeCatEnabled()) {
        // Once the push that loads this screen is over.
        QMetaObject::invokeMethod(
            this, [this] { handOverToCustomCategories(); }, Qt::QueuedConnection);
        // The return skips loadCategories, so a screen that hands itself over never fetches.
        return;
    }
    loadCategories();
    // A NAVIGATION_BUTTON setting of 1 gives the screen the tab bar style; this is reached only
    // when the screen loads its own list.
    if (json::toInt(AppSetting().getValue(QStringLiteral("NAVIGATION_BUTTON"))) == 1)
        AppSetting().setTabBarStyle(this);
}

void VCCats::handOverToCustomCategories()
{
    // With no current navigator nothing happens, and the screen stays without categories.
    if (Navigator *navigator = Navigator::current())
        navigator->openCategoriesInPlaceOf(this);
}

QString VCCats::categoriesAddress() const
{
    return LInkMaker().getCats();
}

bool VCCats::showsAllItemsRow() const
{
    // This uses the same test as prepareTitle: the top level and a sub-category view opened from a
    // banner skip the all-items row and keep their own title.
    return parentId() != 0 && !m_openSubCat;
}

void VCCats::prepareTitle()
{
    if (parentId() != 0 && !m_openSubCat)
        setTitle(parent_name());
}

void VCCats::openCategory(const QJsonObject &record, bool withChildren)
{
    if (withChildren) {
        // The whole record is kept because prepareForSegue reads its id, name and slug.
        m_selectedDic = record;
        performSegue(QStringLiteral("goMySelf"));
        return;
    }
    m_selectedSlug = json::text(record, QStringLiteral("slug"));
    m_selectedTitle = json::text(record, QStringLiteral("name"));
    performSegue(QStringLiteral("goByCat"));
}

void VCCats::openAllItems()
{
    m_selectedSlug = parent_slug();
    // The parent's own slug is used, so the product list shows the parent category as a whole.
    m_selectedTitle = allItemsTitle();
    performSegue(QStringLiteral("goByCat"));
}

void VCCats::prepareForSegue(const QString &identifier, platform::ViewController *destination,
                             const QVariant &sender)
{
    Q_UNUSED(sender)
    if (!destination)
        return;
    if (identifier == QLatin1String("goMySelf")) {
        if (auto *level = qobject_cast<VCCats *>(destination)) {
            // The next level is given the array already held here, so it starts with the same
            // records.
            level->setArrValue(QVariant(arr()));
            level->setParent_id(int(idOf(m_selectedDic)));
            level->setParent_name(json::text(m_selectedDic, QStringLiteral("name")));
            level->setParent_slug(json::text(m_selectedDic, QStringLiteral("slug")));
        }
    } else if (identifier == QLatin1String("goByCat")) {
        if (auto *list = qobject_cast<VCProductsByCat *>(destination)) {
            list->setSlug(m_selectedSlug);
            list->setStr_title(m_selectedTitle);
        }
    }
}
