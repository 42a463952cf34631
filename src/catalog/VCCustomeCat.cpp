/*
 * Shows one level of the custom categories tree by filling in the hooks of CategoryBrowser: the
 * address to load from, the title and what a tapped category opens. viewDidLoad builds the views
 * before loading the categories. Each deeper level is a new instance from the Main storyboard that
 * gets the loaded array plus the tapped record's id, name and slug as its parent.
 */
#include "VCCustomeCat.h"

#include "VCProductsByCat.h"

#include <core/Json.h>
#include <core/LinkaMakerCustomeCat.h>

#include <platform/NavigationController.h>
#include <platform/Storyboard.h>

VCCustomeCat::VCCustomeCat(QWidget *parent)
    : CategoryBrowser(parent)
{
    setTitle(TopTitle);
}

void VCCustomeCat::viewDidLoad()
{
    setUpViews();
    loadCategories();
    // Screens pushed from here show this title on their way back.
    setBackBarButtonTitle(BackTitle);
}

QString VCCustomeCat::categoriesAddress() const
{
    return LinkaMakerCustomeCat().getCustomeCategoryURL();
}

void VCCustomeCat::prepareTitle()
{
    // A parent id of 0 marks the top level, titled TopTitle; any other id means a level below,
    // titled with the parent's name.
    setTitle(parentId() != 0 ? parent_name() : TopTitle);
}

void VCCustomeCat::openCategory(const QJsonObject &record, bool withChildren)
{
    platform::Storyboard &main = platform::Storyboard::named(QStringLiteral("Main"));
    platform::ViewController *next = nullptr;
    if (withChildren) {
        // A category with children opens another level of this same class, which gets the whole
        // loaded array through setArrValue.
        next = main.instantiate(QStringLiteral("VCCustomeCat"));
        if (auto *level = qobject_cast<VCCustomeCat *>(next)) {
            level->setArrValue(QVariant(arr()));
            level->setParent_id(idOf(record));
            level->setParent_name(json::text(record, QStringLiteral("name")));
            level->setParent_slug(json::text(record, QStringLiteral("slug")));
        }
    } else {
        next = main.instantiate(QStringLiteral("VCProductsByCat"));
        if (auto *list = qobject_cast<VCProductsByCat *>(next)) {
            list->setSlug(json::text(record, QStringLiteral("slug")));
            list->setStr_title(json::text(record, QStringLiteral("name")));
        }
    }
    // When the storyboard gives no controller, the tap does nothing.
    if (!next)
        return;
    // With no navigation controller, the new screen has no owner, so it is deleted here.
    if (platform::NavigationController *nav = navigationController())
        nav->pushViewController(next);
    else
        delete next;
}
